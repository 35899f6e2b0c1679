#include "incometax/syotokuzei_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"

namespace karuneo::incometax {
namespace {

struct AmountCase {
    const char* value;
    const char* text;
};

TEST(AmountTextTest, WholeYenHalvesAwayFromZeroZeroIsEmpty) {
    const AmountCase cases[] = {
        {"1234.5", "1235"},
        {"-1234.5", "-1235"},
        {"0.4", ""},
        {"-0.4", ""},
        {"0.5", "1"},
        {"-0.5", "-1"},
        {"0", ""},
        {"1234.4999", "1234"},
        {"1000000", "1000000"},  // no grouping separators
        {"-7", "-7"},
        {"99999999999.5", "100000000000"},
    };
    for (const AmountCase& c : cases) {
        const Amount a = Amount::parse(c.value).value();
        EXPECT_EQ(AmountText(a), c.text) << c.value;
    }
}

TEST(CountTextTest, ZeroIsEmpty) {
    EXPECT_EQ(CountText(0), "");
    EXPECT_EQ(CountText(12), "12");
    EXPECT_EQ(CountText(-3), "-3");
}

TEST(FixedWidthTextTest, PadsCutsRepairsAndTrims) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {"  雑費  ", 20, "雑費"},  // blanks on both ends go
        {"", 20, ""},
        // 19 ASCII bytes then a double-byte character: byte 20 would be its lead byte, so the
        // character is dropped rather than split and nothing of it remains.
        {"ABCDEFGHIJKLMNOPQRS漢字", 20, "ABCDEFGHIJKLMNOPQRS"},
        // Ten double-byte characters fill exactly 20 bytes; the eleventh is cut whole.
        {"あいうえおかきくけこさ", 20, "あいうえおかきくけこ"},
        // A full-width space inside the field is data and stays; a trailing one is not a blank.
        {"売上　値引", 20, "売上　値引"},
        {"\t名称\r\n", 20, "名称"},
        {std::string(100, 'x'), 80, std::string(80, 'x')},
        {std::string(70, 'y') + "      ", 80, std::string(70, 'y')},
    };
    for (const Case& c : cases) {
        const std::string got = FixedWidthText(c.text, c.width);
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_LE(Cp932ByteLength(got), static_cast<std::size_t>(c.width)) << c.text;
    }
}

}  // namespace
}  // namespace karuneo::incometax
