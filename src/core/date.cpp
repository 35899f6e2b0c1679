/*
 * Converts between calendar parts and day-number Dates with std::chrono's civil calendar counted
 * from kEpoch; the whole part is decoded as the day and the fraction as the time.
 */
#include "core/date.h"

#include <chrono>
#include <cmath>

namespace karuneo {

namespace {

constexpr std::chrono::sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

}  // namespace

bool IsLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<Date> TryEncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return std::nullopt;
    // For example 1900-01-01 is two days after the epoch and encodes as 2.0.
    std::chrono::sys_days d = std::chrono::year{year} / month / day;
    return static_cast<Date>((d - kEpoch).count());
}

Date EncodeDateOrZero(int year, int month, int day) { return TryEncodeDate(year, month, day).value_or(0.0); }

DateParts DecodeDate(Date date) {
    // The bounds are the day numbers of 0001-01-01 and 9999-12-31; anything outside them, NaN or
    // infinity decodes to all zeros.
    if (!std::isfinite(date) || date > 2958465.0 || date < -693593.0) return {};
    // trunc moves toward zero, so -1.25 gives day -1 (1899-12-29), while -0.5 gives day 0.
    auto days = static_cast<long>(std::trunc(date));
    std::chrono::year_month_day ymd{kEpoch + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TimeParts DecodeTime(Date date) {
    if (!std::isfinite(date)) return {};
    double frac = std::fabs(date - std::trunc(date));
    auto ms = static_cast<long long>(std::llround(frac * 86400000.0));
    // A fraction just below 1 can round up to a whole day, which would read as hour 24, so it is
    // held at 23:59:59.999.
    if (ms >= 86400000) ms = 86399999;
    TimeParts t;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

Date EncodeTime(int hour, int minute, int second, int millisecond) {
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
}

}  // namespace karuneo
