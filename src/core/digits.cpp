/*
 * Implements the helpers declared in core/digits.h. Example for RoundUpDigits(1.234, 3): the scale
 * is 100 and p is 123.4, trunc(123.399999) + 1 = 124, giving 1.24.
 */
#include "core/digits.h"

#include <cmath>

namespace karuneo {

namespace {
constexpr double kNudge = 0.000001;
}

double RoundUpDigits(double value, int digits) {
    double scale = std::pow(10.0, digits - 1);
    double p = value * scale;
    if (p > 0) return (std::trunc(p - kNudge) + 1) / scale;
    if (p < 0) return std::trunc(p - kNudge) / scale;
    return value;
}

double RoundDownDigits(double value, int digits) {
    double scale = std::pow(10.0, digits - 1);
    double p = value * scale;
    if (p > 0) return std::trunc(p + kNudge) / scale;
    if (p < 0) return (std::trunc(p + kNudge) - 1) / scale;
    return value;
}

}  // namespace karuneo
