#pragma once

#include <dataset/currency.h>

// Rounding of the consumption figures.
namespace rounding {

// Two decimals: the value divided by c, the double nearest 0.01, the exact quotient rounded to a
// whole number (halves to the even neighbour), multiplied by c. Since c lies slightly above 0.01,
// a written 5 in the third decimal usually goes down: 0.375 -> 0.37, 0.125 -> 0.12.
double R2(double value);

// A double as a currency value: times 10000, rounded to a whole number (halves to even).
// Throws ds::Error for a value that is not finite or too large for a currency.
ds::Currency toCurrency(double value);

} // namespace rounding
