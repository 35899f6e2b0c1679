/*
 * Writes the real-estate income statement body of the income-tax file: one FUDOUSANSYOTOKU group
 * holding the profit-and-loss statement, the balance sheet and, when asked, the breakdown
 * schedules. CopyFudosan must run first: it fills the two amount vectors from the record by table,
 * and WriteFudosan then writes those vectors next to the names taken from the same record. The row
 * tables below pair each element name with the record field that gives its text, in the order the
 * elements are written. KeiyakuText and MensekiText turn a stored contract year and month and a
 * stored area into the file's text.
 */
#include "incometax/fudosan_body.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/calendar.h"
#include "incometax/fudosan_layout.h"
#include "incometax/schedule_rows.h"
#include "incometax/statement_sections.h"
#include "incometax/syotokuzei_text.h"

namespace karuneo::incometax {

using exporting::TXmlNode;
using exporting::TXmlSaveDoc;
using statements::TFudosanKessansyoRec;
using statements::TFudosanSyotokuRec;
using statements::TJidaiYachinRec;
using statements::TRisiWaribikiRec;

namespace {

// The era whose first year is 1989: a stored year y is the Western year 1988 + y.
constexpr int kEraBaseYear = 1988;
// Row counts handed to WriteRows, one per schedule, for salaries, ground rent, interest and
// tax-accountant fees.
constexpr int kKyuyoRows = 2;
constexpr int kTidaiRows = 2;
constexpr int kRisiRows = 3;
constexpr int kZeirisiRows = 2;
// The special-circumstances note is written as TOKUSYUJIJOU1 to TOKUSYUJIJOU25, each line fitted
// by FixedWidthText to a width of 40.
constexpr int kNoteLines = 25;
constexpr int kFudosanNoteWidth = 40;

// clang-format off
const std::array<TChild<TFudosanSyotokuRec>, 16> kFudosanChildren = {{
    {"KASIYA_KASITI",          [](const TFudosanSyotokuRec& r) { return r.Kubun; }},
    {"YOUTO",                  [](const TFudosanSyotokuRec& r) { return r.Youto; }},
    {"SYOZAITI_JOUDAN",        [](const TFudosanSyotokuRec& r) { return r.Shozaiti1; }},
    {"SYOZAITI_GEDAN",         [](const TFudosanSyotokuRec& r) { return r.Shozaiti2; }},
    {"JUUSYO_SIMEI_JOUDAN",    [](const TFudosanSyotokuRec& r) { return r.Tinsyaku1; }},
    {"JUUSYO_SIMEI_GEDAN",     [](const TFudosanSyotokuRec& r) { return r.Tinsyaku2; }},
    {"KEIYAKUKIKAN_FROM",      [](const TFudosanSyotokuRec& r) { return KeiyakuText(r.KaisiNen, r.KaisiTuki); }},
    {"KEIYAKUKIKAN_TO",        [](const TFudosanSyotokuRec& r) { return KeiyakuText(r.SyuuryouNen, r.SyuuryouTuki); }},
    {"KASITUKEMENSEKI",        [](const TFudosanSyotokuRec& r) { return MensekiText(r.Menseki); }},
    {"TINTAIRYOU_TUKIGAKU",    [](const TFudosanSyotokuRec& r) { return AmountText(r.Getugaku); }},
    {"TINTAIRYOU_NENGAKU",     [](const TFudosanSyotokuRec& r) { return AmountText(r.Nengaku); }},
    {"REIKIN",                 [](const TFudosanSyotokuRec& r) { return AmountText(r.Reikin); }},
    {"KENRIKIN",               [](const TFudosanSyotokuRec& r) { return AmountText(r.Kenrikin); }},
    {"KOUSINRYOU",             [](const TFudosanSyotokuRec& r) { return AmountText(r.Kousinryou); }},
    {"MEIGISYOKANRYOU_SONOTA", [](const TFudosanSyotokuRec& r) { return AmountText(r.Meigiryou); }},
    {"HOSYOUKIN_SIKIKIN",      [](const TFudosanSyotokuRec& r) { return AmountText(r.Sikikin); }},
}};

// The landlord and the property each have four element lines; the record holds two of each.
const std::array<TChild<TJidaiYachinRec>, 12> kFudosanTidaiChildren = {{
    {"JUUSYO_SIMEI_1",   [](const TJidaiYachinRec& r) { return r.Siharaisaki1; }},
    {"JUUSYO_SIMEI_2",   [](const TJidaiYachinRec& r) { return r.Siharaisaki2; }},
    {"JUUSYO_SIMEI_3",   [](const TJidaiYachinRec&) { return std::string(); }},
    {"JUUSYO_SIMEI_4",   [](const TJidaiYachinRec&) { return std::string(); }},
    {"TINSYAKUBUKKEN_1", [](const TJidaiYachinRec& r) { return r.Bukken1; }},
    {"TINSYAKUBUKKEN_2", [](const TJidaiYachinRec& r) { return r.Bukken2; }},
    {"TINSYAKUBUKKEN_3", [](const TJidaiYachinRec&) { return std::string(); }},
    {"TINSYAKUBUKKEN_4", [](const TJidaiYachinRec&) { return std::string(); }},
    {"KENRIKIN",         [](const TJidaiYachinRec& r) { return AmountText(r.Kenri); }},
    {"KOUSINRYOU",       [](const TJidaiYachinRec& r) { return AmountText(r.Kousin); }},
    {"TINSYAKURYOU",     [](const TJidaiYachinRec& r) { return AmountText(r.Tinryou); }},
    {"HITUYOUKEIHIGAKU", [](const TJidaiYachinRec& r) { return AmountText(r.Keihi); }},
}};

// Each borrowing row has five children; the year-end balance KimatuZan is written as
// KARIIREKIN_KINGAKU.
const std::array<TChild<TRisiWaribikiRec>, 5> kKariireChildren = {{
    {"JUUSYO_SIMEI_JOUDAN", [](const TRisiWaribikiRec& r) { return r.Siharaisaki1; }},
    {"JUUSYO_SIMEI_GEDAN",  [](const TRisiWaribikiRec& r) { return r.Siharaisaki2; }},
    {"KARIIREKIN_KINGAKU",  [](const TRisiWaribikiRec& r) { return AmountText(r.KimatuZan); }},
    {"KARIIREKINRISI",      [](const TRisiWaribikiRec& r) { return AmountText(r.Risi); }},
    {"HITUYOUKEIHIGAKU",    [](const TRisiWaribikiRec& r) { return AmountText(r.Keihi); }},
}};
// clang-format on

void WriteFudosanRows(TXmlSaveDoc& doc, TXmlNode parent, const statements::TFudosanSyotokuRecArray& list) {
    // Exactly kFudosanUtiwakeRows rows are written, numbered from 1 in COUNT, whatever the list
    // holds: records past that count are dropped. With a one-record list, COUNT=1 carries it and
    // every later row holds only empty elements.
    for (int k = 1; k <= kFudosanUtiwakeRows; ++k) {
        TXmlNode row = doc.AddGroup(parent, "FUDOUSAN_UTIWAKE", "COUNT", std::to_string(k));
        // k counts from 1 for COUNT, so the record for row k is at index k - 1.
        if (static_cast<std::size_t>(k) <= list.size()) {
            WriteChildren(doc, row, kFudosanChildren, list[static_cast<std::size_t>(k - 1)]);
        } else {
            // An empty text gives each of the 16 elements no content, so the row keeps the same
            // shape as a filled one.
            for (const auto& c : kFudosanChildren) doc.AddValue(row, c.element, "");
        }
    }
}

// The schedule groups follow one another in the body in the order of these calls.
void WriteSchedules(TXmlSaveDoc& doc, TXmlNode body, const TFudosanKessansyoRec& rec,
                    const statements::TFudosanSyotokuRecArray& list) {
    WriteFudosanRows(doc, doc.AddGroup(body, "FUDOUSANSYUUNYUU"), list);
    WriteRows(doc, doc.AddGroup(body, "KYUURYOUTINGIN"), "KYUURYOU_UTIWAKE", rec.Kyuyo, kKyuyoRows,
              kKyuyoChildren);
    // The one family employee: the row's children directly under the schedule.
    WriteChildren(doc, doc.AddGroup(body, "SENJUUSYA"), kSenjyusyaChildren, rec.Senjyu[1]);
    WriteRows(doc, doc.AddGroup(body, "TIDAIYATIN"), "TIDAI_UTIWAKE", rec.Tidai, kTidaiRows,
              kFudosanTidaiChildren);
    WriteRows(doc, doc.AddGroup(body, "KARIIREKINRISI"), "KARIIRE_UTIWAKE", rec.Risi, kRisiRows,
              kKariireChildren);
    WriteRows(doc, doc.AddGroup(body, "ZEIRISIHOUSYUU"), "ZEIRISI_UTIWAKE", rec.Zeirisi, kZeirisiRows,
              kZeirisiChildren);
    TXmlNode tokusyu = doc.AddGroup(body, "TOKUSYUJIJOU");
    // The note lines are read from index 1 up to 25 of rec.Note.
    for (int i = 1; i <= kNoteLines; ++i)
        doc.AddValue(tokusyu, "TOKUSYUJIJOU" + std::to_string(i),
                     FixedWidthText(rec.Note[i], kFudosanNoteWidth));
}

}  // namespace

// Returns empty when either the year or the month is 0. The year and month are printed as
// two-digit year, month and day 1, then read with the era base. For example nen 5 and tuki 4 give
// "050401", the Western year 1993 (1988 + 5), and so "199304".
std::string KeiyakuText(int nen, int tuki) {
    if (nen == 0 || tuki == 0) return {};
    char yymmdd[48];
    std::snprintf(yymmdd, sizeof yymmdd, "%.2d%.2d%.2d", nen, tuki, 1);
    const Date date = DateFromYYMMDD(yymmdd, kEraBaseYear);
    // A stored year and month that form no date (a month outside 1-12, a year of three digits)
    // give no contract month at all rather than a made-up one.
    if (date == 0) return {};
    // Only the year and month go out, as six digits with no day.
    const DateParts d = DecodeDate(date);
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d", d.year, d.month);
    return out;
}

// Example: a stored 2.005 gives 201 hundredths and so "2.01", padded to the right-aligned width of
// six as "  2.01". A stored -0.004 rounds to 0 hundredths and becomes "  0.00" without a minus. A
// longer text such as "1234.56" is not cut.
std::string MensekiText(Amount menseki) {
    // Hundredths from the exact amount, halves away from zero as every amount of the file: a
    // binary double would turn 2.005 into 2.00. A value that rounds to zero has no sign.
    constexpr std::int64_t kPerHundredth = Amount::kScale / 100;
    const std::int64_t raw = menseki.raw();
    // The magnitude is taken in unsigned arithmetic, so even the most negative raw value has no
    // signed overflow when it is negated.
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    // Adding half a hundredth before the integer division rounds the magnitude half up, which is
    // away from zero once the sign is put back.
    const std::uint64_t hundredths = (magnitude + kPerHundredth / 2) / kPerHundredth;
    const bool negative = raw < 0 && hundredths != 0;
    char out[64];
    std::snprintf(out, sizeof out, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(hundredths / 100),
                  static_cast<unsigned long long>(hundredths % 100));
    char padded[64];
    std::snprintf(padded, sizeof padded, "%6s", out);
    return padded;
}

// Both vectors are overwritten, not added to: soneki is reset to zeros of the table's size before
// the copy.
void CopyFudosan(const TFudosanKessansyoRec& rec, std::vector<Amount>& soneki,
                 std::vector<Amount>& taisyaku) {
    soneki.assign(kFudosanSonekiAmounts.size(), Amount());
    // The copy table is built once, on the first call, and reused by every later call.
    static const std::vector<int> copy = CopyTable(kFudosanSonekiAmounts, kFudosanSonekiCopyRows);
    CopyByTable(copy, rec.Soneki, soneki);
    CopyTaisyaku(rec, FudosanTaisyakuAmounts(), taisyaku);
}

// The vectors must come from CopyFudosan for the same record, since their positions follow the
// amount tables written here.
void WriteFudosan(TXmlSaveDoc& doc, TXmlNode data, const TFudosanKessansyoRec& rec,
                  const statements::TFudosanSyotokuRecArray& fudosanList, const std::vector<Amount>& soneki,
                  const std::vector<Amount>& taisyaku, bool utiwake) {
    TXmlNode body = doc.AddGroup(data, "FUDOUSANSYOTOKU");

    TXmlNode sonekiNode = doc.AddGroup(body, "SONEKIKEISANSYO");
    WriteAmounts(doc, sonekiNode, kFudosanSonekiAmounts, soneki);
    WriteNames(doc, sonekiNode, kFudosanSonekiNames, rec.Soneki);
    // Only the two known choices are written; the element is left out for any other.
    if (rec.KoujoKubun == 0 || rec.KoujoKubun == 1)
        doc.AddValue(sonekiNode, "AOIROKOUJO_SENTAKU", rec.KoujoKubun == 0 ? "1" : "2");
    doc.AddValue(sonekiNode, "FUSAIRISIGAKU", AmountText(rec.Fusairisi));

    TXmlNode taisyakuNode = doc.AddGroup(body, "TAISYAKUTAISYOUHYO");
    WriteAmounts(doc, taisyakuNode, FudosanTaisyakuAmounts(), taisyaku);
    WriteTaisyakuNames(doc, taisyakuNode, kFudosanTaisyakuNames, rec);

    // When utiwake is false the body ends after the balance sheet and fudosanList is not read.
    if (utiwake) WriteSchedules(doc, body, rec, fudosanList);
}

}  // namespace karuneo::incometax
