// The Japanese era calendar (和暦) and the date texts built from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/date.h"

namespace karuneo {

struct TGengoRec {
    std::string name;  // 令和
    std::string sign;  // one letter: R
    Date start_date = 0;
    int start_year = 0;  // Gregorian year of start_date
};

// Ordered newest first.
using TGengoArray = std::vector<TGengoRec>;

struct TWarekiRec {
    std::string name;
    std::string sign;
    // Signed, so that a date before the oldest era shows a negative year instead of wrapping.
    int year = 0;
    int month = 0;
    int day = 0;
};

// The era table used when the system database has none: 令和, 平成, 昭和, 大正, 明治.
const TGengoArray& BuiltInGengo();

// What the era texts depend on besides the date: the era table in force and the operator's
// era-display switch.
struct TWarekiContext {
    TGengoArray eras = BuiltInGengo();
    bool era_display = false;
};

// Built-in table, era display off.
const TWarekiContext& DefaultWarekiContext();

// The era-display switch of an operator's Reserve4 value (its bit 10).
bool EraDisplayFromReserve4(int reserve4);

// Era name and sign, era year, month and day of a date. A date <= 0 (or one that cannot be
// decoded) has no era and keeps its Gregorian year; a date before the oldest era is counted
// in the oldest era.
TWarekiRec DateToWareki(Date date, const TGengoArray& eras = BuiltInGengo());
// The date of an era date; 0 when it names no era or the day does not exist. An era that is
// not in the table leaves the year at 1899.
Date WarekiToDate(const TWarekiRec& wareki, const TGengoArray& eras = BuiltInGengo());

// Era kinds for the date texts.
enum EraKind : int { kEraNone = 0, kEraName = 1, kEraSign = 2, kEraSignCompact = 3 };

// "first ～ second", each as "yyyy/mm/dd" or, with era display on, "<era name> yy/mm/dd".
std::string FormatPeriodRange(Date first, Date second,
                              const TWarekiContext& context = DefaultWarekiContext());
// A date as text for a slashed pattern ("yyyy/mm/dd", "yy/m/d", ...), in era or Gregorian years.
std::string FormatDateSlash(std::string_view format, int era_kind, Date date,
                            const TWarekiContext& context = DefaultWarekiContext());
// A date as text for a kanji pattern ("yyyy年mm月dd日", "y年 m月", ...).
std::string FormatDateKanji(std::string_view format, int era_kind, Date date,
                            const TWarekiContext& context = DefaultWarekiContext());

}  // namespace karuneo
