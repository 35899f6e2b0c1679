/*
 * Turns dates into Japanese era (和暦) or Gregorian date texts, and era dates back into dates.
 * DateToWareki walks the era table newest first to find a date's era, and WarekiToDate reverses
 * this through the era's start year. The slash and kanji formatters choose the era rows or the
 * Gregorian rows by the context's era-display switch. They print the first row whose pattern list
 * holds the requested pattern exactly, and any other pattern falls back to FormatDateTime.
 */
#include "engine/wareki.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "core/date_format.h"

namespace karuneo {

namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

// Every format text below takes its numbers as int; the era rows take the era text first.
std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf consumes the argument list, so the measuring pass works on a copy and the writing
    // pass on the original.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A negative size (an encoding error) or an empty text leaves the result empty.
    if (size > 0) {
        // One extra byte holds the terminating NUL that vsnprintf writes; the second resize drops
        // it again.
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

// Comparison is exact, so a pattern with a trailing blank or a different case matches no row.
bool Matches(std::initializer_list<std::string_view> formats, std::string_view format) {
    for (std::string_view f : formats)
        if (f == format) return true;
    return false;
}

// Date texts with the era display on: patterns and the text each gives, with the era text,
// era year, month and day.
struct EraRow {
    std::initializer_list<std::string_view> formats;
    const char* text;
};

const EraRow kEraSlashRows[] = {
    {{"yyyy/mm/dd", "yy/mm/dd"}, "%s %.2d/%.2d/%.2d"},
    {{"yyyy/mm", "yy/mm"}, "%s %.2d/%.2d"},
    {{"yyyy", "yy"}, "%s %.2d"},
    {{"yyyy/m/d", "yy/m/d", "y/m/d"}, "%s %2d/%2d/%2d"},
    {{"yyyy/m", "yy/m", "y/m"}, "%s %2d/%2d"},
    {{"y"}, "%s %2d"},
    {{"yy2/mm/dd"}, "%s%.2d/%.2d/%.2d"},
};

const EraRow kEraKanjiRows[] = {
    {{"yyyy年mm月dd日", "yy年mm月dd日"}, "%s %.2d年%.2d月%.2d日"},
    {{"yyyy年mm月", "yy年mm月"}, "%s %.2d年%.2d月"},
    {{"yyyy年", "yy年"}, "%s %.2d年"},
    {{"yyyy年m月d日", "yy年m月d日", "y年m月d日"}, "%s %2d年%2d月%2d日"},
    {{"yyyy年m月", "yy年m月", "y年m月"}, "%s %2d年%2d月"},
    {{"y"}, "%s %2d年"},
    {{"yyyy年 m月 d日", "yy年 m月 d日", "y年 m月 d日"}, "%s %2d年 %d月 %d日"},
    {{"yyyy年 m月", "yy年 m月", "y年 m月"}, "%s %2d年 %d月"},
};

// Date texts with the era display off. A row either prints the Gregorian year (in full or as
// its last two digits), month and day with a format text, or formats the date with another
// pattern.
enum class YearForm { kFull, kTwoDigit };

struct GregorianRow {
    std::initializer_list<std::string_view> formats;
    const char* text;  // nullptr: use pattern
    YearForm year;
    const char* pattern;
};

const GregorianRow kGregorianSlashRows[] = {
    {{"yyyy/m/d"}, "%4d/%2d/%2d", YearForm::kFull, nullptr},
    {{"yy/m/d", "y/m/d"}, "%2d/%2d/%2d", YearForm::kTwoDigit, nullptr},
    {{"yyyy/m"}, "%4d/%2d", YearForm::kFull, nullptr},
    // The trailing slash is deliberate: a plain "y/m" goes through the pattern formatter.
    {{"yy/m", "y/m/"}, "%2d/%2d", YearForm::kTwoDigit, nullptr},
    {{"yy2/mm/dd"}, nullptr, YearForm::kFull, "yy/mm/dd"},
};

const GregorianRow kGregorianKanjiRows[] = {
    {{"yyyy年m月d日"}, "%4d年%2d月%2d日", YearForm::kFull, nullptr},
    {{"yy年m月d日", "y年m月d日"}, "%2d年%2d月%2d日", YearForm::kTwoDigit, nullptr},
    {{"yyyy年m月"}, "%4d年%2d月", YearForm::kFull, nullptr},
    {{"yy年m月", "y年m月"}, "%.2d年%2d月", YearForm::kTwoDigit, nullptr},
    {{"yyyy年 m月 d日"}, "%4d年 %d月 %d日", YearForm::kFull, nullptr},
    {{"yyyy年 m月"}, "%4d年 %d月", YearForm::kFull, nullptr},
    {{"yy年 m月 d日", "y年 m月 d日"}, "%.2d年 %d月 %d日", YearForm::kTwoDigit, nullptr},
    {{"yy年 m月", "y年 m月"}, "%.2d年 %d月", YearForm::kTwoDigit, nullptr},
};

// Only single bytes up to 0x20 are stripped from the ends; a full-width space stays.
std::string TrimControlAndBlanks(const std::string& s) {
    size_t first = 0;
    size_t last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
    return s.substr(first, last - first);
}

// Drops ASCII and full-width spaces anywhere in the text, e.g. "R  5/ 4/ 1" becomes "R5/4/1". The
// substr near the end is clamped, so no read goes past the text.
std::string RemoveAllSpaces(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
        } else if (std::string_view(s).substr(i, kFullWidthSpace.size()) == kFullWidthSpace) {
            i += kFullWidthSpace.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

// kEraNone and any unknown kind give an empty era text, so the row's leading blank is left for
// FormatEraDate to trim.
std::string EraText(int era_kind, const TWarekiRec& wareki) {
    switch (era_kind) {
        case kEraName:
            return wareki.name;
        case kEraSign:
        case kEraSignCompact:
            return wareki.sign;
        default:
            return {};
    }
}

template <size_t N>
std::string FormatEraDate(const EraRow (&rows)[N], std::string_view format, int era_kind, Date date,
                          const TWarekiContext& context) {
    const TWarekiRec wareki = DateToWareki(date, context.eras);
    const std::string era = EraText(era_kind, wareki);
    std::string text;
    bool found = false;
    for (const EraRow& row : rows) {
        if (Matches(row.formats, format)) {
            // Every row receives era, year, month and day; a row with fewer specifiers leaves the
            // rest unused.
            text = Printf(row.text, era.c_str(), wareki.year, wareki.month, wareki.day);
            found = true;
            break;
        }
    }
    // A pattern outside the table shows the date as the pattern itself says.
    if (!found) return FormatDateTime(format, date);
    if (era_kind == kEraSignCompact) return RemoveAllSpaces(text);
    // With kEraNone, "%s %2d/%2d/%2d" on year 5, month 4, day 1 prints " 5/ 4/ 1", which trims to
    // "5/ 4/ 1".
    if (era_kind != kEraName && era_kind != kEraSign) return TrimControlAndBlanks(text);
    return text;
}

template <size_t N>
std::string FormatGregorianDate(const GregorianRow (&rows)[N], std::string_view format, Date date) {
    const DateParts parts = DecodeDate(date);
    for (const GregorianRow& row : rows) {
        if (!Matches(row.formats, format)) continue;
        if (row.text == nullptr) return FormatDateTime(row.pattern, date);
        // A two-digit year keeps only the last two digits, e.g. 2024 prints as 24.
        const int year = row.year == YearForm::kFull ? parts.year : parts.year % 100;
        return Printf(row.text, year, parts.month, parts.day);
    }
    return FormatDateTime(format, date);
}

}  // namespace

const TGengoArray& BuiltInGengo() {
    static const TGengoArray table = {
        {"令和", "R", EncodeDateOrZero(2019, 5, 1), 2019},
        {"平成", "H", EncodeDateOrZero(1989, 1, 8), 1989},
        {"昭和", "S", EncodeDateOrZero(1926, 12, 25), 1926},
        {"大正", "T", EncodeDateOrZero(1912, 7, 30), 1912},
        {"明治", "M", EncodeDateOrZero(1868, 9, 8), 1868},
    };
    return table;
}

const TWarekiContext& DefaultWarekiContext() {
    static const TWarekiContext context;
    return context;
}

// Tests the bit with value 512, so 512 gives true and 511 gives false.
bool EraDisplayFromReserve4(int reserve4) { return ((static_cast<unsigned>(reserve4) >> 9) & 1u) != 0; }

TWarekiRec DateToWareki(Date date, const TGengoArray& eras) {
    TWarekiRec result;
    // An undisplayable date is not decoded and leaves month, day and year at zero.
    const DateParts parts = IsDisplayableDate(date) ? DecodeDate(date) : DateParts{};
    result.month = parts.month;
    result.day = parts.day;
    result.year = parts.year;
    if (!(date > 0) || !IsDisplayableDate(date)) return result;
    // Each era's values are written before the start-date test, so a date older than every era
    // stays counted in the last era tried, with a zero or negative year. An empty name ends the
    // walk and keeps the previous era's values.
    for (const TGengoRec& era : eras) {
        if (era.name.empty()) break;
        result.name = era.name;
        result.sign = era.sign;
        // A start year read from the database may be anything; keep the sum inside an int.
        const long long year = static_cast<long long>(parts.year) - era.start_year + 1;
        result.year = static_cast<int>(std::clamp<long long>(year, INT_MIN, INT_MAX));
        // Example: 2019-04-30 is before 令和's start, so the loop goes on to 平成: 2019 - 1989 + 1 =
        // 31, giving 平成31.
        if (date >= era.start_date) break;
    }
    return result;
}

Date WarekiToDate(const TWarekiRec& wareki, const TGengoArray& eras) {
    // With neither name nor sign given there is no era to look up.
    if (wareki.name.empty() && wareki.sign.empty()) return 0;
    long long year = 1899;
    for (const TGengoRec& era : eras) {
        // An empty field of the record names nothing, so it cannot match an empty table field.
        const bool same_name = !wareki.name.empty() && era.name == wareki.name;
        const bool same_sign = !wareki.sign.empty() && era.sign == wareki.sign;
        if (same_name || same_sign) {
            // Example: sign "H", year 31 gives 1989 + 31 - 1 = 2019. The sum is done in long long
            // and range-checked before it is narrowed to int.
            year = static_cast<long long>(era.start_year) + wareki.year - 1;
            break;
        }
    }
    // Years outside 1 to 9999 give 0 instead of an encoded date.
    if (year < 1 || year > 9999) return 0;
    return EncodeDateOrZero(static_cast<int>(year), wareki.month, wareki.day);
}

std::string FormatPeriodRange(Date first, Date second, const TWarekiContext& context) {
    auto one = [&context](Date date) -> std::string {
        // With era display off, an undisplayable date is left to FormatDateTime.
        if (!context.era_display) return FormatDateTime("yyyy/mm/dd", date);
        // With era display on, an undisplayable date gives an empty side, so the range reads with
        // a blank on that side of ～.
        if (!IsDisplayableDate(date)) return {};
        const TWarekiRec w = DateToWareki(date, context.eras);
        return Printf("%s %.2d/%.2d/%.2d", w.name.c_str(), w.year, w.month, w.day);
    };
    return Printf("%s ～ %s", one(first).c_str(), one(second).c_str());
}

std::string FormatDateSlash(std::string_view format, int era_kind, Date date, const TWarekiContext& context) {
    // An undisplayable date gives empty text before any table is chosen.
    if (!IsDisplayableDate(date)) return {};
    if (context.era_display) return FormatEraDate(kEraSlashRows, format, era_kind, date, context);
    return FormatGregorianDate(kGregorianSlashRows, format, date);
}

std::string FormatDateKanji(std::string_view format, int era_kind, Date date, const TWarekiContext& context) {
    if (!IsDisplayableDate(date)) return {};
    if (context.era_display) return FormatEraDate(kEraKanjiRows, format, era_kind, date, context);
    return FormatGregorianDate(kGregorianKanjiRows, format, date);
}

}  // namespace karuneo
