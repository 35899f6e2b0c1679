/*
 * Tests the fixed-point money type. An Amount stores a 64-bit count of ten-thousandths, so
 * "1234.5" is raw 12345000. Parsing, products, quotients and conversions to and from database
 * scales round halves away from zero at the fourth decimal. Results outside the 64-bit range,
 * division by zero and non-finite doubles throw EAmountError instead of wrapping or clipping.
 */
#include "core/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace karuneo {
namespace {

TEST(Amount, ParsesAndFormatsDecimalText) {
    struct Case {
        const char* text;
        std::int64_t raw;
        const char* shown;
    } cases[] = {
        {"0", 0, "0"},
        {"1234.5", 12345000, "1234.5"},
        {"-1234.5", -12345000, "-1234.5"},
        {" 12 ", 120000, "12"},
        {"0.0001", 1, "0.0001"},
        {"0.00005", 1, "0.0001"},
        {"-0.00005", -1, "-0.0001"},
        {"+7.25", 72500, "7.25"},
    };
    // Each case checks both the raw value and the text form; "0.00005" lies halfway between 0 and
    // 0.0001 and rounds away from zero to raw 1, shown again as "0.0001".
    for (const auto& c : cases) {
        auto a = Amount::parse(c.text);
        ASSERT_TRUE(a.has_value()) << c.text;
        EXPECT_EQ(a->raw(), c.raw) << c.text;
        EXPECT_EQ(a->toString(), c.shown) << c.text;
    }
    // Empty or blank text, a lone sign, two points, trailing letters, group commas and a figure
    // beyond the 64-bit range all give no value.
    for (const char* bad : {"", "  ", "-", "1.2.3", "12a", "1,000", "99999999999999999999"}) {
        EXPECT_FALSE(Amount::parse(bad).has_value()) << bad;
    }
}

TEST(Amount, ProductsAndQuotientsRoundToNearestTenThousandthAwayFromZero) {
    EXPECT_EQ((Amount::fromRaw(15000) * Amount::fromRaw(1)).raw(), 2);  // 1.5 * 0.0001 = 0.00015
    EXPECT_EQ((Amount::fromRaw(-15000) * Amount::fromRaw(1)).raw(), -2);
    // 1.4999 times 0.0001 is 0.00014999, below the half, so it rounds down to raw 1.
    EXPECT_EQ((Amount::fromRaw(14999) * Amount::fromRaw(1)).raw(), 1);
    // 10 / 3 is 3.33333..., kept as 3.3333 (raw 33333); 20 / 3 is 6.66666..., which rounds up to
    // 6.6667.
    EXPECT_EQ((Amount::fromYen(10) / Amount::fromYen(3)).raw(), 33333);
    EXPECT_EQ((Amount::fromYen(20) / Amount::fromYen(3)).raw(), 66667);
}

// The contract at the edges: exact where the result fits, an EAmountError where it does not,
// never a clipped or wrapped figure.
TEST(Amount, ResultsOutsideTheRangeOrWithoutAValueThrow) {
    // -min throws because INT64_MIN has no positive counterpart in 64 bits, while -max fits.
    // fromYen multiplies by 10000, so kMax / 10000 + 1 yen is out of range, and fromDouble(1e15)
    // would need raw 1e19.
    constexpr std::int64_t kMax = INT64_MAX;
    constexpr std::int64_t kMin = INT64_MIN;
    const Amount max = Amount::fromRaw(kMax);
    const Amount min = Amount::fromRaw(kMin);
    const Amount one = Amount::fromRaw(1);
    struct Case {
        const char* what;
        std::function<Amount()> op;
        std::optional<std::int64_t> raw;  // nullopt: throws
    } cases[] = {
        {"max + 0", [&] { return max + Amount(); }, kMax},
        {"max + 1", [&] { return max + one; }, std::nullopt},
        {"min - 1", [&] { return min - one; }, std::nullopt},
        {"min + 1 - 1", [&] { return min + one - one; }, kMin},
        {"-min", [&] { return -min; }, std::nullopt},
        {"-max", [&] { return -max; }, -kMax},
        {"+= past max",
         [&] {
             Amount a = max;
             a += one;
             return a;
         },
         std::nullopt},
        {"-= past min",
         [&] {
             Amount a = min;
             a -= one;
             return a;
         },
         std::nullopt},
        {"max * 2", [&] { return max * std::int64_t{2}; }, std::nullopt},
        {"2 * min", [&] { return 2 * min; }, std::nullopt},
        {"max * -1", [&] { return max * std::int64_t{-1}; }, -kMax},
        {"fromYen of a trillion yen", [] { return Amount::fromYen(1'000'000'000'000); },
         10'000'000'000'000'000},
        {"fromYen past the range", [] { return Amount::fromYen(kMax / 10000 + 1); }, std::nullopt},
        {"max * 1.0000 (Amount)", [&] { return max * Amount::fromYen(1); }, kMax},
        {"max * 2.0000 (Amount)", [&] { return max * Amount::fromYen(2); }, std::nullopt},
        {"0.00015 * 1 rounds away", [] { return Amount::fromRaw(15) * Amount::fromRaw(10000); }, 15},
        {"x / 0", [] { return Amount::fromYen(1) / Amount(); }, std::nullopt},
        {"0 / 0", [] { return Amount() / Amount(); }, std::nullopt},
        {"max / 0.5", [&] { return max / Amount::fromRaw(5000); }, std::nullopt},
        {"-7 / 2 rounds away", [] { return Amount::fromYen(-7) / Amount::fromYen(2); }, -35000},
        {"fromDouble NaN", [] { return Amount::fromDouble(std::nan("")); }, std::nullopt},
        {"fromDouble inf", [] { return Amount::fromDouble(HUGE_VAL); }, std::nullopt},
        {"fromDouble 1e15", [] { return Amount::fromDouble(1e15); }, std::nullopt},
        {"fromDouble -0.00005", [] { return Amount::fromDouble(-0.00005); }, -1},
        {"x * 1e300", [] { return Amount::fromYen(1) * 1e300; }, std::nullopt},
        {"fromScaled 1e18 at scale 0", [] { return Amount::fromScaled(1'000'000'000'000'000'000, 0); },
         std::nullopt},
        {"fromScaled 1 at scale 20", [] { return Amount::fromScaled(1, 20); }, std::nullopt},
        {"fromScaled 0 at scale 20", [] { return Amount::fromScaled(0, 20); }, 0},
        {"fromScaled at scale -40", [] { return Amount::fromScaled(kMax, -40); }, 0},
    };
    // A case with a raw value must produce exactly that value; a case without one must throw
    // EAmountError instead of returning.
    for (const Case& c : cases) {
        if (c.raw) {
            EXPECT_EQ(c.op().raw(), *c.raw) << c.what;
        } else {
            EXPECT_THROW(c.op(), EAmountError) << c.what;
        }
    }
    // toScaled(-23) multiplies the raw value by 10^19 and toScaled(-5) by 10, and both overflow
    // for max; zero at scale -30 stays 0.
    EXPECT_THROW((void)max.toScaled(0 - 4 - 19), EAmountError);
    EXPECT_THROW((void)max.toScaled(-5), EAmountError);
    EXPECT_EQ(Amount().toScaled(-30), 0);
}

TEST(Amount, ConvertsDatabaseScales) {
    // Scale -4 is the Amount's own scale and passes through; scale 0 multiplies by 10000; scale -6
    // divides by 100 with rounding, so 123456 (1234.56) gives 1235 and -123450 (-1234.5) gives
    // -1235.
    EXPECT_EQ(Amount::fromScaled(12345, -4).raw(), 12345);
    EXPECT_EQ(Amount::fromScaled(123, 0).raw(), 1230000);
    EXPECT_EQ(Amount::fromScaled(123456, -6).raw(), 1235);
    EXPECT_EQ(Amount::fromScaled(-123450, -6).raw(), -1235);
    // Scale -2 divides the raw value by 100: 1235 gives 12.35 and so 12, while 1250 gives 12.5,
    // which rounds away to 13.
    EXPECT_EQ(Amount::fromRaw(1235).toScaled(-2), 12);
    EXPECT_EQ(Amount::fromRaw(1250).toScaled(-2), 13);
    EXPECT_EQ(Amount::fromRaw(12345).toScaled(-4), 12345);
}

}  // namespace
}  // namespace karuneo
