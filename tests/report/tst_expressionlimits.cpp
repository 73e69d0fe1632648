// Expressions at the edges of their numbers and of their nesting: integer overflow, the smallest
// integer divided by -1, doubles that do not fit an integer or a date, and texts nested deeper
// than any template writes. Each gives a defined text or an ExpressionError, never a crash.
#include "report/datainterface.h"
#include "report/displayformat.h"
#include "report/expression.h"

#include "i18n/translations.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace rpt;

namespace {

// A scope with no data sets and no variables whose only system value is date, 5 March 2026;
// aggregates yield 0.
class DateScope : public EvalScope {
public:
    DataSet* findDataSet(const QString&) const override { return nullptr; }
    std::optional<Value> variable(const QString&) const override { return std::nullopt; }
    std::optional<Value> systemValue(const QString& n) const override
    {
        if (n == QLatin1String("date"))
            return Value::date(QDate(2026, 3, 5));
        return std::nullopt;
    }
    Value aggregate(const AggregateCall&) override { return Value::integer(0); }
};

// Compiles and evaluates in a fresh DateScope, so compile and evaluation errors both leave here as
// ExpressionError.
QString run(const QString& text)
{
    DateScope scope;
    return TextTemplate::compile(text).evaluate(scope);
}

// Wraps inner in levels copies of open and close: nested("(", "1", ")", 2) gives ((1)).
QString nested(const QString& open, const QString& inner, const QString& close, int levels)
{
    return open.repeated(levels) + inner + close.repeated(levels);
}

} // namespace

