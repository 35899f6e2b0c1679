#include "core/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace karuneo {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(Cp932, JapaneseTextRoundTripsWithTheExpectedBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"ABC 123", "ABC 123"},
        {"あ", "\x82\xA0"},
        {"漢字", "\x8A\xBF\x8E\x9A"},
        {"ｱｲｳ", "\xB1\xB2\xB3"},       // half-width katakana: one byte each
        {"～", "\x81\x60"},            // U+FF5E, the tilde the suite writes
        {"①", "\x87\x40"},             // NEC special character
        {"ソ表", "\x83\x5C\x95\x5C"},  // second byte 0x5C
        {"\\~", "\x5C\x7E"},
        {"　", "\x81\x40"},
    };
    for (const auto& [utf8, sjis] : cases) {
        EXPECT_EQ(Utf8ToCp932(utf8), sjis) << utf8;
        EXPECT_EQ(Cp932ToUtf8(sjis, true), utf8) << utf8;
    }
    const std::string longText = "所得税青色申告決算書（一般用）ｼｮﾄｸｾﾞｲ　令和６年分～";
    EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(longText)), longText);
}

// glibc's CP932 converts some characters one way only: they are written as a CP932 character
// that reads back as a different one.
TEST(Cp932, OneWayMappingsOfGlibc) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"〜", "\x81\x60", "～"},  // U+301C wave dash is written as 0x8160 and reads back as U+FF5E
        {"¥", "\x5C", "\\"},       // U+00A5 yen sign
        {"‾", "\x7E", "~"},        // U+203E overline
    };
    for (const auto& [utf8, sjis, back] : cases) {
        EXPECT_EQ(Utf8ToCp932(utf8), sjis) << utf8;
        EXPECT_EQ(Cp932ToUtf8(sjis), back) << utf8;
    }
}

TEST(Cp932, UnmappableCharacterFollowsTheMode) {
    const std::string text = "a😀bé";
    try {
        Utf8ToCp932(text, Unmappable::Strict);
        FAIL() << "no error for an unmappable character";
    } catch (const EEncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("U+1F600"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Utf8ToCp932(text, Unmappable::CharRef), "a&#128512;b&#233;");
    EXPECT_EQ(Utf8ToCp932(text, Unmappable::Replace), "a?b?");
    EXPECT_EQ(Utf8ToCp932("😀😀", Unmappable::Replace), "??");
}

TEST(Cp932, InvalidUtf8ThrowsInEveryMode) {
    const char* bad[] = {
        "\xFF",
        "a\x80",
        "\xC0\x80" /* overlong */,
        "\xE3\x81" /* truncated */,
        "\xED\xA0\x80" /* surrogate */,
        "\xF4\x90\x80\x80" /* above U+10FFFF */,
    };
    for (const char* text : bad) {
        for (Unmappable mode : {Unmappable::Strict, Unmappable::CharRef, Unmappable::Replace}) {
            EXPECT_THROW(Utf8ToCp932(text, mode), EEncodingError) << static_cast<int>(mode);
        }
    }
}

TEST(Cp932, InvalidCp932GivesReplacementOrThrowsWhenStrict) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x82", kReplacement},  // lone lead byte at the end
        {"a\x82", "a" + kReplacement},
        {"\x82 b", kReplacement + " b"},  // lead byte before a non-trail byte
        {"\x80", kReplacement},           // byte with no meaning
        {"\xFD\xFF", kReplacement + kReplacement},
        {"\x85\x40x", kReplacement + "x"},  // unassigned pair: one replacement
        {"\x82\xA0\x82", "あ" + kReplacement},
    };
    for (const auto& [sjis, utf8] : cases) {
        EXPECT_EQ(Cp932ToUtf8(sjis), utf8);
        EXPECT_THROW(Cp932ToUtf8(sjis, true), EEncodingError);
    }
}

}  // namespace
}  // namespace karuneo
