// Dates as a double counting days from 1899-12-30; the fraction is the time of day and 0
// means "no date". All conversions use the proleptic Gregorian calendar, never the local
// time zone.
#pragma once

#include <optional>

namespace karuneo {

using Date = double;

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

bool IsLeapYear(int year);
// 0 for a month outside 1 to 12.
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// The date of a day, or nullopt when the day does not exist (years 1 to 9999).
std::optional<Date> TryEncodeDate(int year, int month, int day);
// As TryEncodeDate, but 0 ("no date") for a day that does not exist.
Date EncodeDateOrZero(int year, int month, int day);
// The day of a date (the whole part; negative values count back from 1899-12-30).
DateParts DecodeDate(Date date);
// The time of day of a date's fraction, to the nearest millisecond.
TimeParts DecodeTime(Date date);
Date EncodeTime(int hour, int minute, int second, int millisecond = 0);

}  // namespace karuneo
