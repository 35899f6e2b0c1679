#include "core/digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace karuneo {
namespace {

TEST(RoundDigits, RoundsUpAndDownToDecimalPlaces) {
    struct Case {
        double value;
        int digits;
        double up;
        double down;
    } cases[] = {
        {1.2, 1, 2, 1},
        {1.0, 1, 1, 1},
        {-1.2, 1, -1, -2},
        {-1.0, 1, -1, -1},
        {0.0, 1, 0, 0},
        {1.234, 3, 1.24, 1.23},
        {-1.234, 3, -1.23, -1.24},
        {123.0, 0, 130, 120},  // digits 0 rounds to tens
        {12345.678, 1, 12346, 12345},
        // 1.15 is stored as 1.149999..., 0.1 * 3 as 0.30000000000000004: the nudge keeps the
        // intended value instead of stepping a whole unit.
        {1.15, 3, 1.15, 1.15},
        {0.1 * 3, 2, 0.3, 0.3},
        {-1.15, 3, -1.15, -1.15},
        // Next to zero the sign decides.
        {0.0000005, 1, 1, 0},
        {-0.0000005, 1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundUpDigits(c.value, c.digits), c.up) << c.value << " / " << c.digits;
        EXPECT_DOUBLE_EQ(RoundDownDigits(c.value, c.digits), c.down) << c.value << " / " << c.digits;
    }
}

TEST(RoundDigits, PassesNonFiniteValuesThrough) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(RoundUpDigits(nan, 1)));
    EXPECT_TRUE(std::isnan(RoundDownDigits(nan, 3)));
    EXPECT_EQ(RoundUpDigits(inf, 1), inf);
    EXPECT_EQ(RoundDownDigits(-inf, 1), -inf);
    EXPECT_DOUBLE_EQ(RoundUpDigits(1e300, 5), 1e300);
}

}  // namespace
}  // namespace karuneo
