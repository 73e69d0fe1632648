/*
 * Compares template numbers with a tolerance scaled to their size, and writes them as short text
 * with the caller's decimal separator.
 */
#include "report/statedproperties.h"

#include <algorithm>
#include <cmath>

namespace rpt {

bool sameNumber(double a, double b)
{
    // Example: 1000 and 1000.0000005 differ by 5e-7, under 1e-9 × 1000, so they match.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

QString templateNumberText(double value, int decimals, QChar decimalSeparator)
{
    const double rounded = std::round(value);
    if (std::abs(value - rounded) < 1e-9)
        return rounded == 0 ? QStringLiteral("0") : QString::number(rounded, 'f', 0);
    // With 2 decimals, 2.004 formats as "2.00", loses its zeros to "2." and then its point to "2".
    QString s = QString::number(value, 'f', decimals);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

} // namespace rpt
