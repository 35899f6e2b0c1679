#include "incometax/nougyou_body.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/date.h"
#include "engine/wareki.h"
#include "incometax/nougyou_layout.h"
#include "incometax/schedule_rows.h"
#include "incometax/statement_sections.h"
#include "incometax/syotokuzei_text.h"

namespace karuneo::incometax {

using exporting::TXmlNode;
using exporting::TXmlSaveDoc;
using statements::TJidaiChinsyakuRec;
using statements::TKajyuGyubaIkuseiRec;
using statements::TNougyouKessansyoRec;
using statements::TNousanIgaiTanaorosiRec;
using statements::TSyunyuKingakuRec;
using statements::TSyunyuKingakuZassyuRec;
using statements::TYatoininhiRec;

namespace {

constexpr int kNoteLines = 10;
constexpr int kNoteWidth56 = 56;

// clang-format off
const std::array<TChild<TSyunyuKingakuRec>, 10> kSyunyuChildren = {{
    {"KUBUN_JOUDAN",    [](const TSyunyuKingakuRec& r) { return r.Kubun1; }},
    {"KUBUN_GEDAN",     [](const TSyunyuKingakuRec& r) { return r.Kubun2; }},
    {"SAKUDUKEMENSEKI", [](const TSyunyuKingakuRec& r) { return AmountText(r.Menseki); }},
    {"SYUUKAKURYOU",    [](const TSyunyuKingakuRec& r) { return AmountText(r.Syuukakuryo); }},
    {"KISYU_SUURYOU",   [](const TSyunyuKingakuRec& r) { return AmountText(r.KishuSuryo); }},
    {"KISYU_KINGAKU",   [](const TSyunyuKingakuRec& r) { return AmountText(r.KishuKingaku); }},
    {"HANBAIKINGAKU",   [](const TSyunyuKingakuRec& r) { return AmountText(r.Hanbaigaku); }},
    {"KAJISYOUHI",      [](const TSyunyuKingakuRec& r) { return AmountText(r.Kajisyohigaku); }},
    {"KIMATU_SUURYOU",  [](const TSyunyuKingakuRec& r) { return AmountText(r.KimatuSuryo); }},
    {"KIMATU_KINGAKU",  [](const TSyunyuKingakuRec& r) { return AmountText(r.KimatuKingaku); }},
}};

// Livestock carries no stock columns.
const std::array<TChild<TSyunyuKingakuRec>, 6> kTikusanChildren = {{
    {"KUBUN_JOUDAN",    [](const TSyunyuKingakuRec& r) { return r.Kubun1; }},
    {"KUBUN_GEDAN",     [](const TSyunyuKingakuRec& r) { return r.Kubun2; }},
    {"SAKUDUKEMENSEKI", [](const TSyunyuKingakuRec& r) { return AmountText(r.Menseki); }},
    {"SYUUKAKURYOU",    [](const TSyunyuKingakuRec& r) { return AmountText(r.Syuukakuryo); }},
    {"HANBAIKINGAKU",   [](const TSyunyuKingakuRec& r) { return AmountText(r.Hanbaigaku); }},
    {"KAJISYOUHI",      [](const TSyunyuKingakuRec& r) { return AmountText(r.Kajisyohigaku); }},
}};

const std::array<TChild<TSyunyuKingakuZassyuRec>, 2> kZatuChildren = {{
    {"KUBUN",   [](const TSyunyuKingakuZassyuRec& r) { return r.Kubun; }},
    {"KINGAKU", [](const TSyunyuKingakuZassyuRec& r) { return AmountText(r.Kingaku); }},
}};

const std::array<TChild<TNousanIgaiTanaorosiRec>, 7> kIgaiChildren = {{
    {"KUBUN",          [](const TNousanIgaiTanaorosiRec& r) { return r.Kubun; }},
    {"KISYU_SUURYOU",  [](const TNousanIgaiTanaorosiRec& r) { return AmountText(r.KishuSuryo); }},
    {"KISYU_TANNI",    [](const TNousanIgaiTanaorosiRec& r) { return r.KishuTani; }},
    {"KISYU_KINGAKU",  [](const TNousanIgaiTanaorosiRec& r) { return AmountText(r.KishuKingaku); }},
    {"KIMATU_SUURYOU", [](const TNousanIgaiTanaorosiRec& r) { return AmountText(r.KimatuSuryo); }},
    {"KIMATU_TANNI",   [](const TNousanIgaiTanaorosiRec& r) { return r.KimatuTani; }},
    {"KIMATU_KINGAKU", [](const TNousanIgaiTanaorosiRec& r) { return AmountText(r.KimatuKingaku); }},
}};

const std::array<TChild<TYatoininhiRec>, 6> kYatoininChildren = {{
    {"SIMEI_JUUSYO_JOUDAN", [](const TYatoininhiRec& r) { return r.SimeiJusho; }},
    {"SIMEI_JUUSYO_GEDAN",  [](const TYatoininhiRec&) { return std::string(); }},  // one field holds both
    {"NISSUU",              [](const TYatoininhiRec& r) { return CountText(r.Nissuu); }},
    {"GENKIN",              [](const TYatoininhiRec& r) { return AmountText(r.Genkin); }},
    {"GENBUTU",             [](const TYatoininhiRec& r) { return AmountText(r.Genbutu); }},
    {"GENSENZEIGAKU",       [](const TYatoininhiRec& r) { return AmountText(r.Gensen); }},
}};

// Row 4 (all other workers) goes straight under the schedule.
const std::array<TChild<TYatoininhiRec>, 5> kYatoininSonotaChildren = {{
    {"SONOTA_NINBUN",        [](const TYatoininhiRec& r) { return r.SimeiJusho; }},  // head count as text
    {"SONOTA_NISSUU",        [](const TYatoininhiRec& r) { return CountText(r.Nissuu); }},
    {"SONOTA_GENKIN",        [](const TYatoininhiRec& r) { return AmountText(r.Genkin); }},
    {"SONOTA_GENBUTU",       [](const TYatoininhiRec& r) { return AmountText(r.Genbutu); }},
    {"SONOTA_GENSENZEIGAKU", [](const TYatoininhiRec& r) { return AmountText(r.Gensen); }},
}};

const std::array<TChild<TJidaiChinsyakuRec>, 5> kTinsyakuChildren = {{
    {"JUUSYO_SIMEI_JOUDAN",   [](const TJidaiChinsyakuRec& r) { return r.Jusho1; }},
    {"JUUSYO_SIMEI_GEDAN",    [](const TJidaiChinsyakuRec& r) { return r.Jusho2; }},
    {"KOSAKURYOU_TINKOURYOU", [](const TJidaiChinsyakuRec& r) { return r.Kosakuryo; }},
    {"MENSEKISUURYOU",        [](const TJidaiChinsyakuRec& r) { return AmountText(r.Menseki); }},
    {"SIHARAIGAKU",           [](const TJidaiChinsyakuRec& r) { return AmountText(r.Siharaigaku); }},
}};
// clang-format on

// The byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Up to `count` characters of `s` from character `from` on.
std::string_view Characters(std::string_view s, std::size_t from, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < from && i < s.size(); ++k) i += CharLength(s, i);
    std::size_t j = i;
    for (std::size_t k = 0; k < count && j < s.size(); ++k) j += CharLength(s, j);
    return s.substr(i, j - i);
}

// A whole number written in decimal digits only; false for anything else.
bool ParseNumber(std::string_view text, int& value) {
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

void WriteSyunyu(TXmlSaveDoc& doc, TXmlNode parent, const TNougyouKessansyoRec& rec) {
    TXmlNode s = doc.AddGroup(parent, "SYUUNYUUKINGAKU");
    WriteRows(doc, s, "TAHATA_UTIWAKE", rec.Tahata, 6, kSyunyuChildren);
    WriteRows(doc, s, "KAJU_UTIWAKE", rec.Kajyu, 3, kSyunyuChildren);
    WriteRows(doc, s, "TOKUSYUSISETU_UTIWAKE", rec.Tokusyu, 3, kSyunyuChildren);
    WriteRows(doc, s, "TIKUSANBUTU_UTIWAKE", rec.Tikusan, 3, kTikusanChildren);
    WriteRows(doc, s, "ZATU_UTIWAKE", rec.Zassyu, 3, kZatuChildren);
}

void WriteIgai(TXmlSaveDoc& doc, TXmlNode parent, const TNougyouKessansyoRec& rec) {
    TXmlNode s = doc.AddGroup(parent, "NOUSANBUTUIGAITANAOROSI");
    WriteRows(doc, s, "MISYUUKAKU_UTIWAKE", rec.Misyukaku, 5, kIgaiChildren);
    WriteRows(doc, s, "HANBAIDOUBUTU_UTIWAKE", rec.Hanbai, 5, kIgaiChildren);
    WriteRows(doc, s, "SYUBYOU_UTIWAKE", rec.Syubyou, 8, kIgaiChildren);
    WriteRows(doc, s, "SONOTA_UTIWAKE", rec.Sonota, 3, kIgaiChildren);
}

void WriteKajyugyuba(TXmlSaveDoc& doc, TXmlNode parent, const TNougyouKessansyoRec& rec, Date kishu,
                     const TGengoArray& eras) {
    TXmlNode s = doc.AddGroup(parent, "KAJUGYUUBAHIYOU");
    for (int i = 1; i <= 2; ++i) {
        const TKajyuGyubaIkuseiRec& r = rec.Kajyugyuba[i];
        TXmlNode row = doc.AddGroup(s, "KAJUGYUUBA_UTIWAKE", "COUNT", std::to_string(i));
        doc.AddValue(row, "MEISYOU_JOUDAN", r.Meishou1);
        doc.AddValue(row, "MEISYOU_GEDAN", r.Meishou2);
        doc.AddValue(row, "SYUTOKU_NENGAPPI", SyutokuDateText(r, kishu, eras));
        doc.AddValue(row, "KURIKOSIGAKU", AmountText(r.Kurikosigaku));
        doc.AddValue(row, "SYUBYOUHI_TANETUKERYOU", AmountText(r.Syubyouhi));
        doc.AddValue(row, "HIRYOU_TOUKAHIYOU", AmountText(r.Hiryouhi));
        doc.AddValue(row, "SYUUNYUU", AmountText(r.Syunyugaku));
        doc.AddValue(row, "SYUTOKUKAGAKU", AmountText(r.Syutokugaku));
    }
    for (int i = 1; i <= 4; ++i) doc.AddValue(s, "KEISANHOUHOU" + std::to_string(i), rec.KeisanHouhou[i]);
}

void WriteSchedules(TXmlSaveDoc& doc, TXmlNode body, const TNougyouKessansyoRec& rec, Date kishu,
                    const TGengoArray& eras) {
    WriteSyunyu(doc, body, rec);
    WriteIgai(doc, body, rec);

    TXmlNode yatoinin = doc.AddGroup(body, "YATOININHI");
    WriteRows(doc, yatoinin, "YATOININHI_UTIWAKE", rec.Yatoinin, 3, kYatoininChildren);
    WriteChildren(doc, yatoinin, kYatoininSonotaChildren, rec.Yatoinin[4]);

    WriteRows(doc, doc.AddGroup(body, "SENJUUSYA"), "SENJUUSYA_UTIWAKE", rec.Senjyu, 4, kSenjyusyaChildren);
    WriteKajyugyuba(doc, body, rec, kishu, eras);
    WriteRows(doc, doc.AddGroup(body, "TINSYAKURYOU"), "TINSYAKURYOU_UTIWAKE", rec.Tinsyaku, 2,
              kTinsyakuChildren);
    WriteRows(doc, doc.AddGroup(body, "RISIWARIBIKIRYOU"), "RISI_UTIWAKE", rec.Risi, 2, kRisiChildren);
    WriteRows(doc, doc.AddGroup(body, "ZEIRISIHOUSYUU"), "ZEIRISI_UTIWAKE", rec.Zeirisi, 2, kZeirisiChildren);

    TXmlNode kasidaore = doc.AddGroup(body, "KASIDAOREKURIIRE");
    doc.AddValue(kasidaore, "KOBETU_KURIIREGAKU", AmountText(rec.Kuriire1));
    doc.AddValue(kasidaore, "IKKATU_KURIIREGOUKEIGAKU", AmountText(rec.Kuriire2));
    doc.AddValue(kasidaore, "IKKATU_KURIIREGAKU", AmountText(rec.Kuriire4));

    TXmlNode koujo = doc.AddGroup(body, "AOIROKOUJO");
    doc.AddValue(koujo, "FUDOUSANSYOTOKU", AmountText(rec.Koujo6));
    if (rec.KoujoKubun == 0 || rec.KoujoKubun == 1)
        doc.AddValue(koujo, "AOIROKOUJO_SENTAKU", rec.KoujoKubun == 0 ? "1" : "2");

    TXmlNode tokusyu = doc.AddGroup(body, "TOKUSYUJIJOU");
    for (int i = 1; i <= kNoteLines; ++i)
        doc.AddValue(tokusyu, "TOKUSYUJIJOU" + std::to_string(i), FixedWidthText(rec.Note[i], kNoteWidth56));
}

}  // namespace

std::string SyutokuDateText(const TKajyuGyubaIkuseiRec& row, Date kishu, const TGengoArray& eras) {
    if (row.SyutokuNen.empty() || row.SyutokuTuki.empty() || row.SyutokuHi.empty()) return {};
    TWarekiRec w = DateToWareki(kishu, eras);
    int year = 0, month = 0, day = 0;
    if (!ParseNumber(Characters(row.SyutokuNen, 1, 2), year) || !ParseNumber(row.SyutokuTuki, month) ||
        !ParseNumber(row.SyutokuHi, day))
        return {};
    // The stored sign alone names the era: an acquisition from an earlier era than the fiscal
    // year's would otherwise be read in the fiscal year's era.
    w.sign = std::string(Characters(row.SyutokuNen, 0, 1));
    w.name.clear();
    bool known = false;
    for (const TGengoRec& era : eras) known = known || era.sign == w.sign;
    if (!known) return {};
    w.year = year;
    w.month = month;
    w.day = day;
    const Date date = WarekiToDate(w, eras);
    if (date <= 0) return {};
    const DateParts p = DecodeDate(date);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.year, p.month, p.day);
    return buf;
}

