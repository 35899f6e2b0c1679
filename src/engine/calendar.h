// The accounting calendar: monthly closing days, the 16 period numbers of a fiscal year and
// month arithmetic that respects short months. Every function is pure; dates follow core/date.h.
#pragma once

#include <string_view>

#include "core/date.h"

namespace karuneo {

// Closing day value meaning "the last day of the month".
inline constexpr int kClosingLastDay = 99;

// Period number (1 to 15) of month offset 0 to 11 of the fiscal year; -1 for any other offset.
int MonthToPeriod(int month_offset);
// Period index (period number - 1) of month number 1 to 12; 0 for any other month.
int MonthToPeriodIndex(int month);
// Number of periods before the first month of data when the books start in month KAISINO
// (1 to 12) of the fiscal year; 0 for any other value.
int PeriodsBeforeStart(int kaisino);

Date AddDays(int days, Date date);
// The same day n months later (n may be negative), or the last day of a shorter month. The time
// of day is kept. A date that cannot be decoded, or a result outside years 1 to 9999, gives 0.
Date IncMonthClamp(int months, Date date);
// The closing date of the month n months after the one the date closes in, for closing day
// 1 to 28 or 99 (last day). Any other closing day returns the date itself.
Date ClosingDate(int month_shift, int closing_day, Date date);
// Months from the closing month of a to the closing month of b.
int MonthsBetween(int closing_day, Date b, Date a);
// Month number 1 to 12 of date b in the fiscal year starting a; -1 outside that year.
int MonthNoOfDate(int closing_day, Date b, Date fiscal_start);
// Period number of the earlier of b and d in the fiscal year starting a. With the adjustment
// flag, b equal to d gives the closing period 16 and a quarter's last month gives the
// adjustment period after it. -1 outside the year.
int PeriodOfDate(int closing_day, bool adjustment, Date b, Date d, Date fiscal_start);
// Day of the month; 0 for a date that cannot be decoded.
int DayOfDate(Date date);
// The date of a "yymmdd" text in the century given by year_base (year = base + yy); 0 when
// the text is not six digits or is not a real day.
Date DateFromYYMMDD(std::string_view text, int year_base);

}  // namespace karuneo
