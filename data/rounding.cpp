#include "rounding.h"

#include <dataset/error.h>

#include <QString>
#include <cmath>

namespace rounding {

namespace {

// Nearest whole number, halves to the even neighbour, whatever the floating-point rounding mode.
double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

bool isOdd(double whole) { return std::fmod(whole, 2.0) != 0; }

} // namespace

double R2(double value)
{
    const double c = 0.01;   // the double nearest 0.01, slightly above it
    const double quotient = value / c;
    // Beyond 2^52 every double is whole; NaN and infinities go through unchanged.
    if (!std::isfinite(quotient) || std::fabs(quotient) >= 4503599627370496.0)
        return std::nearbyint(quotient) * c;

    // The division above is rounded and may land on a half that the exact quotient misses
    // (0.375 / c is just below 37.5). The whole number is chosen on the exact quotient: the sign
    // of value - h*c, computed exactly by fma, tells on which side of the half h the quotient lies.
    double n = std::nearbyint(quotient);
    auto beyond = [&](double half) { return std::fma(-half, c, value); };
    if (beyond(n - 0.5) < 0)
        n -= 1;
    else if (beyond(n + 0.5) > 0)
        n += 1;
    if (beyond(n - 0.5) == 0 && isOdd(n))
        n -= 1;   // exactly halfway between n - 1 and n: the even one
    else if (beyond(n + 0.5) == 0 && isOdd(n))
        n += 1;
    return n * c;
}

ds::Currency toCurrency(double value)
{
    const double scaled = roundHalfEven(value * double(ds::Currency::Scale));
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw ds::Error(QStringLiteral("Valoarea %1 nu incape intr-o suma de bani.").arg(value));
    return ds::Currency::fromRaw(std::int64_t(scaled));
}

} // namespace rounding
