#include "incometax/ippan_body.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "incometax/ippan_layout.h"
#include "incometax/schedule_rows.h"
#include "incometax/statement_sections.h"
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
const std::array<TChild<TKyuyoChinginRec>, 5> kKyuyoSonotaChildren = {{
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

// Rows of the copy tables: the lines before the final ones, which are never written.
constexpr int kSonekiCopyRows = 44;
constexpr int kSeizoCopyRows = 25;

// The eight schedules, in their order, as children of `parent` (the income-kind element).
// Nothing is skipped for being empty: every row element is written with every child.
void WriteSchedules(TXmlSaveDoc& doc, TXmlNode parent, const TKojinKessansyoRec& rec) {
    TXmlNode kyuyo = doc.AddGroup(parent, "KYUURYOUTINGIN");
    WriteRows(doc, kyuyo, "KYUURYOU_UTIWAKE", rec.Kyuyo, kKyuyoPersons, kKyuyoChildren);
    WriteChildren(doc, kyuyo, kKyuyoSonotaChildren, rec.Kyuyo[kKyuyoSonotaRow]);

    TXmlNode senjyusya = doc.AddGroup(parent, "SENJUUSYA");
    WriteRows(doc, senjyusya, "SENJUUSYA_UTIWAKE", rec.Senjyu, kSenjyuPersons, kSenjyusyaChildren);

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

}  // namespace

void CopyIppan(const TKojinKessansyoRec& rec, std::vector<Amount>& soneki, std::vector<Amount>& tukibetu,
               std::vector<Amount>& taisyaku, std::vector<Amount>& seizo) {
    soneki.assign(kSonekiAmounts.size(), Amount());
    tukibetu.assign(kTukibetuAmounts.size(), Amount());
    seizo.assign(kSeizoAmounts.size(), Amount());

    static const std::vector<int> sonekiCopy = CopyTable(kSonekiAmounts, kSonekiCopyRows);
    static const std::vector<int> seizoCopy = CopyTable(kSeizoAmounts, kSeizoCopyRows);
    CopyByTable(sonekiCopy, rec.Soneki, soneki);
    CopyByTable(seizoCopy, rec.Seizo, seizo);

    for (std::size_t i = 0; i < kTukibetuAmounts.size(); ++i) {
        const auto& e = kTukibetuAmounts[i];
        const auto& row = rec.Tukibetu[e.row];
        tukibetu[i] = e.side == TTukiSide::Uriage ? row.Uriage : row.Siire;
    }
    CopyTaisyaku(rec, TaisyakuAmounts(), taisyaku);
}

void WriteIppan(TXmlSaveDoc& doc, TXmlNode data, std::string_view bodyElement, const TKojinKessansyoRec& rec,
                const std::vector<Amount>& soneki, const std::vector<Amount>& tukibetu,
                const std::vector<Amount>& taisyaku, const std::vector<Amount>& seizo, bool utiwake) {
    TXmlNode body = doc.AddGroup(data, bodyElement);

    TXmlNode sonekiNode = doc.AddGroup(body, "SONEKIKEISANSYO");
    WriteAmounts(doc, sonekiNode, kSonekiAmounts, soneki);
    WriteNames(doc, sonekiNode, kSonekiNames, rec.Soneki);

    WriteAmounts(doc, doc.AddGroup(body, "TUKIBETUURIAGESHIIRE"), kTukibetuAmounts, tukibetu);

    TXmlNode taisyakuNode = doc.AddGroup(body, "TAISYAKUTAISYOUHYO");
    WriteAmounts(doc, taisyakuNode, TaisyakuAmounts(), taisyaku);
    WriteTaisyakuNames(doc, taisyakuNode, kTaisyakuNames, rec);

    TXmlNode seizoNode = doc.AddGroup(body, "SEIZOUGENKA");
    WriteAmounts(doc, seizoNode, kSeizoAmounts, seizo);
    WriteNames(doc, seizoNode, kSeizoNames, rec.Seizo);

    if (utiwake) WriteSchedules(doc, body, rec);

    TXmlNode other = doc.AddGroup(body, "OTHER");
    doc.AddValue(other, "KANYUUDANTAIMEI", rec.AoKanyu);
}

}  // namespace karuneo::incometax
