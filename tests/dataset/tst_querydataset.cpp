// Query datasets: parameters, result-column mapping, writing back to the one update table.
#include "scratchdb.h"

#include <dataset/error.h>
#include <dataset/querydataset.h>
#include <dataset/shortdate.h>

#include <QtTest>

using namespace Qt::StringLiterals;

using ds::FieldType;

namespace {

// column names the result column to read when it differs from the field name. occurrence picks
// among same-named columns, 0 for the first and 1 for the second. joined marks a field that is
// read but not written back, as writesOnlyTheUpdateTable shows.
ds::FieldDef def(const QString& name, FieldType type, int size = 0, const QString& column = {}, int occurrence = 0,
                 bool joined = false)
{
    ds::FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.column = column;
    d.occurrence = occurrence;
    d.joined = joined;
    return d;
}

// Returns the display text of one field across every row, in result order.
QStringList column(const ds::Dataset& d, const QString& field)
{
    QStringList out;
    const int f = d.fieldByName(field).index();
    for (int r = 0; r < d.rowCount(); ++r)
        out << d.displayTextAt(r, f);
    return out;
}

} // namespace

class TestQueryDataset : public QObject {
    Q_OBJECT

private slots:
    // The day-first format is used to read text parameters such as "01.03.2008 00:00".
    void initTestCase()
    {
        ds::shortdate::setFormat(u"dd.MM.yyyy"_s);
    }
    // Each test gets a new scratch database, since writesOnlyTheUpdateTable changes rows. The
    // parents get ids 1 and 2 and the children ids 1 to 4, with times around the end of March.
    void init()
    {
        m_db = std::make_unique<ScratchDb>();
        m_db->runRaw({
            u"INSERT INTO parent(code, name) VALUES ('P1', 'First'), ('P2', 'Second')"_s,
            u"INSERT INTO child(parent_id, label, qty, at) VALUES"
            " (1, 'a', 1, '2008-03-01 00:00:00'), (1, 'b', 2, '2008-03-31 23:59:00'),"
            " (2, 'c', 3, '2008-03-31 23:59:30'), (2, 'd', 4, '2008-04-01 00:00:00')"_s,
        });
    }

    void parametersAreFoundOutsideTextsAndComments();
    void parameterValues_data();
    void parameterValues();
    void duplicateColumnNamesByOccurrence();
    void missingColumnIsReported();
    void writesOnlyTheUpdateTable();
    void distinctQueryWithUpdateTable();
    void readOnlyWithoutUpdateTable();

private:
    std::unique_ptr<ScratchDb> m_db;
};

// The -- comment and the ':nor' string literal hold no parameters, and :idm and :IDM name the same
// one. Two remain, each keeping the spelling first seen. setParam by name takes a leading colon
// and any case; parent 1 with qty below 5 yields a and b.
void TestQueryDataset::parametersAreFoundOutsideTextsAndComments()
{
    ds::QueryDataset q(m_db->connection, u"q"_s,
                       u"select label from child -- :notme\r\n"
                       "where parent_id = :idm and label <> ':nor' and qty < :Max and parent_id = :IDM\r\n"_s,
                       {def(u"label"_s, FieldType::Text, 20)});
    QCOMPARE(q.paramCount(), 2);
    QCOMPARE(q.paramName(0), QString(u"idm"_s));
    QCOMPARE(q.paramName(1), QString(u"Max"_s));
    q.setParam(0, 1);
    q.setParam(u":max"_s, 5);
    q.open();
    QCOMPARE(column(q, u"label"_s), (QStringList{u"a"_s, u"b"_s}));
    // An unknown name and an index past the last parameter both throw.
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.setParam(u"nope"_s, 1));
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.setParam(2, 1));
}

