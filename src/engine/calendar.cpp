/*
 * Works out the accounting calendar on day-count dates whose fraction is the time of day.
 * IncMonthClamp moves a date by whole months and clamps the day to the target month. ClosingDate
 * builds on it to reach a closing date, and MonthsBetween compares two closing months.
 * MonthNoOfDate and PeriodOfDate turn that month difference into a month number or one of the 16
 * periods, where each quarter is followed by an adjustment period.
 */
#include "engine/calendar.h"

#include <algorithm>
#include <cmath>

#include "core/date_format.h"

namespace karuneo {

namespace {

// Puts a time of day (0 <= time < 1) back on a day number the way the day counts store it:
// negative days carry their time as a negative fraction.
Date WithTime(Date day, double time) { return day >= 0 ? day + time : day - time; }

double TimeOf(Date date) { return std::fabs(date - std::trunc(date)); }

Date EncodeOrZero(long long year, int month, int day) {
    // The year is checked as a long long before the narrowing cast, so a far-shifted year can
    // never wrap into range.
    if (year < 1 || year > 9999) return 0;
    return EncodeDateOrZero(static_cast<int>(year), month, day);
}

// Year and month n months after the date's month, as a whole month count from year 0.
long long ShiftedMonthCount(const DateParts& parts, long long months) {
    return static_cast<long long>(parts.year) * 12 + (parts.month - 1) + months;
}

}  // namespace

int MonthToPeriod(int month_offset) {
    if (month_offset < 0 || month_offset > 11) return -1;
    // Each completed quarter skips one adjustment period: offset 0 gives 1, offset 3 gives 5 and
    // offset 11 gives 15, so 4, 8 and 12 are never returned.
    return month_offset + 1 + month_offset / 3;
}

int MonthToPeriodIndex(int month) {
    if (month < 1 || month > 12) return 0;
    return month - 1 + (month - 1) / 3;
}

int PeriodsBeforeStart(int kaisino) {
    if (kaisino < 1 || kaisino > 12) return 0;
    // The count includes adjustment periods: kaisino 4 gives 4 (periods 1 to 4 lie before the
    // books), and kaisino 1 gives 0.
    return MonthToPeriodIndex(kaisino);
}

Date AddDays(int days, Date date) { return date + days; }

Date IncMonthClamp(int months, Date date) {
    if (!IsDisplayableDate(date)) return 0;
    const DateParts parts = DecodeDate(date);
    const long long count = ShiftedMonthCount(parts, months);
    // Floor division keeps the month in 1 to 12 for a negative count: count -1 gives year -1 and
    // month 12, which the year check then refuses.
    const long long year = count >= 0 ? count / 12 : (count - 11) / 12;
    const int month = static_cast<int>(count - year * 12) + 1;
    if (year < 1 || year > 9999) return 0;
    const int day = std::min(parts.day, DaysInMonth(static_cast<int>(year), month));
    const Date result = EncodeOrZero(year, month, day);
    return WithTime(result, TimeOf(date));
}

Date ClosingDate(int month_shift, int closing_day, Date date) {
    const bool last_day = closing_day == kClosingLastDay;
    if (!last_day && (closing_day < 1 || closing_day > 28)) return date;
    if (!IsDisplayableDate(date)) return 0;
    long long shift = month_shift;
    // A day past the closing day already belongs to the next month's closing: with closing day 20,
    // the 25th closes one month later than the 20th does. The last-day value 99 never triggers
    // this.
    if (DecodeDate(date).day > closing_day) ++shift;
    // A shift this large leaves years 1 to 9999 whatever the date; it must not overflow an int.
    if (shift > 1'000'000 || shift < -1'000'000) return 0;
    const Date moved = IncMonthClamp(static_cast<int>(shift), date);
    if (moved == 0) return 0;
    const DateParts parts = DecodeDate(moved);
    // Only the month of the clamped date is used; its day is replaced by the closing day, and the
    // time of day is dropped.
    const int day = last_day ? DaysInMonth(parts.year, parts.month) : closing_day;
    return EncodeDateOrZero(parts.year, parts.month, day);
}

int MonthsBetween(int closing_day, Date b, Date a) {
    const DateParts pa = DecodeDate(ClosingDate(0, closing_day, a));
    const DateParts pb = DecodeDate(ClosingDate(0, closing_day, b));
    return 12 * (pb.year - pa.year) + pb.month - pa.month;
}

int MonthNoOfDate(int closing_day, Date b, Date fiscal_start) {
    const int e = MonthsBetween(closing_day, b, fiscal_start);
    return (e >= 0 && e <= 11) ? e + 1 : -1;
}

int PeriodOfDate(int closing_day, bool adjustment, Date b, Date d, Date fiscal_start) {
    const int g =
        std::min(MonthsBetween(closing_day, d, fiscal_start), MonthsBetween(closing_day, b, fiscal_start));
    bool flag = adjustment;
    if (flag) {
        if (b == d) return 16;
        // Offsets 2, 5, 8 and 11 are a quarter's last month: offset 2 gives period 3 + 1 = 4.
        // Equal dates have already returned 16 above, even outside the year.
        flag = g == 2 || g == 5 || g == 8 || g == 11;
    }
    if (g < 0 || g > 11) return -1;
    return MonthToPeriod(g) + (flag ? 1 : 0);
}

int DayOfDate(Date date) { return IsDisplayableDate(date) ? DecodeDate(date).day : 0; }

Date DateFromYYMMDD(std::string_view text, int year_base) {
    if (text.size() != 6) return 0;
    int digits[6];
    for (size_t i = 0; i < 6; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        digits[i] = text[i] - '0';
    }
    const long long year = static_cast<long long>(year_base) + digits[0] * 10 + digits[1];
    return EncodeOrZero(year, digits[2] * 10 + digits[3], digits[4] * 10 + digits[5]);
}

}  // namespace karuneo
