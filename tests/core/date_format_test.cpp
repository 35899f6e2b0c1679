/*
 * Tests date handling in which a Date is a day count counted from 1899/12/30 (day 0), with the
 * time of day as the fraction. FormatDateTime expands tokens such as yyyy, m, d, h, n, s and zzz,
 * copies quoted text literally, and returns "" for values outside 0001/01/01–9999/12/31 or that
 * are not finite. ParseDateText reads "yyyy/m/d" or "yyyymmdd", optionally followed by a time. It
 * returns nullopt on any deviation, and StrToDateZero turns that into 0. FormatDateKind chooses a
 * layout by an integer kind.
 */
#include "core/date_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace karuneo {
namespace {

// Dereferences the optional without a check, so every date passed in must be valid.
Date Day(int y, int m, int d) { return *TryEncodeDate(y, m, d); }
// Adds the time as a fraction of a day; for example, 12:00 adds 0.5.
Date At(int y, int m, int d, int h, int n, int s) { return Day(y, m, d) + EncodeTime(h, n, s); }

struct FormatCase {
    const char* pattern;
    Date date;
    const char* expected;
};

TEST(FormatDateTime, Tokens) {
    const Date when = At(2005, 3, 4, 7, 8, 9);
    // The cases check that an m right after an hour token means minutes, and that quoted text,
    // including an unclosed quote, is copied without its quotes.
    const FormatCase cases[] = {
        {"yyyy/mm/dd", when, "2005/03/04"},
        {"yy/mm/dd", when, "05/03/04"},
        {"y/m/d", when, "05/3/4"},
        {"yyyy/m/d", Day(2024, 12, 31), "2024/12/31"},
        {"YYYY/MM/DD", when, "2005/03/04"},
        {"yyyy/mm/dd hh:nn:ss", when, "2005/03/04 07:08:09"},
        {"h:n:s", when, "7:8:9"},
        // An m right after an hour means minutes, also across a separator.
        {"hh:mm", when, "07:08"},
        {"mm/dd hh:mm", when, "03/04 07:08"},
        {"yyyy年m月d日", when, "2005年3月4日"},
        {"yyyy年 m月", when, "2005年 3月"},
        {"'yyyy' yyyy", when, "yyyy 2005"},
        {"\"d\"d", when, "d4"},
        {"yyyy 'open", when, "2005 open"},
        {"abc", when, "abc"},
        {"", when, ""},
        {"hh:nn:ss.zzz", Day(2020, 1, 1) + EncodeTime(13, 5, 0, 42), "13:05:00.042"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, c.date), c.expected) << c.pattern;
    }
}

TEST(FormatDateTime, DayZeroNegativeAndInvalidDates) {
    // Day 0 is 1899/12/30 at midnight.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", 0), "1899/12/30 00:00");
    // Negative days carry their time as a negative fraction.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", -1.25), "1899/12/29 06:00");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", Day(1, 1, 1)), "0001/01/01");
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd", Day(9999, 12, 31)), "9999/12/31");
    for (Date bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e300, -1e300, Day(1, 1, 1) - 1, Day(9999, 12, 31) + 1}) {
        EXPECT_EQ(FormatDateTime("yyyy/mm/dd", bad), "") << bad;
    }
}

TEST(ParseDateText, AcceptedForms) {
    struct Case {
        const char* text;
        Date expected;
    } cases[] = {
        {"2024/02/29", Day(2024, 2, 29)},
        {"2024/2/9", Day(2024, 2, 9)},
        {"  2024/02/09 ", Day(2024, 2, 9)},
        {"20240209", Day(2024, 2, 9)},
        {"2024/02/09 13:45", At(2024, 2, 9, 13, 45, 0)},
        {"2024/02/09 7:05:30", At(2024, 2, 9, 7, 5, 30)},
        {"1899/12/30", 0},
    };
    for (const auto& c : cases) {
        auto parsed = ParseDateText(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        // A near comparison is needed because the time is a binary fraction; for example, 13:45 is
        // 0.572916…
        EXPECT_NEAR(*parsed, c.expected, 1e-9) << c.text;
    }
}

TEST(ParseDateText, RejectedTexts) {
    for (const char* text : {"",
                             "   ",
                             "2023/02/29",
                             "2024/13/01",
                             "2024/00/10",
                             "2024/01/32",
                             "0000/01/01",
                             "24/01/05",
                             "2024-01-05",
                             "2024/01/05x",
                             "2024/01/05 24:00",
                             "2024/01/05 12:60",
                             "2024/01/05 12:00:60",
                             "2024/01/05 12",
                             "2024/01/05 12:",
                             "2024/01/0513:00",
                             "2024/001/05",
                             "20230229",
                             "2024020",
                             "202402099",
                             "2024O209",
                             "令和6/01/05",
                             "+2024/1/5"}) {
        EXPECT_FALSE(ParseDateText(text).has_value()) << text;
        // Since a failure also gives 0, a result of 0 cannot be told apart from a valid
        // "1899/12/30" (see the AcceptedForms case).
        EXPECT_EQ(StrToDateZero(text), 0) << text;
    }
}

TEST(StrToDateZero, ConvertsLikeTheParser) {
    EXPECT_EQ(StrToDateZero("2019/05/01"), Day(2019, 5, 1));
    EXPECT_EQ(StrToDateZero("19890108"), Day(1989, 1, 8));
}

// Kind 2 gives a two-digit year, kind 4 a four-digit year, and any other value, even a negative
// one, adds hh:nn.
TEST(FormatDateKind, Kinds) {
    const Date when = At(2024, 7, 1, 9, 30, 15);
    EXPECT_EQ(FormatDateKind(2, when), "24/07/01");
    EXPECT_EQ(FormatDateKind(4, when), "2024/07/01");
    EXPECT_EQ(FormatDateKind(0, when), "2024/07/01 09:30");
    EXPECT_EQ(FormatDateKind(-7, when), "2024/07/01 09:30");
    // Day 0 formats as "" for every kind, unlike FormatDateTime, which shows 1899/12/30.
    for (int kind : {0, 2, 4}) EXPECT_EQ(FormatDateKind(kind, 0), "") << kind;
    EXPECT_EQ(FormatDateKind(4, std::nan("")), "");
}

}  // namespace
}  // namespace karuneo
