/*
 * Checks the conversion between day counts and Japanese era dates: the built-in era table,
 * DateToWareki and WarekiToDate with the built-in or a given table, the bit that turns era display
 * on, and the slash and kanji formatters for each era kind with display on and off. Date takes
 * fractional values, day 0 is 1899-12-30, and NaN or huge values stand for dates that cannot be
 * shown. EraOn gives the formatters a context with era display set.
 */
#include "engine/wareki.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace karuneo {
namespace {

// Dereferences TryEncodeDate's result, so each date written with Day here must be a real calendar
// date.
Date Day(int y, int m, int d) { return *TryEncodeDate(y, m, d); }
const Date kNaN = std::numeric_limits<double>::quiet_NaN();

// Only era_display is set; every other field keeps its default.
TWarekiContext EraOn() {
    TWarekiContext context;
    context.era_display = true;
    return context;
}

// Five eras, newest first, each starting strictly before the one above it; 令和 starts on 2019-05-01
// with start year 2019.
TEST(BuiltInGengo, NewestFirstWithReiwa) {
    const TGengoArray& eras = BuiltInGengo();
    ASSERT_EQ(eras.size(), 5u);
    EXPECT_EQ(eras[0].name, "令和");
    EXPECT_EQ(eras[0].sign, "R");
    EXPECT_EQ(eras[0].start_date, Day(2019, 5, 1));
    EXPECT_EQ(eras[0].start_year, 2019);
    for (size_t i = 1; i < eras.size(); ++i) EXPECT_LT(eras[i].start_date, eras[i - 1].start_date);
}

// A date takes the newest era starting on or before it, counted from 1 in the start year: 2026 is
// 令和 2026 - 2019 + 1 = 8. The 0.99 fraction shows the time of day does not move a boundary.
TEST(DateToWareki, EraBoundaries) {
    struct Case {
        Date date;
        const char* name;
        const char* sign;
        int year;
    } cases[] = {
        {Day(1989, 1, 7), "昭和", "S", 64},
        {Day(1989, 1, 7) + 0.99, "昭和", "S", 64},
        {Day(1989, 1, 8), "平成", "H", 1},
        {Day(2019, 4, 30), "平成", "H", 31},
        {Day(2019, 5, 1), "令和", "R", 1},
        {Day(2026, 1, 15), "令和", "R", 8},
        {Day(1926, 12, 24), "大正", "T", 15},
        {Day(1926, 12, 25), "昭和", "S", 1},
        {Day(1912, 7, 30), "大正", "T", 1},
        {Day(1899, 12, 31), "明治", "M", 32},
        // Day counts up to 0 (1899/12/30) carry no era, even inside 明治.
        {Day(1899, 12, 30), "", "", 1899},
        {Day(1868, 9, 8), "", "", 1868},
    };
    for (const auto& c : cases) {
        const TWarekiRec w = DateToWareki(c.date);
        EXPECT_EQ(w.name, c.name) << c.date;
        EXPECT_EQ(w.sign, c.sign) << c.date;
        EXPECT_EQ(w.year, c.year) << c.date;
    }
    const TWarekiRec w = DateToWareki(Day(2019, 5, 1));
    // Month and day stay Gregorian; only the year is counted in the era.
    EXPECT_EQ(w.month, 5);
    EXPECT_EQ(w.day, 1);
}

// Day 0 and negative counts give the Gregorian date with no era, so -10.5 gives 1899-12-20; NaN
// and 1e300 cannot become dates and give zeros.
TEST(DateToWareki, NoEraForDayZeroNegativeAndBadDates) {
    struct Case {
        Date date;
        int year, month, day;
    } cases[] = {
        {0, 1899, 12, 30},
        {-10.5, 1899, 12, 20},
        {kNaN, 0, 0, 0},
        {1e300, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TWarekiRec w = DateToWareki(c.date);
        EXPECT_EQ(w.name, "") << c.date;
        EXPECT_EQ(w.sign, "") << c.date;
        EXPECT_EQ(w.year, c.year) << c.date;
        EXPECT_EQ(w.month, c.month) << c.date;
        EXPECT_EQ(w.day, c.day) << c.date;
    }
}

TEST(DateToWareki, TablesFromTheDatabase) {
    // An empty table finds no era and returns the Gregorian year.
    EXPECT_EQ(DateToWareki(Day(2024, 1, 1), {}).year, 2024);
    EXPECT_EQ(DateToWareki(Day(2024, 1, 1), {}).name, "");

    // A row without a name ends the table.
    const TGengoArray blank_first = {{"", "", Day(2000, 1, 1), 2000}, {"平成", "H", Day(1989, 1, 8), 1989}};
    EXPECT_EQ(DateToWareki(Day(2024, 1, 1), blank_first).name, "");
    EXPECT_EQ(DateToWareki(Day(2024, 1, 1), blank_first).year, 2024);

    // Before the oldest era the date is still counted in it.
    const TGengoArray heisei_only = {{"平成", "H", Day(1989, 1, 8), 1989}, {"", "", Day(1926, 12, 25), 1926}};
    // The blank second row ends the table, so 1980 falls before the only era and is still counted
    // in 平成: 1980 - 1989 + 1 = -8.
    const TWarekiRec w = DateToWareki(Day(1980, 6, 1), heisei_only);
    EXPECT_EQ(w.name, "平成");
    EXPECT_EQ(w.year, -8);

    const TGengoArray absurd = {{"甲", "K", Day(2000, 1, 1), INT_MIN}, {"乙", "O", Day(1990, 1, 1), INT_MAX}};
    // A year beyond the int range is held at INT_MAX, while 1995 under 乙 gives 1995 - INT_MAX + 1
    // with no overflow.
    EXPECT_EQ(DateToWareki(Day(2024, 1, 1), absurd).year, INT_MAX);
    EXPECT_EQ(DateToWareki(Day(1995, 1, 1), absurd).year, 1996 - INT_MAX);
}

// Era year Y maps to start year + Y - 1, so 令和 8 is 2026. An unknown era is counted from 1899, the
// year of day 0; a record with neither name nor sign, an impossible day or month, and years of
// 100000, INT_MIN or INT_MAX give 0.
TEST(WarekiToDate, Conversions) {
    struct Case {
        TWarekiRec wareki;
        Date expected;
    } cases[] = {
        {{"", "H", 31, 4, 30}, Day(2019, 4, 30)},
        {{"令和", "", 1, 5, 1}, Day(2019, 5, 1)},
        {{"", "R", 8, 1, 15}, Day(2026, 1, 15)},
        {{"昭和", "S", 64, 1, 7}, Day(1989, 1, 7)},
        // The first era, newest first, whose name or sign matches wins.
        {{"平成", "R", 1, 5, 1}, Day(2019, 5, 1)},
        // No such era: the year of date 0.
        {{"天保", "", 1, 6, 1}, Day(1899, 6, 1)},
        {{"", "H", 1, 2, 30}, 0},
        {{"", "", 1, 1, 1}, 0},
        {{"", "H", 1, 13, 1}, 0},
        {{"", "H", 1, 1, 0}, 0},
        {{"", "H", 100000, 1, 1}, 0},
        {{"", "H", INT_MIN, 1, 1}, 0},
        {{"", "H", INT_MAX, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarekiToDate(c.wareki), c.expected) << c.wareki.name << c.wareki.sign << c.wareki.year
                                                      << "/" << c.wareki.month << "/" << c.wareki.day;
    }
}

TEST(WarekiToDate, EmptyFieldsMatchNothing) {
    const TGengoArray no_signs = {{"甲", "", Day(2000, 1, 1), 2000}};
    // An empty sign in the table matches nothing, even a record with no sign, so 乙 falls back to
    // 1899, while 甲 2 matches by name and gives 2000 + 2 - 1 = 2001.
    EXPECT_EQ(WarekiToDate({"乙", "", 1, 6, 1}, no_signs), Day(1899, 6, 1));
    EXPECT_EQ(WarekiToDate({"甲", "", 2, 6, 1}, no_signs), Day(2001, 6, 1));
}

TEST(WarekiToDate, RoundTripsEveryEraDay) {
    // Starts at 1899-12-31 because day 0 and earlier carry no era, then steps 37 days through
    // 2035-12-31, checking each era date converts back to the same day.
    for (Date d = Day(1899, 12, 31); d <= Day(2035, 12, 31); d += 37) {
        ASSERT_EQ(WarekiToDate(DateToWareki(d)), d) << d;
    }
}

TEST(EraDisplay, Bit10OfReserve4) {
    // Bit 10 counting from 1 has value 512: 512, 1023 and -1 have it set, 511, 1024 and 0 do not.
    EXPECT_TRUE(EraDisplayFromReserve4(512));
    EXPECT_TRUE(EraDisplayFromReserve4(1023));
    EXPECT_TRUE(EraDisplayFromReserve4(-1));
    EXPECT_FALSE(EraDisplayFromReserve4(511));
    EXPECT_FALSE(EraDisplayFromReserve4(1024));
    EXPECT_FALSE(EraDisplayFromReserve4(0));
}

TEST(FormatPeriodRange, GregorianAndEra) {
    // The two dates are joined by a full-width tilde without reordering; with era display on each
    // end takes its own era, and a NaN end leaves nothing after the tilde.
    EXPECT_EQ(FormatPeriodRange(Day(2024, 1, 1), Day(2024, 12, 31)), "2024/01/01 ～ 2024/12/31");
    EXPECT_EQ(FormatPeriodRange(Day(2024, 12, 31), Day(2024, 1, 1)), "2024/12/31 ～ 2024/01/01");
    EXPECT_EQ(FormatPeriodRange(Day(2019, 1, 1), Day(2019, 12, 31), EraOn()),
              "平成 31/01/01 ～ 令和 01/12/31");
    EXPECT_EQ(FormatPeriodRange(Day(2024, 1, 1), kNaN, EraOn()), "令和 06/01/01 ～ ");
}

struct TextCase {
    const char* format;
    int era_kind;
    Date date;
    const char* expected;
};

const Date kMay3 = Day(2026, 5, 3);     // 令和 8
const Date kNov23 = Day(2019, 11, 23);  // 令和 1

TEST(FormatDateSlash, EraDisplayOn) {
    // With era display on the year is the era year. Padding follows the pattern as a whole:
    // yyyy/mm/dd and yy give 08, while yyyy/m/d, y/m and y pad with a space. The era text and year
    // are joined by one space, except that kEraSignCompact also drops padding (R8/5/3) and yy2
    // drops the space (R08).
    const TextCase cases[] = {
        {"yyyy/mm/dd", kEraName, kMay3, "令和 08/05/03"},
        {"yy/mm/dd", kEraSign, kMay3, "R 08/05/03"},
        {"yyyy/mm/dd", kEraNone, kMay3, "08/05/03"},
        {"yyyy/m/d", kEraSignCompact, kMay3, "R8/5/3"},
        {"yyyy/m/d", kEraNone, kMay3, "8/ 5/ 3"},
        {"yy/m/d", kEraName, kNov23, "令和  1/11/23"},
        {"yyyy/mm", kEraName, kMay3, "令和 08/05"},
        {"y/m", kEraSign, kMay3, "R  8/ 5"},
        {"yy", kEraSign, kMay3, "R 08"},
        {"y", kEraName, kMay3, "令和  8"},
        {"yy2/mm/dd", kEraSign, kMay3, "R08/05/03"},
        {"yyyy/mm/dd", kEraName, Day(1989, 1, 7), "昭和 64/01/07"},
        // An unknown era kind shows no era.
        {"yyyy/mm/dd", 7, kMay3, "08/05/03"},
        // A pattern outside the table is used as it is.
        {"yyyy/mm/dd hh:nn", kEraName, kMay3, "2026/05/03 00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateSlash(c.format, c.era_kind, c.date, EraOn()), c.expected)
            << c.format << " kind " << c.era_kind;
    }
}

TEST(FormatDateSlash, EraDisplayOff) {
    const Date mar4 = Day(2005, 3, 4);
    // Without era display the Gregorian year is written, cut to two digits for yy and y patterns;
    // y/m gives 05/3 but y/m/ gives a space-padded  5/ 3, so a trailing slash changes the result.
    // Day 0 still formats as 1899/12/30.
    const TextCase cases[] = {
        {"yyyy/m/d", kEraName, mar4, "2005/ 3/ 4"},
        {"yy/m/d", kEraName, mar4, " 5/ 3/ 4"},
        {"y/m/d", kEraNone, mar4, " 5/ 3/ 4"},
        {"yyyy/m", kEraName, kNov23, "2019/11"},
        {"yy/m", kEraName, mar4, " 5/ 3"},
        {"y/m/", kEraName, mar4, " 5/ 3"},
        {"y/m", kEraName, mar4, "05/3"},
        {"yy2/mm/dd", kEraSign, mar4, "05/03/04"},
        {"yyyy/mm/dd", kEraName, mar4, "2005/03/04"},
        {"yyyy/m/d", kEraName, 0, "1899/12/30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateSlash(c.format, c.era_kind, c.date), c.expected) << c.format;
    }
}

TEST(FormatDateKanji, EraDisplayOn) {
    // The bare pattern y still gains 年, spaces inside the pattern are kept, and kEraNone drops the
    // era with its space, giving 1年 11月 and 64年01月07日.
    const TextCase cases[] = {
        {"yyyy年mm月dd日", kEraName, kMay3, "令和 08年05月03日"},
        {"yy年mm月", kEraSign, kMay3, "R 08年05月"},
        {"yyyy年", kEraName, kMay3, "令和 08年"},
        {"y年m月d日", kEraName, kNov23, "令和  1年11月23日"},
        {"yyyy年m月", kEraSignCompact, kMay3, "R8年5月"},
        {"y", kEraName, kMay3, "令和  8年"},
        {"yyyy年 m月 d日", kEraName, kNov23, "令和  1年 11月 23日"},
        {"yy年 m月", kEraNone, kNov23, "1年 11月"},
        {"yyyy年mm月dd日", kEraName, Day(1989, 1, 8), "平成 01年01月08日"},
        {"yyyy年mm月dd日", kEraNone, Day(1989, 1, 7), "64年01月07日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateKanji(c.format, c.era_kind, c.date, EraOn()), c.expected)
            << c.format << " kind " << c.era_kind;
    }
}

TEST(FormatDateKanji, EraDisplayOff) {
    const Date mar4 = Day(2005, 3, 4);
    // With display off the kanji forms write the Gregorian year, two digits for y and yy patterns,
    // with month and day space-padded where the pattern uses m and d.
    const TextCase cases[] = {
        {"yyyy年m月d日", kEraName, mar4, "2005年 3月 4日"},
        {"yy年m月d日", kEraName, mar4, " 5年 3月 4日"},
        {"yyyy年m月", kEraName, mar4, "2005年 3月"},
        {"y年m月", kEraName, mar4, "05年 3月"},
        {"yyyy年 m月 d日", kEraName, kNov23, "2019年 11月 23日"},
        {"yyyy年 m月", kEraName, kNov23, "2019年 11月"},
        {"yy年 m月 d日", kEraName, mar4, "05年 3月 4日"},
        {"y年 m月", kEraName, mar4, "05年 3月"},
        {"yyyy年mm月dd日", kEraName, mar4, "2005年03月04日"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateKanji(c.format, c.era_kind, c.date), c.expected) << c.format;
    }
}

TEST(EraTexts, CompactSignDropsFullWidthSpaces) {
    TWarekiContext context = EraOn();
    // The sign here begins with a full-width space: kEraSignCompact drops it, while kEraSign keeps
    // it before the usual space.
    context.eras = {{"令和", "\u3000Ｒ", Day(2019, 5, 1), 2019}};
    EXPECT_EQ(FormatDateKanji("y年m月d日", kEraSignCompact, kNov23, context), "Ｒ1年11月23日");
    EXPECT_EQ(FormatDateSlash("yyyy/mm/dd", kEraSign, kNov23, context), "\u3000Ｒ 01/11/23");
}

TEST(EraTexts, UndisplayableDatesGiveEmptyText) {
    // NaN, infinity and 1e300 give empty text from both formatters with era display on or off.
    for (Date bad : {kNaN, std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_EQ(FormatDateSlash("yyyy/mm/dd", kEraName, bad), "");
        EXPECT_EQ(FormatDateSlash("yyyy/mm/dd", kEraName, bad, EraOn()), "");
        EXPECT_EQ(FormatDateKanji("yyyy年m月d日", kEraName, bad), "");
        EXPECT_EQ(FormatDateKanji("yyyy年m月d日", kEraName, bad, EraOn()), "");
    }
}

}  // namespace
}  // namespace karuneo