void TestQueryDataset::parameterValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("p1");
    QTest::addColumn<QVariant>("p2");
    QTest::addColumn<QStringList>("labels");
    const QString byParent = u"select label from child where parent_id=:idm"_s;
    const QString period = u"select label from child where at between :pd1 and :pd2 order by id"_s;
    QTest::newRow("integer") << byParent << QVariant(2) << QVariant() << QStringList{u"c"_s, u"d"_s};
    QTest::newRow("integer as text") << byParent << QVariant(u"1"_s) << QVariant() << QStringList{u"a"_s, u"b"_s};
    // A null QVariant binds as NULL, and parent_id = NULL is true for no row.
    QTest::newRow("empty selects nothing") << byParent << QVariant() << QVariant() << QStringList{};
    // A text bound is taken to the minute given. 23:59 keeps b at 23:59:00 and drops c at
    // 23:59:30.
    QTest::newRow("period bounds as texts: midnight in, 23:59:00 in, 23:59:30 out")
        << period << QVariant(u"01.03.2008 00:00"_s) << QVariant(u"31.03.2008 23:59"_s) << QStringList{u"a"_s, u"b"_s};
    // A QDate means midnight. From 31 March 00:00 to 1 April 00:00 takes b, c and d, the last
    // exactly on the upper bound.
    QTest::newRow("period as dates") << period << QVariant(QDate(2008, 3, 31)) << QVariant(QDate(2008, 4, 1))
                                     << QStringList{u"b"_s, u"c"_s, u"d"_s};
    // Seconds in the text count, so only c at 23:59:30 lies between the bounds.
    QTest::newRow("period with seconds") << period << QVariant(u"31.03.2008 23:59:30"_s)
                                         << QVariant(u"31.03.2008 23:59:59"_s) << QStringList{u"c"_s};
}

void TestQueryDataset::parameterValues()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, p1);
    QFETCH(QVariant, p2);
    QFETCH(QStringList, labels);
    ds::QueryDataset q(m_db->connection, u"q"_s, sql, {def(u"label"_s, FieldType::Text, 20)});
    q.setParam(0, p1);
    // byParent has one parameter, so the second value is set only for the period queries.
    if (q.paramCount() > 1)
        q.setParam(1, p2);
    q.open();
    QCOMPARE(column(q, u"label"_s), labels);
}

