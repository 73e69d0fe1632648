/*
 * Checks how report text templates turn bracketed expressions into printed text. Each data-driven
 * row goes through run(), which builds a fresh TestScope and evaluates the compiled TextTemplate
 * against it. Every row therefore sees the same single car row, single trip row, one variable and
 * fixed page and line values. displayFormats calls applyDisplayFormat directly with a kind,
 * format, decimal separator and value. errorsNameWhatIsMissing expects an ExpressionError whose
 * message names the unresolved piece, and aggregateForms only inspects the aggregate calls a
 * compiled template reports, without evaluating it.
 */
#include "report/datainterface.h"
#include "report/displayformat.h"
#include "report/expression.h"

#include "i18n/translations.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// A scope with one car row, one trip row, a variable and fixed page numbers.
class TestScope : public EvalScope {
public:
    // Both sets are positioned with first() before any evaluation so field references read their
    // single row, and setLineNo(3) gives the car set the number the LineNo() row expects, distinct
    // from the system line value 4.
    TestScope()
    {
        // The car row mixes types on purpose: a date without time, a text with a comma decimal
        // that the rows expect printed unchanged, a double 612.0 expected as 612, and the numeric
        // text 185.5 that masks and arithmetic treat as a number.
        cars = std::make_unique<MemoryDataSet>(
            QStringList{u"id"_s, u"SerialNumber"_s, u"Ultimaincarcare"_s, u"Combustibil"_s, u"KmParcursi"_s, u"Pret"_s},
            QList<QVariantList>{{7, u"B-12-ABC"_s, QDate(2026, 3, 5), u"45,5"_s, 612.0, u"185.5"_s}});
        // Kmbordstart 1200 minus KmParcursi 612 gives the 588 of the field arithmetic row; the
        // trip date carries a time, so it prints with hh:mm:ss.
        trips = std::make_unique<MemoryDataSet>(QStringList{u"Destinatia"_s, u"Data"_s, u"Kmbordstart"_s},
                                                QList<QVariantList>{{u"Brasov"_s, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), 1200}});
        // The registry keeps raw pointers whose owners are the unique_ptr members, so the data
        // sets live exactly as long as this scope; lookups in the rows use other letter cases than
        // these names.
        registry.add(u"dm.adoCar"_s, cars.get());
        registry.add(u"Curse"_s, trips.get());
        cars->first();
        trips->first();
        cars->setLineNo(3);
    }
    DataSet* findDataSet(const QString& name) const override { return registry.find(name); }
    // Only operator resolves, in any letter case; every other name gives nullopt, which the
    // variable error row expects to end in an error naming it.
    std::optional<Value> variable(const QString& name) const override
    {
        if (name.compare(u"operator"_s, Qt::CaseInsensitive) == 0)
            return Value::text(u"Ion"_s);
        return std::nullopt;
    }
    // The rows write Page, PagesCount and Line# in mixed case while these comparisons are exact
    // and lowercase, so the rows rely on system names reaching this method in lowercase; each '#'
    // spelling maps to the same number as its plain one.
    std::optional<Value> systemValue(const QString& n) const override
    {
        if (n == u"page"_s || n == u"page#"_s) return Value::integer(2);
        if (n == u"pagescount"_s || n == u"totalpages#"_s) return Value::integer(5);
        if (n == u"startdatetime"_s) return Value::dateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
        if (n == u"date"_s) return Value::date(QDate(2026, 3, 5));
        if (n == u"line"_s || n == u"line#"_s) return Value::integer(4);
        return std::nullopt;
    }
    // No row here evaluates an aggregate, so every call yields 0.
    Value aggregate(const AggregateCall&) override { return Value::integer(0); }

    std::unique_ptr<MemoryDataSet> cars, trips;
    DataRegistry registry;
};

// A fresh scope per call keeps rows independent; compiling and evaluating happen together, so
// syntax errors and evaluation errors both leave this function as ExpressionError.
QString run(const QString& text)
{
    TestScope scope;
    return TextTemplate::compile(text).evaluate(scope);
}

} // namespace

