#include "incometax/schedule_rows.h"

#include <string>
#include <string_view>

#include "incometax/syotokuzei_text.h"

namespace karuneo::incometax {

using statements::TKyuyoChinginRec;
using statements::TRisiWaribikiRec;
using statements::TSenjyusyaKyuyoRec;
using statements::TZeirisiHousyuuRec;

// clang-format off
const std::array<TChild<TKyuyoChinginRec>, 6> kKyuyoChildren = {{
    {"SIMEI",         [](const TKyuyoChinginRec& r) { return r.Simei; }},
    {"NENREI",        [](const TKyuyoChinginRec& r) { return CountText(r.Nenrei); }},
    {"JUUJITUKISUU",  [](const TKyuyoChinginRec& r) { return CountText(r.Tukisuu); }},
    {"KYUURYOU",      [](const TKyuyoChinginRec& r) { return AmountText(r.Kyuuyo); }},
    {"SYOUYO",        [](const TKyuyoChinginRec& r) { return AmountText(r.Shouyo); }},
    {"GENSENZEIGAKU", [](const TKyuyoChinginRec& r) { return AmountText(r.Gensen); }},
}};

const std::array<TChild<TSenjyusyaKyuyoRec>, 7> kSenjyusyaChildren = {{
    {"SIMEI",         [](const TSenjyusyaKyuyoRec& r) { return r.Simei; }},
    {"ZOKUGARA",      [](const TSenjyusyaKyuyoRec& r) { return r.Tuzukigara; }},
    {"NENREI",        [](const TSenjyusyaKyuyoRec& r) { return CountText(r.Nenrei); }},
    {"JUUJITUKISUU",  [](const TSenjyusyaKyuyoRec& r) { return CountText(r.Tukisuu); }},
    {"KYUURYOU",      [](const TSenjyusyaKyuyoRec& r) { return AmountText(r.Kyuuyo); }},
    {"SYOUYO",        [](const TSenjyusyaKyuyoRec& r) { return AmountText(r.Shouyo); }},
    {"GENSENZEIGAKU", [](const TSenjyusyaKyuyoRec& r) { return AmountText(r.Gensen); }},
}};

const std::array<TChild<TRisiWaribikiRec>, 5> kRisiChildren = {{
    {"JUUSYO_SIMEI_JOUDAN", [](const TRisiWaribikiRec& r) { return r.Siharaisaki1; }},
    {"JUUSYO_SIMEI_GEDAN",  [](const TRisiWaribikiRec& r) { return r.Siharaisaki2; }},
    {"KARIIREKIN_KINGAKU",  [](const TRisiWaribikiRec& r) { return AmountText(r.KimatuZan); }},
    {"RISIWARIBIKIRYOU",    [](const TRisiWaribikiRec& r) { return AmountText(r.Risi); }},
    {"HITUYOUKEIHIGAKU",    [](const TRisiWaribikiRec& r) { return AmountText(r.Keihi); }},
}};

const std::array<TChild<TZeirisiHousyuuRec>, 5> kZeirisiChildren = {{
    {"JUUSYO_SIMEI_JOUDAN", [](const TZeirisiHousyuuRec& r) { return r.Siharaisaki1; }},
    {"JUUSYO_SIMEI_GEDAN",  [](const TZeirisiHousyuuRec& r) { return r.Siharaisaki2; }},
    {"HOUSYUU_KINGAKU",     [](const TZeirisiHousyuuRec& r) { return AmountText(r.Houshu); }},
    {"HITUYOUKEIHIGAKU",    [](const TZeirisiHousyuuRec& r) { return AmountText(r.Keihi); }},
    {"GENSENZEIGAKU",       [](const TZeirisiHousyuuRec& r) { return AmountText(r.Gensen); }},
}};
// clang-format on

namespace {

struct TRowTable {
    std::string_view element;
    std::string_view table;
    std::string_view key;  // the column the row number is; empty for rows in read order
};

// clang-format off
constexpr TRowTable kRowTables[] = {
    {"KYUURYOU_UTIWAKE",      "AO_KYUUYO",          "NUMBER"},
    {"SENJUUSYA_UTIWAKE",     "AO_KYUUYO",          "NUMBER"},
    {"RISI_UTIWAKE",          "AO_RISI",            "REC"},
    {"KARIIRE_UTIWAKE",       "AO_RISI",            "REC"},
    {"TIDAI_UTIWAKE",         "AO_TIDAI",           "REC"},
    {"ZEIRISI_UTIWAKE",       "AO_HOUSHU",          "REC"},
    {"YATOININHI_UTIWAKE",    "AO_YATOININHI",      "REC"},
    {"TINSYAKURYOU_UTIWAKE",  "AO_TIDAI_CHINSHAKU", "REC"},
    {"TAHATA_UTIWAKE",        "AO_SYUNYU",          ""},
    {"KAJU_UTIWAKE",          "AO_SYUNYU",          ""},
    {"TOKUSYUSISETU_UTIWAKE", "AO_SYUNYU",          ""},
    {"TIKUSANBUTU_UTIWAKE",   "AO_SYUNYU",          ""},
    {"ZATU_UTIWAKE",          "AO_SYUNYU_ZASHUU",   ""},
};
// clang-format on

}  // namespace

std::string RowSource(std::string_view rowElement, int count) {
    for (const TRowTable& t : kRowTables) {
        if (t.element != rowElement) continue;
        std::string source(t.table);
        if (!t.key.empty()) source += " " + std::string(t.key) + "=" + std::to_string(count);
        return source;
    }
    return {};
}

}  // namespace karuneo::incometax