void TestQueryDataset::duplicateColumnNamesByOccurrence()
{
    // SQLite names both key columns "id" and both names "label"/"name" as written; fields pick
    // the n-th column of a name, in any letter case.
    ds::QueryDataset q(m_db->connection, u"q"_s,
                       u"select *, p.name as NAME from child c inner join parent p on p.id = c.parent_id order by c.id"_s,
                       {def(u"id"_s, FieldType::AutoInc), def(u"parent.id"_s, FieldType::AutoInc, 0, u"ID"_s, 1),
                        def(u"label"_s, FieldType::Text, 20), def(u"name"_s, FieldType::Text, 50),
                        def(u"Expr1"_s, FieldType::Text, 50, u"name"_s, 1)});
    q.open();
    // id takes the first id column, the child's.
    QCOMPARE(column(q, u"id"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // parent.id asks for ID with occurrence 1, the second id column, which comes from parent.
    QCOMPARE(column(q, u"parent.id"_s), (QStringList{u"1"_s, u"1"_s, u"2"_s, u"2"_s}));
    // Expr1 takes the second name column, the alias listed after *.
    QCOMPARE(column(q, u"Expr1"_s), (QStringList{u"First"_s, u"First"_s, u"Second"_s, u"Second"_s}));
}

void TestQueryDataset::missingColumnIsReported()
{
    // Occurrence 1 asks for a second label column that this query lacks.
    ds::QueryDataset q(m_db->connection, u"q"_s, u"select label from child"_s, {def(u"label"_s, FieldType::Text, 20, {}, 1)});
    try {
        q.open();
        QFAIL("a field without a column was accepted");
    } catch (const ds::Error& e) {
        QVERIFY2(e.text().contains(u"label"_s), qPrintable(e.text()));
    }
    // A failed column mapping leaves the dataset closed.
    QVERIFY(!q.isOpen());
}

void TestQueryDataset::writesOnlyTheUpdateTable()
{
    // label maps to the column written c.label even though the alias is declared as C.
    ds::QueryDataset q(m_db->connection, u"q"_s,
                       u"select C.id, c.parent_id, c.label, c.qty, p.name from child C\r\n"
                       "inner join parent p on p.id = C.parent_id where c.parent_id = :idm order by c.qty"_s,
                       {def(u"id"_s, FieldType::AutoInc), def(u"parent_id"_s, FieldType::Integer),
                        def(u"label"_s, FieldType::Text, 20, u"c.label"_s), def(u"qty"_s, FieldType::Integer),
                        def(u"name"_s, FieldType::Text, 50, {}, 0, true)});
    // The second argument is the alias the query uses for the update table.
    q.setUpdateTable(u"child"_s, u"C"_s);
    q.setParam(0, 1);
    q.open();
    QVERIFY(q.canModify());
    q.edit();
    q.fieldByName(u"label"_s).setValue(u"a2"_s);
    // name is marked joined, so this value is never written to parent. After post, the row is read
    // back through the join.
    q.fieldByName(u"name"_s).setValue(u"not written"_s);
    q.post();
    QCOMPARE(m_db->column(u"SELECT label FROM child WHERE id = 1"_s).value(0).toString(), QString(u"a2"_s));
    QCOMPARE(m_db->column(u"SELECT name FROM parent WHERE id = 1"_s).value(0).toString(), QString(u"First"_s));
    QCOMPARE(q.fieldByName(u"name"_s).asString(), QString(u"First"_s)); // re-read after the write

    q.append();
    q.fieldByName(u"parent_id"_s).setValue(1);
    q.fieldByName(u"label"_s).setValue(u"new"_s);
    q.fieldByName(u"qty"_s).setValue(9);
    q.post();
    // The new child gets id 5 after the four existing ones, and its name comes from the join with
    // parent 1.
    QCOMPARE(q.fieldByName(u"id"_s).asInteger(), 5);
    QCOMPARE(q.fieldByName(u"name"_s).asString(), QString(u"First"_s));

    // A row the query no longer returns (its join partner is missing) keeps its own values.
    q.append();
    // Parent 77 does not exist, so the inner join would not return this row. After post it still
    // shows the values as entered and the new id 6.
    q.fieldByName(u"parent_id"_s).setValue(77);
    q.fieldByName(u"label"_s).setValue(u"orphan"_s);
    q.post();
    QCOMPARE(q.fieldByName(u"id"_s).asInteger(), 6);
    QCOMPARE(q.fieldByName(u"label"_s).asString(), QString(u"orphan"_s));

    // Ordered by qty, the first row is child 1 (qty 1). Deleting it leaves the parent table
    // untouched.
    q.first();
    q.deleteRecord();
    QCOMPARE(m_db->column(u"SELECT count(*) FROM child WHERE id = 1"_s).value(0).toInt(), 0);
    QCOMPARE(m_db->column(u"SELECT count(*) FROM parent"_s).value(0).toInt(), 2);
    q.requery();
    // parent_id 1 now yields b (qty 2) and new (qty 9). The orphan and the deleted row are gone.
    QCOMPARE(column(q, u"label"_s), (QStringList{u"b"_s, u"new"_s}));
}

void TestQueryDataset::distinctQueryWithUpdateTable()
{
    // A second 'a' for parent 1 gives DISTINCT something to collapse, so the plain query returns
    // only a and b.
    m_db->runRaw({u"INSERT INTO child(parent_id, label) VALUES (1, 'a')"_s});
    ds::QueryDataset plain(m_db->connection, u"plain"_s, u"Select DISTINCT label from child where parent_id=:idm\r\nOrder by label asc "_s,
                           {def(u"label"_s, FieldType::Text, 20)});
    plain.setParam(0, 1);
    plain.open();
    QCOMPARE(column(plain, u"label"_s), (QStringList{u"a"_s, u"b"_s}));
    ds::QueryDataset keyed(m_db->connection, u"keyed"_s, plain.sql(), {def(u"label"_s, FieldType::Text, 20)});
    keyed.setUpdateTable(u"child"_s, u"child"_s);
    keyed.setParam(0, 1);
    keyed.open(); // the row id goes after DISTINCT, so the statement stays valid
    // With the row id in the select list, the two 'a' rows differ, so all three rows come back.
    QCOMPARE(keyed.recordCount(), 3);
}

void TestQueryDataset::readOnlyWithoutUpdateTable()
{
    ds::QueryDataset q(m_db->connection, u"q"_s, u"select label from child"_s, {def(u"label"_s, FieldType::Text, 20)});
    q.open();
    // Without an update table the result is read only, and edit and append throw.
    QVERIFY(!q.canModify());
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.edit());
    QVERIFY_THROWS_EXCEPTION(ds::Error, q.append());
    // Bookmarks work on read-only results too.
    q.moveTo(2);
    const ds::Bookmark b = q.bookmark();
    q.first();
    QVERIFY(q.gotoBookmark(b));
    QCOMPARE(q.fieldByName(u"label"_s).asString(), QString(u"c"_s));
}

QTEST_GUILESS_MAIN(TestQueryDataset)
#include "tst_querydataset.moc"
