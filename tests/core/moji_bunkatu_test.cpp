/*
 * Tests for TMojiBunkatu, which fills a list of string pieces either by cutting text into pieces
 * of at most a given CP932 byte width or by splitting at a delimiter. Each split call returns the
 * piece count and replaces the earlier pieces. Items, Count and Strings read the pieces back, and
 * Clear empties them. The fixed-width split is checked against hand-written cases and against
 * whole-text properties, and the delimited split is checked against SplitByDelimiter.
 */
#include "core/moji_bunkatu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/text.h"

namespace karuneo {
namespace {

// Widths are counted in CP932 bytes: ASCII and half-width katakana take one byte, kana and the
// emoji take two. For "ab😀c" at width 3, "ab" is 2 bytes, and adding 😀 would make 4, so the emoji
// starts the second piece "😀c" of 3 bytes. Empty text still yields one empty piece.
TEST(TMojiBunkatu, FixedWidthSplitNeverCutsADoubleByteCharacter) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> pieces;
    } cases[] = {
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"abc", 3, {"abc"}},  // an exact fit adds no empty piece
        {"あいう", 3, {"あ", "い", "う"}},
        {"aあいb", 4, {"aあ", "いb"}},  // い's lead byte would end the
                                        // first piece
        {"ｱｲｳｴ", 3, {"ｱｲｳ", "ｴ"}},
        {"ab😀c", 3, {"ab", "😀c"}},
        {"", 5, {""}},
        {"あい", 1, {"あ", "い"}},  // too wide for the width: a piece of its own
        {"aあb", 1, {"a", "あ", "b"}},
    };
    for (const auto& c : cases) {
        TMojiBunkatu split;
        // The return value is the number of pieces, so it must match the size of the expected
        // list.
        EXPECT_EQ(split.SplitFixed(c.text, c.width), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(split.Items(), c.pieces) << c.text << " / " << c.width;
    }
}

// Width 2 is the lowest tried because any double-byte character fits in it. At width 1 a piece
// would exceed the width, which breaks the bound checked below.
TEST(TMojiBunkatu, FixedWidthPiecesJoinBackAndFitTheWidth) {
    const std::string text = "摘要：ｶﾌﾞｼｷｶﾞｲｼｬ 株式会社〜テスト😀商店 (本店) 東京都千代田区";
    for (int width = 2; width <= 12; ++width) {
        TMojiBunkatu split;
        split.SplitFixed(text, width);
        std::string joined;
        for (int i = 0; i < split.Count(); ++i) {
            const std::string& piece = split.Strings(i);
            EXPECT_LE(Cp932ByteLength(piece), static_cast<std::size_t>(width)) << piece;
            EXPECT_FALSE(piece.empty()) << "width " << width;
            // Only the last piece may stop short by more than one byte.
            if (i + 1 < split.Count()) {
                // The +1 allows the single byte left unused when the next character takes two
                // bytes and cannot fit.
                EXPECT_GE(Cp932ByteLength(piece) + 1, static_cast<std::size_t>(width)) << piece;
            }
            joined += piece;
        }
        EXPECT_EQ(joined, text) << "width " << width;
    }
}

// SplitDelimited must agree with SplitByDelimiter in both the count and the parts, so rules such
// as the "//" cut-off carry over unchanged.
TEST(TMojiBunkatu, DelimitedSplitFollowsSplitByDelimiter) {
    for (const char* text : {"", "a", "a,,b,", "x,y//z,w", "名前,住所,電話"}) {
        std::vector<std::string> parts;
        int expected = SplitByDelimiter(text, ",", parts);
        TMojiBunkatu split;
        EXPECT_EQ(split.SplitDelimited(text, ","), expected) << text;
        EXPECT_EQ(split.Items(), parts) << text;
    }
}

// The SplitFixed call must discard the three delimited pieces, leaving only "xy". Indexes outside
// 0..Count()-1 throw out_of_range, and a width of zero or below throws invalid_argument.
TEST(TMojiBunkatu, ReplacesItsPiecesAndRefusesBadArguments) {
    TMojiBunkatu split;
    split.SplitDelimited("a,b,c", ",");
    split.SplitFixed("xy", 5);
    EXPECT_EQ(split.Items(), std::vector<std::string>{"xy"});
    EXPECT_EQ(split.Strings(0), "xy");
    EXPECT_THROW(split.Strings(1), std::out_of_range);
    EXPECT_THROW(split.Strings(-1), std::out_of_range);
    EXPECT_THROW(split.SplitFixed("abc", 0), std::invalid_argument);
    EXPECT_THROW(split.SplitFixed("abc", -3), std::invalid_argument);
    split.Clear();
    EXPECT_EQ(split.Count(), 0);
}

}  // namespace
}  // namespace karuneo