void CopyNougyou(const TNougyouKessansyoRec& rec, std::vector<Amount>& soneki,
                 std::vector<Amount>& taisyaku) {
    soneki.assign(kNougyouSonekiAmounts.size(), Amount());
    static const std::vector<int> copy = CopyTable(kNougyouSonekiAmounts, kNougyouSonekiCopyRows);
    CopyByTable(copy, rec.Soneki, soneki);
    CopyTaisyaku(rec, NougyouTaisyakuAmounts(), taisyaku);
}

void WriteNougyou(TXmlSaveDoc& doc, TXmlNode data, const TNougyouKessansyoRec& rec,
                  const std::vector<Amount>& soneki, const std::vector<Amount>& taisyaku, bool utiwake,
                  Date kishu, const TGengoArray& eras) {
    TXmlNode body = doc.AddGroup(data, "NOUGYOUSYOTOKU");

    TXmlNode s = doc.AddGroup(body, "SONEKIKEISANSYO");
    WriteAmounts(doc, s, kNougyouSonekiAmounts, soneki);
    WriteNames(doc, s, kNougyouSonekiNames, rec.Soneki);
    doc.AddValue(s, "NIKUYOUGYUU_TOKUREI", AmountText(rec.NikuyouGyuu));

    TXmlNode t = doc.AddGroup(body, "TAISYAKUTAISYOUHYO");
    WriteAmounts(doc, t, NougyouTaisyakuAmounts(), taisyaku);
    WriteTaisyakuNames(doc, t, kNougyouTaisyakuNames, rec);

    if (utiwake) WriteSchedules(doc, body, rec, kishu, eras);

    TXmlNode other = doc.AddGroup(body, "OTHER");
    doc.AddValue(other, "NOUENMEI", rec.AoYago);
}

}  // namespace karuneo::incometax
