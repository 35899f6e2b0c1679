// Rounding of a double up or down to a number of decimal places, as the depreciation figures
// are rounded.
#pragma once

namespace karuneo {

// Both scale by 10^(digits - 1) (digits 1: whole numbers, 3: two decimals, 0: tens), round the
// product p to a whole number and scale back. A product a hair above a whole number (less than
// 0.000001, the noise of a binary fraction) counts as that whole number when rounding up, and
// one a hair below counts as it when rounding down. The sign picks the formula, so next to zero
// the tolerance does not apply: 0.0000005 rounds up to 1 unit, -0.0000005 down to -1 unit. Zero
// (and NaN) is returned unchanged.

// Toward plus infinity: trunc(p - 0.000001) + 1 for p > 0, trunc(p - 0.000001) for p < 0.
double RoundUpDigits(double value, int digits);

// Toward minus infinity: trunc(p + 0.000001) for p > 0, trunc(p + 0.000001) - 1 for p < 0.
double RoundDownDigits(double value, int digits);

}  // namespace karuneo
