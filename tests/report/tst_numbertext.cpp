// Numbers printed by reports: the quick path for numbers of up to four decimals prints exactly
// what fifteen significant digits print.

#include "report/value.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace rpt;

namespace {

// Fifteen significant digits, trailing zeros dropped: how a report prints a double.
QString fifteenDigits(double d)
{
    // Zero returns before the logarithm below, which would be minus infinity for it; -0.0 compares
    // equal to 0 and also returns "0" here.
    if (d == 0)
        return QStringLiteral("0");
    const double a = std::fabs(d);
    // Outside the range from 1e-4 up to 1e15, the 'g' format with fifteen digits is used, so
    // 0.00001 prints as "1e-05".
    if (a >= 1e15 || a < 1e-4)
        return QString::number(d, 'g', 15);
    // Counts digits before the point, with one for values below 1; for 1234.5, floor(3.09) + 1
    // gives 4, so 11 decimals follow.
    const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    // Fixed notation with 15 minus those digits as decimals keeps fifteen significant digits; 1/3
    // has one digit before the point and gets 14 decimals, giving 0.33333333333333.
    QString s = QString::number(d, 'f', std::max(0, 15 - intDigits));
    // Trimming only after a point keeps the zeros of a whole number printed with no decimals.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

// Checks plainNumber against listed texts and against fifteenDigits on random values, and
// plainDecimal on raw ten-thousandths.
class TstNumberText : public QObject {
    Q_OBJECT

private slots:
    void printsAsFifteenDigits_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1234.0 << QStringLiteral("1234");
        QTest::newRow("money") << 1234.5 << QStringLiteral("1234.5");
        QTest::newRow("four decimals") << -0.0125 << QStringLiteral("-0.0125");
        // As a double, 0.1 + 0.2 is 0.30000000000000004; rounding to fifteen digits gives 0.3.
        QTest::newRow("sum off by a bit") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("third") << 1.0 / 3 << QStringLiteral("0.33333333333333");
        QTest::newRow("large") << 98765432109.25 << QStringLiteral("98765432109.25");
        QTest::newRow("beyond four decimals") << 2.00005 << QStringLiteral("2.00005");
        QTest::newRow("tiny") << 0.00001 << QStringLiteral("1e-05");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
    }
    void printsAsFifteenDigits()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Each row is compared with both its text and fifteenDigits, so the listed texts also
        // check the reference function.
        QCOMPARE(plainNumber(value), text);
        QCOMPARE(plainNumber(value), fifteenDigits(value));
    }

    // Decimals kept in ten-thousandths print their digits, without trailing zeros.
    void decimalsPrintTheirDigits_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
        QTest::newRow("whole") << qint64(123450000) << QStringLiteral("12345");
        QTest::newRow("half, negative") << qint64(-5000) << QStringLiteral("-0.5");
        QTest::newRow("smallest step") << qint64(1) << QStringLiteral("0.0001");
        QTest::newRow("inner zeros") << qint64(10203) << QStringLiteral("1.0203");
        // The smallest qint64 has no positive counterpart; its digits print with the point four
        // places from the right.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringLiteral("-922337203685477.5808");
    }
    void decimalsPrintTheirDigits()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(plainDecimal(raw), text);
    }

    // Many values of every kind: the quick path never prints otherwise than the long one.
    void agreesEverywhere()
    {
        // The fixed seed draws the same values on every run, so a failure repeats.
        QRandomGenerator random(17);
        for (int i = 0; i < 200000; ++i) {
            double d = 0;
            // i % 4 cycles through four kinds of value, 50000 of each.
            switch (i % 4) {
            // Whole ten-thousandths from -100000 up to just under 100000.
            case 0: d = double(qint64(random.bounded(2000000000)) - 1000000000) / 10000; break; // four decimals
            case 1: d = double(random.bounded(100000)) * 1.25 + i % 10; break;                  // like the benchmark
            // Magnitudes range from about 10^-6 to 10^17, so both the 'g' branch and the fixed
            // branch of fifteenDigits are reached.
            case 2: d = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(24) - 6); break;
            default: d = double(random.bounded(100000)) / 100 + double(random.bounded(100)) / 1000; break;
            }
            // The message prints d with 17 significant digits, enough to tell any two doubles
            // apart.
            if (plainNumber(d) != fifteenDigits(d))
                QFAIL(qPrintable(QStringLiteral("%1 prints as %2, not %3").arg(d, 0, 'g', 17).arg(plainNumber(d), fifteenDigits(d))));
        }
    }
};

QTEST_MAIN(TstNumberText)
#include "tst_numbertext.moc"
