/*
 * Formats Dates through a letter pattern and reads dates typed as text. FormatDateTime copies
 * quoted runs without their quotes and other non-letters as they are. Each run of one letter, in
 * either case, becomes a date or time field. ParseDateText chooses a compact eight-digit form or a
 * slashed form with an optional time; both end in TryEncodeDate, so impossible days fail.
 */
#include "core/date_format.h"

#include <cmath>
#include <cstdio>

namespace karuneo {

namespace {

// The day numbers of 0001-01-01 and 9999-12-31.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendNumber(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads 1 to max_digits digits at pos; nullopt when there is none.
std::optional<int> ReadNumber(std::string_view s, size_t& pos, size_t max_digits) {
    size_t start = pos;
    int value = 0;
    // The digit cap keeps adjacent fields apart: "20240115" is read as 4, 2 and 2 digits.
    while (pos < s.size() && IsDigit(s[pos]) && pos - start < max_digits) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

std::optional<Date> ParseEightDigits(std::string_view s) {
    for (char c : s)
        if (!IsDigit(c)) return std::nullopt;
    size_t pos = 0;
    // These dereferences hold because the caller passes exactly eight characters, all checked as
    // digits above. For example "20230229" splits into 2023, 2 and 29 and fails, since February
    // 2023 has no 29th.
    int y = *ReadNumber(s, pos, 4);
    int m = *ReadNumber(s, pos, 2);
    int d = *ReadNumber(s, pos, 2);
    return TryEncodeDate(y, m, d);
}

std::optional<Date> ParseSlashed(std::string_view s) {
    size_t pos = 0;
    size_t year_start = pos;
    auto y = ReadNumber(s, pos, 4);
    // The year must have exactly four digits; month and day may have one or two, so "2024/1/5" is
    // accepted.
    if (!y || pos - year_start != 4 || !Expect(s, pos, '/')) return std::nullopt;
    auto m = ReadNumber(s, pos, 2);
    if (!m || !Expect(s, pos, '/')) return std::nullopt;
    auto d = ReadNumber(s, pos, 2);
    if (!d) return std::nullopt;
    auto date = TryEncodeDate(*y, *m, *d);
    if (!date) return std::nullopt;
    if (pos == s.size()) return date;

    size_t blanks = pos;
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // At least one space must separate the date from the time; "2024/01/05 09:30" adds
    // EncodeTime(9, 30, 0), about 0.395833 of a day.
    if (pos == blanks) return std::nullopt;
    auto hour = ReadNumber(s, pos, 2);
    if (!hour || !Expect(s, pos, ':')) return std::nullopt;
    auto minute = ReadNumber(s, pos, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (Expect(s, pos, ':')) {
        auto sec = ReadNumber(s, pos, 2);
        if (!sec) return std::nullopt;
        second = *sec;
    }
    if (pos != s.size() || *hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    return *date + EncodeTime(*hour, *minute, second);
}

}  // namespace

bool IsDisplayableDate(Date date) {
    return std::isfinite(date) && std::trunc(date) >= kFirstDay && std::trunc(date) <= kLastDay;
}

std::string FormatDateTime(std::string_view pattern, Date date) {
    if (!IsDisplayableDate(date)) return {};
    const DateParts day = DecodeDate(date);
    const TimeParts time = DecodeTime(date);

    std::string out;
    // Only letter fields update it, so in "hh:mm" the mm after the colon still becomes minutes,
    // while "mm" at the start of a pattern stays the month.
    char last_token = 0;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // An unclosed quote copies the rest of the pattern; i then lands past the end and the loop
        // stops.
        if (c == '\'' || c == '"') {
            size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (!IsAsciiLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        char token = Upper(c);
        size_t run = 1;
        while (i + run < pattern.size() && Upper(pattern[i + run]) == token) ++run;
        // Desktop patterns write minutes as "m" right after an hour ("hh:mm").
        if (token == 'M' && last_token == 'H') token = 'N';
        last_token = token;
        switch (token) {
            case 'Y':
                // Up to two letters print the year modulo 100, so 2024 prints "24"; three or more
                // letters print four digits.
                if (run <= 2)
                    AppendNumber(out, day.year % 100, 2);
                else
                    AppendNumber(out, day.year, 4);
                break;
            case 'M':
                AppendNumber(out, day.month, run == 1 ? 1 : 2);
                break;
            case 'D':
                AppendNumber(out, day.day, run == 1 ? 1 : 2);
                break;
            case 'H':
                AppendNumber(out, time.hour, run == 1 ? 1 : 2);
                break;
            case 'N':
                AppendNumber(out, time.minute, run == 1 ? 1 : 2);
                break;
            case 'S':
                AppendNumber(out, time.second, run == 1 ? 1 : 2);
                break;
            case 'Z':
                // Fewer than three letters print the milliseconds unpadded (5 gives "5"); three or
                // more pad them, as in "005".
                AppendNumber(out, time.millisecond, run >= 3 ? 3 : 1);
                break;
            default:
                out.append(pattern.substr(i, run));
                break;
        }
        i += run;
    }
    return out;
}

std::optional<Date> ParseDateText(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    // An eight-character text without '/', once trimmed, takes the compact form; everything else
    // goes to the slashed parser.
    if (s.size() == 8 && s.find('/') == std::string_view::npos) return ParseEightDigits(s);
    return ParseSlashed(s);
}

Date StrToDateZero(std::string_view text) { return ParseDateText(text).value_or(0.0); }

std::string FormatDateKind(int kind, Date date) {
    // 0 is "no date" and prints as empty text. Kind 2 uses a two-digit year, kind 4 a four-digit
    // one, and any other kind adds hours and minutes.
    if (date == 0) return {};
    switch (kind) {
        case 2:
            return FormatDateTime("yy/mm/dd", date);
        case 4:
            return FormatDateTime("yyyy/mm/dd", date);
        default:
            return FormatDateTime("yyyy/mm/dd hh:nn", date);
    }
}

}  // namespace karuneo
