/*
 * These tests cover the engine's accounting calendar on Date values. Months of a year map to
 * period numbers 1 to 16, where 4, 8, 12 and 16 are left out of the month mapping, and the flag of
 * PeriodOfDate reaches 4, 8 and 16. Dates move by days and months, clamped to short months, or to
 * a closing day. Months are counted and numbered from a year start, and YYMMDD texts are parsed.
 * Bad input gives -1 for a period or month number, 0 for an index, and date 0 for a date.
 */
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace karuneo {
namespace {

// Dereferences the optional, so only valid calendar dates may be passed; kNaN is a Date that is no
// day.
Date Day(int y, int m, int d) { return *TryEncodeDate(y, m, d); }
const Date kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PeriodNumbers, MonthOffsetToPeriod) {
    // Offset 3 jumps to period 5, skipping 4; in the same way 8 and 12 are skipped.
    const int expected[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(MonthToPeriod(i), expected[i]) << i;
    for (int bad : {12, -1, 100, INT_MIN, INT_MAX}) EXPECT_EQ(MonthToPeriod(bad), -1) << bad;
}

TEST(PeriodNumbers, MonthToIndexAndPeriodsBeforeStart) {
    const int expected[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(MonthToPeriodIndex(m), expected[m - 1]) << m;
        EXPECT_EQ(PeriodsBeforeStart(m), expected[m - 1]) << m;
        // The index is the period of the same month, counted from 0.
        EXPECT_EQ(MonthToPeriodIndex(m), MonthToPeriod(m - 1) - 1) << m;
    }
    for (int bad : {0, 13, -1, INT_MIN, INT_MAX}) {
        // A bad month gives 0, the same as month 1.
        EXPECT_EQ(MonthToPeriodIndex(bad), 0) << bad;
        EXPECT_EQ(PeriodsBeforeStart(bad), 0) << bad;
    }
}

TEST(DayArithmetic, AddDaysAndDayOfDate) {
    EXPECT_EQ(AddDays(1, Day(2024, 2, 28)), Day(2024, 2, 29));
    EXPECT_EQ(AddDays(-1, 0), -1);
    EXPECT_EQ(AddDays(3, Day(2024, 1, 1) + 0.5), Day(2024, 1, 4) + 0.5);
    EXPECT_EQ(DayOfDate(Day(2024, 2, 29) + 0.75), 29);
    // Date 0 falls on the 30th of its month, so AddDays(-1, 0) is the 29th.
    EXPECT_EQ(DayOfDate(0), 30);
    EXPECT_EQ(DayOfDate(kNaN), 0);
    EXPECT_EQ(DayOfDate(1e12), 0);
}

TEST(IncMonthClamp, ClampsToShortMonths) {
    struct Case {
        int months;
        Date date;
        Date expected;
    } cases[] = {
        {1, Day(2013, 1, 31), Day(2013, 2, 28)},
        {1, Day(2012, 1, 31), Day(2012, 2, 29)},
        {-1, Day(2012, 3, 31), Day(2012, 2, 29)},
        {12, Day(2012, 2, 29), Day(2013, 2, 28)},
        {3, Day(2024, 1, 31), Day(2024, 4, 30)},
        {-13, Day(2024, 1, 15), Day(2022, 12, 15)},
        {11, Day(2024, 2, 10), Day(2025, 1, 10)},
        {0, Day(2024, 5, 31), Day(2024, 5, 31)},
        // The time of day stays, also for a negative day count.
        {1, Day(2013, 1, 31) + 0.5, Day(2013, 2, 28) + 0.5},
        {1, -1.25, Day(1900, 1, 29) + 0.25},
        {-1, Day(1900, 1, 10) + 0.25, Day(1899, 12, 10) - 0.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IncMonthClamp(c.months, c.date), c.expected) << c.months << " " << c.date;
    }
}

TEST(IncMonthClamp, OutOfCalendarGivesZero) {
    EXPECT_EQ(IncMonthClamp(1, kNaN), 0);
    EXPECT_EQ(IncMonthClamp(1, std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(IncMonthClamp(INT_MAX, Day(2024, 1, 1)), 0);
    EXPECT_EQ(IncMonthClamp(INT_MIN, Day(2024, 1, 1)), 0);
    EXPECT_EQ(IncMonthClamp(-1, Day(1, 1, 15)), 0);
    EXPECT_EQ(IncMonthClamp(1, Day(9999, 12, 1)), 0);
    // The same last month allows a step back; only the step past year 9999 fails.
    EXPECT_EQ(IncMonthClamp(-1, Day(9999, 12, 1)), Day(9999, 11, 1));
}

TEST(ClosingDate, MovesToTheClosingDayOfItsMonth) {
    struct Case {
        int shift;
        int closing_day;
        Date date;
        Date expected;
    } cases[] = {
        {0, 20, Day(2024, 3, 25), Day(2024, 4, 20)},
        {0, 20, Day(2024, 3, 20), Day(2024, 3, 20)},
        {0, 20, Day(2024, 3, 1), Day(2024, 3, 20)},
        {0, 99, Day(2012, 2, 10), Day(2012, 2, 29)},
        {0, 99, Day(2013, 2, 10), Day(2013, 2, 28)},
        {-1, 99, Day(2012, 3, 31), Day(2012, 2, 29)},
        {1, 20, Day(2024, 12, 25), Day(2025, 2, 20)},
        {0, 25, Day(2013, 1, 31), Day(2013, 2, 25)},
        {0, 1, Day(2024, 1, 2), Day(2024, 2, 1)},
        {0, 28, Day(2024, 2, 29), Day(2024, 3, 28)},
        // The time of day is dropped.
        {0, 20, Day(2024, 3, 5) + 0.5, Day(2024, 3, 20)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClosingDate(c.shift, c.closing_day, c.date), c.expected)
            << c.shift << " " << c.closing_day << " " << c.date;
    }
}

TEST(ClosingDate, OtherClosingDaysAndBadDates) {
    const Date date = Day(2024, 3, 25) + 0.5;
    for (int c : {0, -1, 29, 31, 98, 100, INT_MIN, INT_MAX}) {
        // None of these closing days acts: the date comes back unchanged, time of day and all,
        // whatever the shift.
        EXPECT_EQ(ClosingDate(5, c, date), date) << c;
    }
    EXPECT_EQ(ClosingDate(0, 20, kNaN), 0);
    EXPECT_EQ(ClosingDate(INT_MAX, 20, Day(2024, 3, 25)), 0);
    EXPECT_EQ(ClosingDate(INT_MIN, 99, Day(2024, 3, 25)), 0);
    EXPECT_EQ(ClosingDate(0, 20, Day(9999, 12, 25)), 0);
}

TEST(MonthsBetween, CountsClosingMonths) {
    const Date start = Day(2024, 1, 1);
    EXPECT_EQ(MonthsBetween(99, Day(2024, 12, 31), start), 11);
    EXPECT_EQ(MonthsBetween(20, Day(2024, 1, 20), start), 0);
    // With closing day 20, 21 January already belongs to the second closing month, and 21 December
    // to the first.
    EXPECT_EQ(MonthsBetween(20, Day(2024, 1, 21), start), 1);
    EXPECT_EQ(MonthsBetween(20, Day(2023, 12, 21), start), 0);
    EXPECT_EQ(MonthsBetween(99, Day(2023, 11, 30), start), -2);
    // January 2024 to March 2026 counts 26 months.
    EXPECT_EQ(MonthsBetween(0, Day(2026, 3, 31), start), 26);
}

TEST(MonthNoOfDate, InsideAndOutsideTheYear) {
    const Date start = Day(2024, 4, 1);
    EXPECT_EQ(MonthNoOfDate(99, Day(2024, 4, 15), start), 1);
    EXPECT_EQ(MonthNoOfDate(99, Day(2025, 3, 31), start), 12);
    EXPECT_EQ(MonthNoOfDate(99, Day(2025, 4, 1), start), -1);
    EXPECT_EQ(MonthNoOfDate(99, Day(2024, 3, 31), start), -1);
    // With closing day 20 the 21st already belongs to the next month.
    EXPECT_EQ(MonthNoOfDate(20, Day(2024, 4, 21), Day(2024, 3, 21)), 2);
    EXPECT_EQ(MonthNoOfDate(99, kNaN, start), -1);
}

TEST(PeriodOfDate, MonthsAndAdjustmentPeriods) {
    const Date start = Day(2024, 1, 1);
    struct Case {
        bool flag;
        Date b;
        Date d;
        int expected;
    } cases[] = {
        {false, Day(2024, 3, 1), Day(2024, 3, 31), 3},
        {true, Day(2024, 3, 1), Day(2024, 3, 31), 4},
        {true, Day(2024, 3, 31), Day(2024, 3, 31), 16},
        {true, Day(2024, 6, 1), Day(2024, 6, 30), 8},
        {true, Day(2024, 12, 1), Day(2024, 12, 31), 16},
        // Not a quarter's last month: the flag has no effect.
        {true, Day(2024, 4, 1), Day(2024, 4, 30), 5},
        // The earlier of the two dates decides.
        {false, Day(2024, 7, 1), Day(2024, 2, 10), 2},
        {true, Day(2024, 1, 1), Day(2024, 3, 31), 1},
        {false, Day(2024, 12, 1), Day(2024, 12, 31), 15},
        {false, Day(2025, 1, 1), Day(2025, 1, 31), -1},
        {true, Day(2025, 3, 1), Day(2025, 3, 31), -1},
        {false, Day(2023, 12, 1), Day(2024, 5, 1), -1},
        {false, kNaN, kNaN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeriodOfDate(99, c.flag, c.b, c.d, start), c.expected)
            << c.flag << " " << c.b << " " << c.d;
    }
}

TEST(DateFromYYMMDD, ValidAndInvalidTexts) {
    // The two digits of the year are added to the second argument: 24 + 2000 = 2024, 99 + 9900 =
    // 9999.
    EXPECT_EQ(DateFromYYMMDD("240229", 2000), Day(2024, 2, 29));
    EXPECT_EQ(DateFromYYMMDD("890108", 1900), Day(1989, 1, 8));
    EXPECT_EQ(DateFromYYMMDD("991231", 9900), Day(9999, 12, 31));
    for (const char* text : {"230229", "240230", "240001", "241301", "240100", "24022", "2402290", "",
                             "24a229", " 40229", "-40229", "２４０２"}) {
        EXPECT_EQ(DateFromYYMMDD(text, 2000), 0) << text;
    }
    // A base that overflows, is negative, or pushes the year past 9999 gives 0.
    EXPECT_EQ(DateFromYYMMDD("240229", INT_MAX), 0);
    EXPECT_EQ(DateFromYYMMDD("010101", -5), 0);
    EXPECT_EQ(DateFromYYMMDD("000101", 10000), 0);
}

}  // namespace
}  // namespace karuneo
