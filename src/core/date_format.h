// Date texts: the desktop date-pattern formatter, the parser for the texts the books store and
// the small text helpers built on them. All texts are UTF-8; no time zone is involved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/date.h"

namespace karuneo {

// True when a date can be shown as a calendar day (finite, years 1 to 9999).
bool IsDisplayableDate(Date date);

// Formats a date with a desktop date pattern. Tokens (case-insensitive):
//   y, yy -> two-digit year; yyy, yyyy (or longer) -> four-digit year
//   m -> month; mm (or longer) -> two-digit month; an m that follows an h token means minutes
//   d -> day; dd (or longer) -> two-digit day
//   h, hh -> hour; n, nn -> minute; s, ss -> second; z -> milliseconds, zzz -> three digits
// Text inside '...' or "..." is copied without its quotes; every other character (the
// separators "/" and ":", blanks, 年 月 日) is copied as it is. Date 0 is 1899/12/30.
// A date that is not displayable gives empty text.
std::string FormatDateTime(std::string_view pattern, Date date);

// Reads "yyyy/mm/dd" (also "yyyy/m/d"), optionally followed by blanks and a time "hh:nn" or
// "hh:nn:ss", or the eight digits "yyyymmdd". Blanks around the text are ignored. Anything
// else, or a day or time that does not exist, gives nullopt.
std::optional<Date> ParseDateText(std::string_view text);

// The date of a text, 0 when it does not convert.
Date StrToDateZero(std::string_view text);

// "yy/mm/dd" for kind 2, "yyyy/mm/dd" for kind 4, "yyyy/mm/dd hh:nn" for any other kind;
// empty text for date 0.
std::string FormatDateKind(int kind, Date date);

}  // namespace karuneo