class TstExpression : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Text outside brackets, fields in both syntaxes and any letter case
        QTest::newRow("literal") << "Nr. crt."
                                 << "Nr. crt.";
        // An opening bracket with no closing one is printed literally instead of failing.
        QTest::newRow("unclosed bracket") << "a [b"
                                          << "a [b";
        QTest::newRow("prt field") << "[dm.adoCar.SerialNumber]"
                                   << "B-12-ABC";
        QTest::newRow("field any case") << "[DM.ADOCAR.serialnumber]"
                                        << "B-12-ABC";
        QTest::newRow("fr3 field") << "[Curse.\"Destinatia\"]"
                                   << "Brasov";
        // Angle brackets inside the square brackets only wrap the expression and are dropped,
        // while the HTML tags outside stay as text.
        QTest::newRow("fr3 angle field") << "<b>[<Curse.\"Destinatia\">]</b>"
                                         << "<b>Brasov</b>";
        QTest::newRow("variable") << "Operator: [operator]"
                                  << "Operator: Ion";
        QTest::newRow("line no") << "[dm.adoCar.LineNo()]"
                                 << "3";
        QTest::newRow("fr3 line") << "[Line#]/[<Line>]"
                                  << "4/4";
        QTest::newRow("page of pages") << "Pagina [Page] din [PagesCount]"
                                       << "Pagina 2 din 5";
        QTest::newRow("fr3 pages") << "[Page#] / [TotalPages#]"
                                   << "2 / 5";
        // Plain forms
        QTest::newRow("date at midnight") << "[dm.adoCar.Ultimaincarcare]"
                                          << "05.03.2026";
        // A date prints as dd.mm.yyyy alone when its time is midnight, as in the previous row, and
        // with hh:mm:ss otherwise.
        QTest::newRow("date with time") << "[Curse.\"Data\"]"
                                        << "05.03.2026 07:08:09";
        QTest::newRow("double without zeros") << "[dm.adoCar.KmParcursi]"
                                              << "612";
        QTest::newRow("text kept") << "[dm.adoCar.Combustibil]"
                                   << "45,5";
        QTest::newRow("whole number field") << "[dm.adoCar.id]"
                                            << "7";
        // 9223372036854775807 is the largest 64-bit integer; 0 minus it still fits, so whole
        // numbers print every digit rather than a rounded double.
        QTest::newRow("whole numbers") << "[3 - 10] [5 - 5] [9223372036854775807] [0 - 9223372036854775807]"
                                       << "-7 0 9223372036854775807 -9223372036854775807";
        // Dividing two integers with / yields a fraction, 10 / 4 = 2.5, not an integer quotient.
        QTest::newRow("fraction") << "[10 / 4]"
                                  << "2.5";
        // Masks
        QTest::newRow("fleet mask") << "[:<dd mmmm yyyy hh:nn:ss>StartDateTime]"
                                    << "05 martie 2026 07:08:09";
        // Single letters drop the leading zero: d=5, m=3, h=7, n=8, s=9, and yy keeps the last two
        // digits of 2026.
        QTest::newRow("short mask") << "[:<d.m.yy h:n:s>StartDateTime]"
                                    << "5.3.26 7:8:9";
        // mm right after an hour field means minutes (08), not the month (03).
        QTest::newRow("minutes after hour") << "[:<hh:mm>StartDateTime]"
                                            << "07:08";
        // The slash in the mask prints as '.', giving 2026.mar.05.
        QTest::newRow("short month, slash") << "[:<yyyy/mmm/dd>StartDateTime]"
                                            << "2026.mar.05";
        // Quoted text in a mask is copied as is, and dddd gives the full day name of 5 March 2026.
        QTest::newRow("day name, literal") << "[:<dddd 'zi' d>StartDateTime]"
                                           << "joi zi 5";
        QTest::newRow("number mask") << "[:<#,##0.00>1234.5]"
                                     << "1,234.50";
        QTest::newRow("zero padded") << "[:<00000>12]"
                                     << "00012";
        // The percent sign multiplies by 100: 0.125 becomes 12.50%.
        QTest::newRow("percent") << "[:<#.00%>0.125]"
                                 << "12.50%";
        // The field holds the text 185.5, yet the numeric mask formats it as the number 185.50.
        QTest::newRow("money text mask") << "[:<$#,0.00>dm.adoCar.Pret]"
                                         << "$185.50";
        // Arithmetic, concatenation, comparison
        QTest::newRow("precedence") << "[2 + 3 * 4]"
                                    << "14";
        QTest::newRow("parentheses") << "[(2 + 3) * 4]"
                                     << "20";
        QTest::newRow("exact decimals") << "[0.1 + 0.2]"
                                        << "0.3";
        // Both operands are numeric texts, yet + adds them, 185.5 + 185.5 = 371, unlike the
        // concatenation row whose texts are not numbers.
        QTest::newRow("money text sum") << "[dm.adoCar.Pret + dm.adoCar.Pret]"
                                        << "371";
        QTest::newRow("field arithmetic") << "[Curse.\"Kmbordstart\" - dm.adoCar.KmParcursi]"
                                          << "588";
        QTest::newRow("concatenation") << "['Nr ' + dm.adoCar.SerialNumber]"
                                       << "Nr B-12-ABC";
        QTest::newRow("comparison") << "[IIF(dm.adoCar.KmParcursi > 600, 'mult', 'putin')]"
                                    << "mult";
        // <Line> is 4 and 4 mod 2 = 0, so the comparison prints True.
        QTest::newRow("mod") << "[<Line> mod 2 = 0]"
                             << "True";
        // Display formats inside the brackets: '#', the kind letter, the format.
        QTest::newRow("bracket printf comma") << "[dm.adoCar.KmParcursi #n%2,2n]"
                                              << "612,00";
        // %2.2n groups thousands and keeps two decimals: 612 * 2000 = 1224000 prints 1,224,000.00,
        // while the previous row writes a comma in the format and gets a comma decimal.
        QTest::newRow("bracket printf point") << "[<dm.adoCar.KmParcursi> * 2000 #n%2.2n]"
                                              << "1,224,000.00";
        QTest::newRow("bracket number mask") << "[<Line> #n#000]"
                                             << "004";
        // After '#' the first letter is the kind, so 'dd.mm.yyyy' leaves d.mm.yyyy and an unpadded
        // day; the next row adds a letter to keep dd.
        QTest::newRow("bracket date d kind") << "[dm.adoCar.Ultimaincarcare #dd.mm.yyyy]"
                                             << "5.03.2026";
        QTest::newRow("bracket date dd") << "[dm.adoCar.Ultimaincarcare #ddd.mm.yyyy]"
                                         << "05.03.2026";
        // After #b the text before the comma is shown for false and the one after for true; 4 = 4
        // is true, giving Da.
        QTest::newRow("bracket boolean") << "[<Line> = 4 #bNu,Da]"
                                         << "Da";
        // A '#' that ends a system name is read as part of the name, not as the start of a display
        // format.
        QTest::newRow("hash in a name") << "[Page#] din [TotalPages#]"
                                        << "2 din 5";
        // A '#' inside a quoted string is plain text and starts no format.
        QTest::newRow("hash in a string") << "['a #n1' + 'b']"
                                          << "a #n1b";
    }
    void texts()
    {
        const i18n::ScopedRomanian romanian; // month names as the program shows them
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(run(text), expected);
    }

    // The kind is stored as an int and converted back in displayFormats; separator is the decimal
    // separator, and the thousands separator follows as the other of ',' and '.'.
    void displayFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const int num = int(FormatKind::Numeric);
        const int dt = int(FormatKind::DateTime);
        QTest::newRow("month year") << dt << "mmmm yyyy"
                                    << "," << QVariant(QDate(2026, 11, 2)) << "noiembrie 2026";
        QTest::newRow("iso date") << dt << "yyyy-mm-dd"
                                  << "." << QVariant(QDateTime(QDate(2026, 1, 9), QTime(13, 5))) << "2026-01-09";
        QTest::newRow("time") << dt << "hh:mm"
                              << "." << QVariant(QDateTime(QDate(2026, 1, 9), QTime(13, 5))) << "13:05";
        // With ',' as decimal separator, 1234567.891 rounds to two decimals and groups with dots.
        QTest::newRow("printf n") << num << "%2.2n"
                                  << "," << QVariant(1234567.891) << "1.234.567,89";
        QTest::newRow("printf f") << num << "%2.2f"
                                  << "." << QVariant(3.14159) << "3.14";
        QTest::newRow("printf money text") << num << "%2.2m"
                                           << "," << QVariant(u"1999.5"_s) << "1.999,50";
        QTest::newRow("float mask") << num << "#,##0.00"
                                    << "." << QVariant(-1234.567) << "-1,234.57";
        // Sections split by ';' serve positive, negative and zero values; the negative section
        // supplies its own parentheses, so -2.5 prints (2.50) without a minus.
        QTest::newRow("mask sections") << num << "0.00;(0.00);zero"
                                       << "." << QVariant(-2.5) << "(2.50)";
        QTest::newRow("mask zero section") << num << "0.00;(0.00);zero"
                                           << "." << QVariant(0) << "zero";
        QTest::newRow("integer mask") << num << "000"
                                      << "." << QVariant(7) << "007";
        // A null QVariant becomes a null Value, which prints empty rather than 0,00.
        QTest::newRow("null prints empty") << num << "%2.2n"
                                           << "," << QVariant() << "";
    }
    void displayFormats()
    {
        const i18n::ScopedRomanian romanian;
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, separator);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Only the first character of separator is passed on.
        QCOMPARE(applyDisplayFormat(FormatKind(kind), format, separator[0], Value::fromVariant(value)), expected);
    }

    // Each row gives a template that must fail and a piece of text the error message has to
    // contain, compared without regard to case.
    void errorsNameWhatIsMissing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("dataset") << "[dm.adoXyz.SerialNumber]"
                                 << "dm.adoXyz";
        QTest::newRow("field") << "[dm.adoCar.Culoare]"
                               << "Culoare";
        QTest::newRow("fr3 field") << "[Curse.\"Sofer\"]"
                                   << "Sofer";
        QTest::newRow("variable") << "[filtru]"
                                  << "filtru";
        QTest::newRow("function") << "[Foo(1)]"
                                  << "Foo";
        // RecNo() is not a known data set method here; since the check ignores case, recno matches
        // however the message spells it.
        QTest::newRow("dataset method") << "[dm.adoCar.RecNo()]"
                                        << "recno";
        QTest::newRow("division by zero") << "[1 / 0]"
                                          << "Division by zero";
        // A syntax error must quote the expression text from inside the brackets.
        QTest::newRow("syntax") << "[2 + * 3]"
                                << "2 + * 3";
    }
    void errorsNameWhatIsMissing()
    {
        QFETCH(QString, text);
        QFETCH(QString, named);
        // QFAIL runs only if evaluation returned normally; exception types other than
        // ExpressionError are not caught here.
        try {
            run(text);
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            QVERIFY2(e.message().contains(named, Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

    // Compiles without evaluating and reads back six calls in template order. COUNT takes no
    // value, so its first argument is the band, and Count() has neither. The trailing number sets
    // flags: 1 sets countInvisible only, 2 sets runningTotal only, 3 sets both.
    void aggregateForms()
    {
        const TextTemplate t = TextTemplate::compile(
            u"[Sum(dm.adoCar.Pret)] [SUM(<Curse.\"Kmbordstart\">, MasterData1, 1)] [COUNT(MasterData1)] [Count()]"
            " [COUNT(MasterData2, 2)] [MAX(<Curse.\"Kmbordstart\">, MasterData1, 3)]"_s);
        const auto calls = t.aggregates();
        QCOMPARE(calls.size(), std::size_t(6));
        QCOMPARE(calls[4]->bandName, QString(u"MasterData2"_s));
        QVERIFY(!calls[4]->argument && calls[4]->runningTotal && !calls[4]->countInvisible);
        QVERIFY(calls[5]->argument && calls[5]->runningTotal && calls[5]->countInvisible);
        QVERIFY(!calls[1]->runningTotal);
        QCOMPARE(calls[0]->function, AggregateCall::Function::Sum);
        QVERIFY(calls[0]->bandName.isEmpty() && calls[0]->argument);
        QCOMPARE(calls[1]->bandName, QString(u"MasterData1"_s));
        QVERIFY(calls[1]->countInvisible);
        QCOMPARE(calls[2]->function, AggregateCall::Function::Count);
        QCOMPARE(calls[2]->bandName, QString(u"MasterData1"_s));
        QVERIFY(!calls[2]->argument);
        QVERIFY(!calls[3]->argument && calls[3]->bandName.isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TstExpression)
#include "tst_expression.moc"
