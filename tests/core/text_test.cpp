/*
 * Tests for the text helpers that measure UTF-8 text by its CP932 byte length and then pad, cut,
 * trim, split or convert it. PadRightCut, PadLeftCut and CutToBytes never leave half of a
 * double-byte character: they put a blank in its place or drop it. Every pad result is exactly the
 * requested width. Invalid UTF-8 raises EEncodingError, and an over-large width raises
 * out_of_range.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp932.h"

namespace karuneo {
namespace {

// Texts that mix every width class: ASCII, double-byte kana and kanji, half-width katakana,
// one-byte yen sign, a character CP932 cannot hold and the wave dash CP932 maps one way.
const std::vector<std::string> kMixedTexts = {
    "", "abc", "あいう", "aあbいcう", "ｱｲｳ漢字", "¥100円", "😀ab😀", "〜x〜", "漢字ABCﾃｽﾄ",
};

// PadCase is shared by the PadRightCut, PadLeftCut and CutToBytes tables. A width of zero or below
// is expected to give an empty string.
struct PadCase {
    const char* text;
    int width;
    const char* expected;
};

// For "😀ab" at width 1, the two-byte emoji cannot fit, so the result is a single blank. "¥1" fits
// width 2 because the yen sign counts as one byte.
TEST(PadRightCut, PadsOrCutsToExactByteWidth) {
    const PadCase cases[] = {
        {"abc", 5, "abc  "},    {"abcdef", 3, "abc"}, {"あいう", 4, "あい"},
        {"あいう", 5, "あい "},  // the lead byte of う would be last: a blank
        {"aあ", 2, "a "},       {"", 3, "   "},       {"ｱｲｳ", 2, "ｱｲ"},
        {"¥1", 2, "¥1"},        {"😀ab", 3, "😀a"},     {"😀ab", 1, " "},
        {"〜x", 2, "〜"},       {"abc", 0, ""},       {"abc", -5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadRightCut(c.text, c.width), c.expected) << c.text << " / " << c.width;
    }
}

// PadLeftCut keeps the last bytes. For "ab😀" at width 3 it keeps "b" (1 byte) and the emoji (2
// bytes).
TEST(PadLeftCut, PadsInFrontOrKeepsTheLastBytes) {
    const PadCase cases[] = {
        {"abc", 5, "  abc"},   {"abcdef", 3, "def"},
        {"あいう", 4, "いう"}, {"あいう", 5, " いう"},  // only the second byte of あ would remain: a blank
        {"", 2, "  "},         {"ab😀", 3, "b😀"},
        {"abc", 0, ""},        {"abc", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadLeftCut(c.text, c.width), c.expected) << c.text << " / " << c.width;
    }
}

// This holds for widths 0 to 14 over every mixed text. Stripping blanks works only because none of
// kMixedTexts contains a space.
TEST(PadCut, ResultAlwaysHasTheWidthAndKeepsWholeCharacters) {
    for (const std::string& text : kMixedTexts) {
        for (int n = 0; n <= 14; ++n) {
            std::string right = PadRightCut(text, n);
            std::string left = PadLeftCut(text, n);
            EXPECT_EQ(Cp932ByteLength(right), static_cast<std::size_t>(n)) << text << " / " << n;
            EXPECT_EQ(Cp932ByteLength(left), static_cast<std::size_t>(n)) << text << " / " << n;
            // Apart from the blanks, the right pad is a front part and the left pad a tail.
            std::string core = right.substr(0, right.find_last_not_of(' ') + 1);
            EXPECT_TRUE(text.starts_with(core)) << text << " / " << n << " -> " << right;
            // When the result is all blanks, find_first_not_of gives npos. The substr then starts
            // at size(), and the empty tail is a suffix of any text.
            std::string tail = left.substr(
                left.find_first_not_of(' ') == std::string::npos ? left.size() : left.find_first_not_of(' '));
            EXPECT_TRUE(text.ends_with(tail)) << text << " / " << n << " -> " << left;
        }
    }
}

// A width of 1000 is still accepted. Only widths above kMaxTextWidth throw.
TEST(PadCut, RefusesAbsurdWidthsAndInvalidUtf8) {
    EXPECT_EQ(PadRightCut("a", 1000).size(), 1000u);
    EXPECT_THROW(PadRightCut("a", kMaxTextWidth + 1), std::out_of_range);
    EXPECT_THROW(PadLeftCut("a", kMaxTextWidth + 1), std::out_of_range);
    EXPECT_THROW(PadRightCut("a\xFF", 4), EEncodingError);
    EXPECT_THROW(PadLeftCut("\xE3\x81", 4), EEncodingError);  // truncated sequence
}

// Above 510 Spaces returns an empty string instead of throwing, and so do zero and negative
// counts.
TEST(Spaces, GivesBlanksUpTo510) {
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(510), std::string(510, ' '));
    EXPECT_EQ(Spaces(511), "");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(-4), "");
}

// Only the ends are trimmed. Tab, CR, LF, control bytes such as 0x01 and 0x7F, ASCII blanks and
// full-width spaces all count as removable.
TEST(TrimZenkaku, RemovesBlanksControlsAndFullWidthSpacesFromBothEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"　 abc\t　\r\n", "abc"},
        {" 　\x01　 漢字 \x7F　", "漢字"},  // alternating kinds need repeated passes
        {"a　b c", "a　b c"},               // inside stays
        {" 　 ", ""},
        {"", ""},
        {"ア", "ア"},  // 0xE3 0x82 0xA2 is not a full-width space
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TrimZenkaku(text), expected) << text;
}

// Only the ASCII blank and the full-width space are removed, wherever they stand. A tab survives.
TEST(RemoveSpaces, RemovesEveryBlankAndFullWidthSpace) {
    EXPECT_EQ(RemoveSpaces(" a b　c  　"), "abc");
    EXPECT_EQ(RemoveSpaces("漢 字　名"), "漢字名");
    EXPECT_EQ(RemoveSpaces("a\tb"), "a\tb");
    EXPECT_EQ(RemoveSpaces(""), "");
}

// The return value counts delimiters, not parts: "a,b,c" gives 2. Text from "//" on is ignored, so
// "a,b//c,d" gives 1 with parts "a" and "b". Empty text gives 0 parts. A multi-byte delimiter such
// as "::" is matched whole.
TEST(SplitByDelimiter, SplitsAndCountsDelimiters) {
    struct Case {
        const char* text;
        const char* delimiter;
        int count;
        std::vector<std::string> parts;
    } cases[] = {
        {"", ",", 0, {}},
        {"a", ",", 0, {"a"}},
        {"a,b,c", ",", 2, {"a", "b", "c"}},
        {"a,,c", ",", 2, {"a", "", "c"}},
        {",a,", ",", 2, {"", "a", ""}},
        {"a,b//c,d", ",", 1, {"a", "b"}},
        {"//only a comment", ",", 0, {}},
        {"a::b:c", "::", 1, {"a", "b:c"}},
        // "ソ" and "表" end in 0x5C in CP932; splitting the UTF-8 text cannot cut them.
        {"ソ表\\能", "\\", 1, {"ソ表", "能"}},
    };
    for (const auto& c : cases) {
        // The output is prefilled so that each case also proves earlier contents are replaced.
        std::vector<std::string> parts = {"left over"};
        EXPECT_EQ(SplitByDelimiter(c.text, c.delimiter, parts), c.count) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::string> parts;
    // An empty delimiter is refused with invalid_argument.
    EXPECT_THROW(SplitByDelimiter("a,b", "", parts), std::invalid_argument);
}

// raw() holds the value scaled by 10000, so "1234.5" becomes 12345000 and "0.0001" becomes 1.
// Surrounding blanks are accepted. A thousands comma, a unit suffix or letters give 0 instead of
// an error.
TEST(StrToCurrZero, ConvertsOrGivesZero) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1234.5", 12345000}, {" -12 ", -120000}, {"0.0001", 1}, {"", 0},
        {"abc", 0},           {"1,000", 0},       {"12円", 0},
    };
    for (const auto& [text, raw] : cases) EXPECT_EQ(StrToCurrZero(text).raw(), raw) << text;
}

// Half-width katakana, ¥ and ‾ count as one byte. The emoji, é, both wave dashes and ① count as
// two.
TEST(Cp932ByteLength, CountsCp932Bytes) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},  {"abc", 3}, {"あ", 2}, {"ｱ", 1},  {"¥", 1}, {"‾", 1},
        {"😀", 2}, {"é", 2},   {"〜", 2}, {"～", 2}, {"①", 2}, {"a?😀", 4},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(Cp932ByteLength(text), bytes) << text;
    // An overlong two-byte encoding of NUL is rejected with EEncodingError.
    EXPECT_THROW(Cp932ByteLength("\xC0\x80"), EEncodingError);  // overlong
}

// Unlike PadRightCut, CutToBytes never pads, so the result may be shorter than the width. The
// 12-character name is 24 bytes, and width 20 keeps its first 10 characters.
TEST(CutToBytes, NeverSplitsADoubleByteCharacter) {
    const PadCase cases[] = {
        {"あいう", 5, "あい"},
        {"あいう", 6, "あいう"},
        {"abc", 10, "abc"},
        {"あ", 1, ""},
        {"aあb", 3, "aあ"},
        {"aあb", 2, "a"},
        {"😀x", 2, "😀"},
        {"abc", -1, ""},
        // a 20-byte name
        {"株式会社山田商店東京支店", 20, "株式会社山田商店東京"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToBytes(c.text, c.width), c.expected) << c.text << " / " << c.width;
}

}  // namespace
}  // namespace karuneo
