#pragma once

// Whole numbers from the numbers of a template file, which can be of any size: rounding a double
// beyond the range of qint64 to one is undefined.

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace rpt {

// Whether `value` rounds to a whole number within the range of qint64 (NaN does not).
inline bool fitsWhole(double value)
{
    // 2^63 is the first double beyond qint64; -2^63 itself still fits.
    constexpr double limit = 9223372036854775808.0;
    return value >= -limit && value < limit;
}

// The whole number nearest to `value`, held to the range of qint64; NaN gives 0.
inline qint64 roundedWhole(double value)
{
    if (std::isnan(value))
        return 0;
    if (!fitsWhole(value))
        return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return qRound64(value);
}

} // namespace rpt
