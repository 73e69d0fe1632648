// Filter expressions: which rows match, and malformed input leaving the dataset unfiltered.
#include "scratchdb.h"

#include <dataset/error.h>
#include <dataset/shortdate.h>
#include <dataset/tabledataset.h>

#include <QtTest>

using namespace Qt::StringLiterals;

using ds::FieldType;

namespace {

// Builds a field definition. The size stays 0 for the date, currency, boolean and integer fields
// below, which carry no length.
ds::FieldDef def(const QString& name, FieldType type, int size = 0)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// Lists the seven columns of the parent table. id comes first because visibleIds reads column 0 to
// name each row.
QList<ds::FieldDef> fields()
{
    return {def(u"id"_s, FieldType::AutoInc), def(u"code"_s, FieldType::Text, 10), def(u"name"_s, FieldType::Text, 50),
            def(u"amount"_s, FieldType::Currency), def(u"born"_s, FieldType::DateTime), def(u"active"_s, FieldType::Boolean),
            def(u"small"_s, FieldType::SmallInt)};
}

// Collects the id text of each row the dataset shows. With a filter on, only matching rows appear,
// in table order, so the result can be compared with an expected id list.
QStringList visibleIds(const ds::Dataset& d)
{
    QStringList out;
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.displayTextAt(r, 0);
    return out;
}

} // namespace

class TestFilter : public QObject {
    Q_OBJECT

private slots:
    // Runs once for both test functions, so the four rows (ids 1 to 4) are shared; neither test
    // writes to the table. The day-first short date format is what makes #05.03.2008# read as 5
    // March 2008.
    void initTestCase()
    {
        ds::shortdate::setFormat(u"dd.MM.yyyy"_s);
        // Row 2 sits 30 seconds before midnight and row 3 exactly on the next midnight, which pins
        // the day bounds. Row 3 holds NULLs and row 4 has no code, to show how empty values
        // compare.
        m_db.runRaw({
            u"INSERT INTO parent(code, name, amount, born, active, small) VALUES"
            " ('AB12', 'Ion', 10.5, '2008-03-05 00:00:00', 1, 3),"
            " ('xy120', 'Maria', 0.3, '2008-03-05 23:59:30', 0, -1),"
            " ('B-9', NULL, NULL, '2008-03-06 00:00:00', NULL, NULL),"
            " (NULL, 'O''Brien', 100, '2008-02-29 12:00:00', 0, 7)"_s,
        });
    }

    void matches_data();
    void matches();
    void malformedLeavesUnfiltered_data();
    void malformedLeavesUnfiltered();

private:
    ScratchDb m_db;
};

void TestFilter::matches_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("ids");
    // Rows: 1 AB12, 2 xy120, 3 B-9, 4 (no code).
    QTest::newRow("like, unquoted, contains") << "CODE like *12*" << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("like ignores case") << "code LIKE ab*" << QStringList{u"1"_s};
    QTest::newRow("like ends with") << "code like *12" << QStringList{u"1"_s};
    QTest::newRow("like one character") << "code like ?-9" << QStringList{u"3"_s};
    QTest::newRow("like star matches empty runs") << "code like *AB12*" << QStringList{u"1"_s};
    QTest::newRow("like star alone, empty field too") << "code like *" << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("like quoted") << "code like '*1*'" << QStringList{u"1"_s, u"2"_s};
    QTest::newRow("not like") << "code not like *1*" << QStringList{u"3"_s, u"4"_s};
    // An unquoted pattern takes the rest of the text, so it becomes "*12 and name = 'x'*". No code
    // contains that, so no row is left.
    QTest::newRow("unquoted pattern runs to the end")
        << "code like *12 and name = 'x'*" << QStringList{};
    // A date with no time means midnight. Row 1 at 00:00 meets both bounds, while row 2 at
    // 23:59:30 is past the upper one. The row also checks leading blanks, field names in any case
    // and no space after <=.
    QTest::newRow("period with dates, midnight included")
        << " born >= #05.03.2008# and BORN <=#05.03.2008#" << QStringList{u"1"_s};
    // The upper bound, 6 March at midnight, takes in row 3 exactly.
    QTest::newRow("period over two days") << "born >= #05.03.2008# and born <= #06.03.2008#"
                                          << QStringList{u"1"_s, u"2"_s, u"3"_s};
    // 23:59 is below row 2's 23:59:30, so seconds in the data count against a literal given to the
    // minute.
    QTest::newRow("date with time") << "born > #05.03.2008 23:59#" << QStringList{u"2"_s, u"3"_s};
    QTest::newRow("date less than") << "born < #01.03.2008#" << QStringList{u"4"_s};
    QTest::newRow("currency greater") << "amount > 10" << QStringList{u"1"_s, u"4"_s};
    QTest::newRow("currency equal decimal") << "amount = 0.3" << QStringList{u"2"_s};
    // Row 3's NULL amount counts as 0, which differs from 0.3, so row 3 is kept.
    QTest::newRow("empty reads as zero") << "amount <> 0.3" << QStringList{u"1"_s, u"3"_s, u"4"_s};
    QTest::newRow("text equal, any case, quote escaped") << "name = 'o''brien'" << QStringList{u"4"_s};
    // Ion sorts before J, and row 3's NULL name counts as empty, which sorts first too; Maria and
    // O'Brien do not.
    QTest::newRow("text order") << "name < 'J'" << QStringList{u"1"_s, u"3"_s};
    QTest::newRow("boolean") << "active = true" << QStringList{u"1"_s};
    // NOT keeps rows 2, 3 and 4, so a NULL active acts as false instead of dropping out of both
    // sides.
    QTest::newRow("not with parentheses") << "not (active = true)" << QStringList{u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("or") << "active = 1 or small < 0" << QStringList{u"1"_s, u"2"_s};
    // Read as B-9 or (x* and small = 7), only row 3 matches. Grouped the other way, (B-9 or x*)
    // and small = 7 would match no row.
    QTest::newRow("and binds tighter than or")
        << "code = 'B-9' or code like 'x*' and small = 7" << QStringList{u"3"_s};
    // 'a*' and 'x*' pick rows 1 and 2, then the name test drops row 2.
    QTest::newRow("grouping") << "(code like 'a*' or code like 'x*') and not name = 'Maria'" << QStringList{u"1"_s};
    QTest::newRow("bracketed name") << "[code] = 'B-9'" << QStringList{u"3"_s};
    QTest::newRow("integer range") << "small >= 3 and small <= 7" << QStringList{u"1"_s, u"4"_s};
    // Row 3's NULL small reads as 0, so it is the one row left out.
    QTest::newRow("not equal") << "small <> 0" << QStringList{u"1"_s, u"2"_s, u"4"_s};
}