class TstExpressionLimits : public QObject {
    Q_OBJECT

private slots:
    void definedResults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // 0 - 9223372036854775807 - 1 is the smallest 64-bit integer; mod -1 gives 0, while the
        // matching div row must raise an error.
        QTest::newRow("smallest mod -1") << "[(0 - 9223372036854775807 - 1) mod -1]" << "0";
        // div truncates toward zero, 7 / -2 = -3.5 becomes -3, and the next row shows mod taking
        // the dividend's sign, -7 mod 2 = -1.
        QTest::newRow("div rounds toward zero") << "[7 div -2]" << "-3";
        QTest::newRow("mod keeps the sign") << "[-7 mod 2]" << "-1";
        QTest::newRow("largest integer") << "[9223372036854775806 + 1]" << "9223372036854775807";
        // The two halves add to exactly 990000000000001, and the row expects that whole number
        // printed.
        QTest::newRow("money past the exact range") << "[500000000000000.5 + 490000000000000.5]" << "990000000000001";
        QTest::newRow("trunc toward zero") << "[Trunc(-2.75)]" << "-2";
        // A number too large to be a date gives empty text under a date mask, a plain date or
        // FormatDateTime, not an error.
        QTest::newRow("month of a huge number") << "[:<mmmm>100000000000000000000]" << "";
        QTest::newRow("date plus a huge number") << "[:<dd mmm yyyy>Date + 100000000000000000000]" << "";
        QTest::newRow("date minus a huge number") << "[:<dd mmmm yyyy>Date - 100000000000000000000]" << "";
        QTest::newRow("plain date past the calendar") << "[Date + 100000000000000000000]" << "";
        QTest::newRow("format of a huge date") << "[FormatDateTime('dd mmmm yyyy', 100000000000000000000)]" << "";
        // A start past the text gives empty text; a length past the end is cut to the rest, so
        // counting from 1, Copy('abcdef', 2, ...) yields bcdef.
        QTest::newRow("copy from far away") << "[Copy('abc', 10000000000000000000, 2)]" << "";
        QTest::newRow("copy of a huge length") << "[Copy('abcdef', 2, 10000000000000000000)]" << "bcdef";
        QTest::newRow("last day of the calendar") << "[:<dd.mm.yyyy>EncodeDate(9999, 12, 31)]" << "31.12.9999";
    }
    void definedResults()
    {
        const i18n::ScopedRomanian romanian;   // month names as the program shows them
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(run(text), expected);
    }

    // Each row must raise an ExpressionError with a non-empty message instead of printing a
    // wrapped or rounded number.
    void errorsInsteadOfWrongNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // 10000000000000000000 is above the largest 64-bit integer, 9223372036854775807.
        QTest::newRow("huge div -1") << "[10000000000000000000 div -1]";
        QTest::newRow("smallest div -1") << "[(0 - 9223372036854775807 - 1) div -1]";
        QTest::newRow("sum past the largest") << "[9223372036854775807 + 1]";
        QTest::newRow("difference past the smallest") << "[0 - 9223372036854775807 - 2]";
        // 999999999999 * 9929999 is about 9.93e18, above the largest 64-bit integer.
        QTest::newRow("product past the largest") << "[999999999999 * 9929999]";
        QTest::newRow("negated smallest") << "[-(0 - 9223372036854775807 - 1)]";
        QTest::newRow("trunc of a huge number") << "[Trunc(100000000000000000000)]";
        QTest::newRow("round of a huge number") << "[Round(0 - 100000000000000000000)]";
        QTest::newRow("huge year") << "[EncodeDate(10000000000000000000, 1, 1)]";
    }
    void errorsInsteadOfWrongNumbers()
    {
        QFETCH(QString, text);
        try {
            const QString printed = run(text);
            QFAIL(qPrintable(QStringLiteral("no error, printed '%1'").arg(printed)));
        } catch (const ExpressionError& e) {
            QVERIFY2(!e.message().isEmpty(), qPrintable(text));
        }
    }

    // value is a double column, so 1e20 and NaN reach applyDisplayFormat as real values; the
    // decimal separator is fixed to '.'.
    void hugeNumbersInDisplayFormats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("printf d") << int(FormatKind::Numeric) << "%d" << 1e20 << "100000000000000000000";
        // -1e30 fits no integer, and %x prints it as -1e+30, while %d on 1e20 still prints every
        // digit.
        QTest::newRow("printf x") << int(FormatKind::Numeric) << "%x" << -1e30 << "-1e+30";
        QTest::newRow("date of a huge number") << int(FormatKind::DateTime) << "dd.mm.yyyy" << 1e20 << "";
        QTest::newRow("date of not a number") << int(FormatKind::DateTime) << "mmmm" << std::nan("") << "";
    }
    void hugeNumbersInDisplayFormats()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(applyDisplayFormat(FormatKind(kind), format, u'.', Value::real(value)), expected);
    }

    // A printf width or precision past any sensible size stops at 999 instead of overflowing.
    void hugePrintfWidthStopsGrowing()
    {
        // The width 4294967297 is 2^32 + 1; capped at 999, the padded 5 is 999 characters long.
        QCOMPARE(formatPrintf(QStringLiteral("%4294967297d"), Value::integer(5)).size(), 999);
        // A precision capped at 999 gives '5', the point and 999 zeros, 1001 characters.
        QCOMPARE(formatPrintf(QStringLiteral("%.4294967297f"), Value::integer(5)).size(), 1001);
    }

    // A null QDateTime prints as empty text through both formatDateTime and applyMask.
    void invalidDatePrintsEmpty()
    {
        QCOMPARE(formatDateTime(QStringLiteral("dd mmm yyyy dddd"), QDateTime()), QString());
        QCOMPARE(applyMask(QStringLiteral("mmmm"), Value::dateTime(QDateTime())), QString());
    }

    // Each row builds 100000 levels of one construct: parentheses, unary minus, not, a chain of
    // additions, or nested Trim calls.
    void deepNestingIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("parentheses") << u"["_s + nested(u"("_s, u"1"_s, u")"_s, 100000) + u"]"_s;
        QTest::newRow("signs") << u"["_s + QString(u"- "_s).repeated(100000) + u"1]"_s;
        QTest::newRow("not") << u"["_s + QString(u"not "_s).repeated(100000) + u"true]"_s;
        QTest::newRow("long sum") << u"["_s + QString(u"1 + "_s).repeated(100000) + u"1]"_s;
        QTest::newRow("function arguments") << u"["_s + nested(u"Trim("_s, u"'a'"_s, u")"_s, 100000) + u"]"_s;
    }
    void deepNestingIsRefused()
    {
        QFETCH(QString, text);
        try {
            run(text);
            QFAIL("no error");
        } catch (const ExpressionError& e) {
            // The message must name the depth problem and stay under 400 characters, so it cannot
            // quote the whole 100000-level text.
            QVERIFY2(e.message().contains(QLatin1String("too many levels")), qPrintable(e.message().left(200)));
            QVERIFY2(e.message().size() < 400, "the message repeats the whole expression");
        }
    }

    // 60 levels of parentheses and a 61-term sum, which prints 61, still evaluate, so the depth
    // limit lies above these sizes.
    void ordinaryNestingStillWorks()
    {
        QCOMPARE(run(u"["_s + nested(u"("_s, u"1"_s, u")"_s, 60) + u"]"_s), QStringLiteral("1"));
        QCOMPARE(run(u"["_s + QString(u"1 + "_s).repeated(60) + u"1]"_s), QStringLiteral("61"));
    }
};

QTEST_GUILESS_MAIN(TstExpressionLimits)
#include "tst_expressionlimits.moc"
