#include "incometax/ippan_body.h"

#include <array>
#include <string>
#include <string_view>

#include "incometax/schedule_rows.h"
#include "incometax/syotokuzei_text.h"

namespace karuneo::incometax {

using exporting::TXmlNode;
using exporting::TXmlSaveDoc;
using statements::TJidaiYachinRec;
using statements::TKojinKessansyoRec;
using statements::TKyuyoChinginRec;
using statements::TRisiWaribikiRec;
using statements::TSenjyusyaKyuyoRec;
using statements::TZeirisiHousyuuRec;

namespace {

// clang-format off
// Row 6 of the wages schedule (all other employees) goes straight under the schedule.
const std::array<TChild<TKyuyoChinginRec>, 5> kKyuryouSonotaChildren = {{
    {"SONOTA_NINBUN",        [](const TKyuyoChinginRec& r) { return r.Simei; }},  // head count as text
    {"SONOTA_JUUJITUKISUU",  [](const TKyuyoChinginRec& r) { return CountText(r.Tukisuu); }},
    {"SONOTA_KYUURYOU",      [](const TKyuyoChinginRec& r) { return AmountText(r.Kyuuyo); }},
    {"SONOTA_SYOUYO",        [](const TKyuyoChinginRec& r) { return AmountText(r.Shouyo); }},
    {"SONOTA_GENSENZEIGAKU", [](const TKyuyoChinginRec& r) { return AmountText(r.Gensen); }},
}};

const std::array<TChild<TKojinKessansyoRec>, 5> kKasidaoreChildren = {{
    {"KOBETU_KURIIREGAKU",       [](const TKojinKessansyoRec& r) { return AmountText(r.Kuriire1); }},
    {"IKKATU_KURIIREGOUKEIGAKU", [](const TKojinKessansyoRec& r) { return AmountText(r.Kuriire2); }},
    // "2" is the 3.3 % rate of industry class 1, "1" the 5.5 % rate of every other class.
    {"IKKATU_KURIIRERITU",       [](const TKojinKessansyoRec& r) { return std::string(r.GyoushuKubun == 1 ? "2" : "1"); }},
    {"IKKATU_KURIIREGENDOGAKU",  [](const TKojinKessansyoRec& r) { return AmountText(r.Kuriire3); }},
    {"IKKATU_KURIIREGAKU",       [](const TKojinKessansyoRec& r) { return AmountText(r.Kuriire4); }},
}};

const std::array<TChild<TKojinKessansyoRec>, 2> kAoiroKoujoChildren = {{
    {"FUDOUSANSYOTOKU",    [](const TKojinKessansyoRec& r) { return AmountText(r.Koujo6); }},
    {"AOIROKOUJO_SENTAKU", [](const TKojinKessansyoRec& r) {
         return std::string(r.KoujoKubun == 0 ? "1" : r.KoujoKubun == 1 ? "2" : "0");
     }},
}};

const std::array<TChild<TJidaiYachinRec>, 8> kTidaiChildren = {{
    {"JUUSYO_SIMEI_JOUDAN",   [](const TJidaiYachinRec& r) { return r.Siharaisaki1; }},
    {"JUUSYO_SIMEI_GEDAN",    [](const TJidaiYachinRec& r) { return r.Siharaisaki2; }},
    {"TINSYAKUBUKKEN_JOUDAN", [](const TJidaiYachinRec& r) { return r.Bukken1; }},
    {"TINSYAKUBUKKEN_GEDAN",  [](const TJidaiYachinRec& r) { return r.Bukken2; }},
    {"KENRIKIN",              [](const TJidaiYachinRec& r) { return AmountText(r.Kenri); }},
    {"KOUSINRYOU",            [](const TJidaiYachinRec& r) { return AmountText(r.Kousin); }},
    {"TINSYAKURYOU",          [](const TJidaiYachinRec& r) { return AmountText(r.Tinryou); }},
    {"HITUYOUKEIHIGAKU",      [](const TJidaiYachinRec& r) { return AmountText(r.Keihi); }},
}};

// clang-format on

constexpr int kKyuyoPersons = 5;
constexpr int kKyuyoSonotaRow = 6;
constexpr int kSenjyuPersons = 5;
constexpr int kPayeeRows = 2;
constexpr int kNoteLines = 5;

}  // namespace

void WriteIppanSchedules(TXmlSaveDoc& doc, TXmlNode parent, const TKojinKessansyoRec& rec) {
    TXmlNode kyuryou = doc.AddGroup(parent, "KYUURYOUTINGIN");
    WriteRows(doc, kyuryou, "KYUURYOU_UTIWAKE", rec.Kyuyo, kKyuyoPersons, kKyuryouChildren);
    WriteChildren(doc, kyuryou, kKyuryouSonotaChildren, rec.Kyuyo[kKyuyoSonotaRow]);

    TXmlNode senjuusya = doc.AddGroup(parent, "SENJUUSYA");
    WriteRows(doc, senjuusya, "SENJUUSYA_UTIWAKE", rec.Senjyu, kSenjyuPersons, kSenjuusyaChildren);

    WriteChildren(doc, doc.AddGroup(parent, "KASIDAOREKURIIRE"), kKasidaoreChildren, rec);
    WriteChildren(doc, doc.AddGroup(parent, "AOIROKOUJO"), kAoiroKoujoChildren, rec);

    WriteRows(doc, doc.AddGroup(parent, "RISIWARIBIKIRYOU"), "RISI_UTIWAKE", rec.Risi, kPayeeRows,
              kRisiChildren);
    WriteRows(doc, doc.AddGroup(parent, "TIDAIYATIN"), "TIDAI_UTIWAKE", rec.Tidai, kPayeeRows,
              kTidaiChildren);
    WriteRows(doc, doc.AddGroup(parent, "ZEIRISIHOUSYUU"), "ZEIRISI_UTIWAKE", rec.Zeirisi, kPayeeRows,
              kZeirisiChildren);

    TXmlNode tokusyu = doc.AddGroup(parent, "TOKUSYUJIJOU");
    for (int i = 1; i <= kNoteLines; ++i)
        doc.AddValue(tokusyu, "TOKUSYUJIJOU" + std::to_string(i), FixedWidthText(rec.Note[i], kNoteWidth));
}

}  // namespace karuneo::incometax