// Each data row builds and opens its own dataset, so filters never carry over. recordCount must
// agree with the number of visible rows.
void TestFilter::matches()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, ids);
    ds::TableDataset d(m_db.connection, u"d"_s, u"parent"_s, fields());
    d.open();
    d.setFilter(expression);
    d.setFiltered(true);
    QCOMPARE(visibleIds(d), ids);
    QCOMPARE(d.recordCount(), ids.size());
}

// position is the 1-based character index the error text must report. Incomplete input is reported
// one past its last character: "code = " has 7 characters, so the position is 8.
void TestFilter::malformedLeavesUnfiltered_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("position");
    QTest::newRow("like without pattern") << "code like   " << 13;
    QTest::newRow("missing value") << "code = " << 8;
    QTest::newRow("unknown field") << "nosuch = 1" << 1;
    QTest::newRow("unclosed parenthesis") << "(code = 'a'" << 12;
    // Both date rows report position 9, the opening #.
    QTest::newRow("impossible date") << "born >= #31.02.2008#" << 9;
    QTest::newRow("date in another format") << "born >= #2008-03-05#" << 9;
    QTest::newRow("unterminated text") << "code = 'abc" << 8;
    QTest::newRow("missing operator") << "code 'x'" << 6;
    QTest::newRow("dangling and") << "code = 'a' and" << 15;
    QTest::newRow("trailing garbage") << "code = 'a' )" << 12;
    QTest::newRow("like after a value") << "'a' like b" << 1;
    // Nesting deeper than anyone types stops at the first level too many.
    QTest::newRow("nested parentheses") << QString(u"("_s).repeated(30000) + u"code = 'a'"_s + QString(u")"_s).repeated(30000) << 257;
    // 256 "not " prefixes of 4 characters fill positions 1 to 1024, so the 257th starts at 1025.
    // The parentheses row above likewise stops at the 257th "(".
    QTest::newRow("nested not") << QString(u"not "_s).repeated(30000) + u"code = 'a'"_s << 1025;
    // Each "code = 'a' and " is 15 characters. 3851 = 256 × 15 + 11 falls just after the closing
    // quote of the 257th comparison.
    QTest::newRow("long chain of and") << QString(u"code = 'a' and "_s).repeated(30000) + u"code = 'a'"_s << 3851;
}

// A working filter goes in first (only AB12 matches A*). This shows that a bad expression switches
// filtering off, instead of keeping the old filter.
void TestFilter::malformedLeavesUnfiltered()
{
    QFETCH(QString, expression);
    QFETCH(int, position);
    ds::TableDataset d(m_db.connection, u"d"_s, u"parent"_s, fields());
    d.open();
    d.setFilter(u"code like A*"_s);
    d.setFiltered(true);
    QCOMPARE(d.recordCount(), 1);
    try {
        d.setFilter(expression);
        QFAIL("a malformed expression was accepted");
    } catch (const ds::Error& e) {
        // When the position is missing, the whole error text is printed.
        QVERIFY2(e.text().contains(QStringLiteral("position %1").arg(position)), qPrintable(e.text()));
    }
    // The earlier filter is not restored, so all four rows show again.
    QVERIFY(!d.isFiltered());
    QCOMPARE(d.recordCount(), 4);
    // Switching it on again fails the same way and stays off.
    QVERIFY_THROWS_EXCEPTION(ds::Error, d.setFiltered(true));
    QVERIFY(!d.isFiltered());
    QCOMPARE(d.recordCount(), 4);
}

QTEST_GUILESS_MAIN(TestFilter)
#include "tst_filter.moc"
