#include "core/amount.h"

#include <gtest/gtest.h>

namespace karuneo {
namespace {

TEST(Amount, ParsesAndFormatsDecimalText) {
    struct Case {
        const char* text;
        std::int64_t raw;
        const char* shown;
    } cases[] = {
        {"0", 0, "0"},           {"1234.5", 12345000, "1234.5"}, {"-1234.5", -12345000, "-1234.5"},
        {" 12 ", 120000, "12"},  {"0.0001", 1, "0.0001"},        {"0.00005", 1, "0.0001"},
        {"-0.00005", -1, "-0.0001"}, {"+7.25", 72500, "7.25"},
    };
    for (const auto& c : cases) {
        auto a = Amount::parse(c.text);
        ASSERT_TRUE(a.has_value()) << c.text;
        EXPECT_EQ(a->raw(), c.raw) << c.text;
        EXPECT_EQ(a->toString(), c.shown) << c.text;
    }
    for (const char* bad : {"", "  ", "-", "1.2.3", "12a", "1,000", "99999999999999999999"}) {
        EXPECT_FALSE(Amount::parse(bad).has_value()) << bad;
    }
}

TEST(Amount, ProductsAndQuotientsRoundToNearestTenThousandthAwayFromZero) {
    EXPECT_EQ((Amount::fromRaw(15000) * Amount::fromRaw(1)).raw(), 2);    // 1.5 * 0.0001 = 0.00015
    EXPECT_EQ((Amount::fromRaw(-15000) * Amount::fromRaw(1)).raw(), -2);
    EXPECT_EQ((Amount::fromRaw(14999) * Amount::fromRaw(1)).raw(), 1);
    EXPECT_EQ((Amount::fromYen(10) / Amount::fromYen(3)).raw(), 33333);
    EXPECT_EQ((Amount::fromYen(20) / Amount::fromYen(3)).raw(), 66667);
    EXPECT_EQ((Amount::fromYen(1) / Amount()).raw(), 0);
}

TEST(Amount, ConvertsDatabaseScales) {
    EXPECT_EQ(Amount::fromScaled(12345, -4).raw(), 12345);
    EXPECT_EQ(Amount::fromScaled(123, 0).raw(), 1230000);
    EXPECT_EQ(Amount::fromScaled(123456, -6).raw(), 1235);
    EXPECT_EQ(Amount::fromScaled(-123450, -6).raw(), -1235);
    EXPECT_EQ(Amount::fromRaw(1235).toScaled(-2), 12);
    EXPECT_EQ(Amount::fromRaw(1250).toScaled(-2), 13);
    EXPECT_EQ(Amount::fromRaw(12345).toScaled(-4), 12345);
}

}  // namespace
}  // namespace karuneo
