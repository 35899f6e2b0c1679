// The real-estate body of the income-tax document from hand-filled records: element order and
// counts, the copy of the lines, the property rows and the value formats of its own.
#include "incometax/fudosan_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "incometax/syotokuzei_data_make.h"
#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using statements::TFudosanKessansyoRec;
using statements::TFudosanSyotokuRec;
using statements::TFudosanSyotokuRecArray;
using test::ParseXml;
using test::XmlElement;

using Names = std::vector<std::string>;

// Wraps Amount::fromYen so that every amount below reads as plain whole yen, and each expected
// text is the same figure written as digits: Yen(4321) is expected back as "4321".
Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

// Runs the real-estate branch of TSyotokuZeiDataMake on a new REPORT document and returns the
// parsed FUDOUSANSYOTOKU element by value. The maker is given only the addresses of rec and list,
// so both must stay alive until MakeSyotokuZeiData returns. A temporary list such as {} lasts to
// the end of the call that passes it. utiwake sets UtiwakeUmu, which decides whether the schedules
// after the two statements are written.
XmlElement BuildBody(const TFudosanKessansyoRec& rec, const TFudosanSyotokuRecArray& list, bool utiwake) {
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.FudosanRec = &rec;
    make.FudosanList = &list;
    make.UtiwakeUmu = utiwake;
    // EXPECT is used here, not ASSERT, because gtest's fatal assertions compile only in functions
    // that return void. A wrong result code is recorded as a failure and the parse still runs.
    EXPECT_EQ(make.MakeSyotokuZeiData(doc, kFudosanSyotoku, 0), kKekkaMade);
    // The document is serialised and parsed back rather than inspected in memory, so every check
    // below sees the bytes that were actually written.
    const XmlElement data = ParseXml(doc.ToBytes()).root.at("DATA");
    // DATA must hold the real-estate body and nothing else. Any other income body written beside
    // it fails here.
    EXPECT_EQ(data.childNames(), Names{"FUDOUSANSYOTOKU"});
    return data.at("FUDOUSANSYOTOKU");
}

// Builds one filled schedule entry. The location and tenant texts carry i, so each written row can
// be matched to its entry by text. Start year 20 and month 4 come out as "200804". The raw area of
// 55000 has four decimal places and is written as "  5.50".
TFudosanSyotokuRec Property(int i) {
    TFudosanSyotokuRec p;
    p.Number = i;
    p.Kubun = "貸家";
    p.Youto = "住宅";
    p.Shozaiti1 = "所在" + std::to_string(i);
    p.Shozaiti2 = "下段";
    p.Tinsyaku1 = "賃借人" + std::to_string(i);
    p.KaisiNen = 20;
    p.KaisiTuki = 4;
    p.Menseki = Amount::fromRaw(55000);  // 5.5
    p.Getugaku = Yen(80000);
    p.Nengaku = Yen(960000);
    p.Sikikin = Yen(160000);
    return p;
}

// Every line gets its own amount, so a line copied to the wrong element, or a total that leaks
// into the output, shows up by its value.
TEST(FudosanBody, StatementElementsInOrderWithTheLinesTheyCarry) {
    TFudosanKessansyoRec rec;
    for (int line = 1; line <= 23; ++line) rec.Soneki[line].Kingaku = Yen(1000 + line);
    rec.Soneki[3].Name = "駐車場収入";
    rec.Soneki[12].Name = "管理費";
    // This name runs past twenty bytes. Each of these characters counts as two bytes, so the cut
    // keeps the first ten characters.
    rec.Soneki[16].Name = "とても長い科目名で二十バイトを超える";
    rec.Fusairisi = Yen(4321);
    for (int line = 1; line <= 24; ++line) {
        rec.Sisan[line].KishuZan = Yen(100 + line);
        rec.Sisan[line].KimatuZan = Yen(200 + line);
        rec.Fusai[line].KishuZan = Yen(300 + line);
        rec.Fusai[line].KimatuZan = Yen(400 + line);
    }
    rec.Sisan[19].Name = "敷金";
    rec.Fusai[4].Name = "預り金";
    rec.Fusai[21].Name = "前受金";

    // An empty list with breakdowns off leaves only the two statements in the body.
    const XmlElement body = BuildBody(rec, {}, false);
    EXPECT_EQ(body.childNames(), (Names{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO"}))
        << "no schedules, no OTHER";

    const XmlElement& soneki = body.at("SONEKIKEISANSYO");
    // The children are seventeen amounts, then the six spare-line names, then the deduction choice
    // and the interest figure.
    EXPECT_EQ(soneki.childNames(), (Names{"TINTAIRYO",
                                          "REIKIN_KENRIKIN_KOUSINRYOU",
                                          "SYUUNYUUKINGAKU_YOBI",
                                          "SOZEIKOUKA",
                                          "SONGAIHOKENRYOU",
                                          "SYUUZENHI",
                                          "GENKASHOUKYAKUHI",
                                          "SYAKUNYUUKINRISI",
                                          "TIDAIYATIN",
                                          "KYUURYOUTINGIN",
                                          "HITUYOUKEIHI_YOBI1",
                                          "HITUYOUKEIHI_YOBI2",
                                          "HITUYOUKEIHI_YOBI3",
                                          "HITUYOUKEIHI_YOBI4",
                                          "HITUYOUKEIHI_YOBI5",
                                          "SONOTANOKEIHI",
                                          "SENJYUUSYAKYUUYO",
                                          "SYUUNYUUKINGAKU_YOBI_KAMOKU",
                                          "HITUYOUKEIHI_YOBI1_KAMOKU",
                                          "HITUYOUKEIHI_YOBI2_KAMOKU",
                                          "HITUYOUKEIHI_YOBI3_KAMOKU",
                                          "HITUYOUKEIHI_YOBI4_KAMOKU",
                                          "HITUYOUKEIHI_YOBI5_KAMOKU",
                                          "AOIROKOUJO_SENTAKU",
                                          "FUSAIRISIGAKU"}));
    // Lines 1-3, 5-17 and 20 in that order; the totals 4, 18, 19, 21-23 nowhere.
    std::vector<std::string> expected;
    for (int line : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20})
        expected.push_back(std::to_string(1000 + line));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(soneki.children[i].text, expected[i]) << i;
    EXPECT_EQ(soneki.textAt("SYUUNYUUKINGAKU_YOBI_KAMOKU"), "駐車場収入");
    EXPECT_EQ(soneki.textAt("HITUYOUKEIHI_YOBI1_KAMOKU"), "管理費");
    EXPECT_EQ(soneki.textAt("HITUYOUKEIHI_YOBI5_KAMOKU"), "とても長い科目名で二");
    EXPECT_EQ(soneki.textAt("FUSAIRISIGAKU"), "4321");

    const XmlElement& taisyaku = body.at("TAISYAKUTAISYOUHYO");
    // The table holds 93 amounts (47 asset, 46 liability), then 5 asset spare names and 18
    // liability spare names, 116 children in all.
    ASSERT_EQ(taisyaku.children.size(), 93u + 5u + 18u);
    const Names names = taisyaku.childNames();
    EXPECT_EQ(Names(names.begin(), names.begin() + 4),
              (Names{"GENKIN_KISYU", "GENKIN_KIMATU", "FUTUUYOKIN_KISYU", "FUTUUYOKIN_KIMATU"}));
    EXPECT_EQ(names[46], "JIGYOUNUSIKASI_KIMATU") << "drawings: closing only";
    EXPECT_EQ(names[47], "SYUKUNYUUKIN_KISYU");
    EXPECT_EQ(Names(names.begin() + 89, names.begin() + 93),
              (Names{"JIGYOUNUSIKARI_KIMATU", "MOTOIREKIN_KISYU", "MOTOIREKIN_KIMATU",
                     "KOUJYOMAESYOTOKUKINNGAKU_KIMATU"}));
    // The spare-line names follow all the amounts, asset names first.
    EXPECT_EQ(names[93], "SISAN_YOBI1_KAMOKU");
    EXPECT_EQ(names.back(), "FUSAISIHON_YOBI18_KAMOKU");
    EXPECT_EQ(taisyaku.textAt("GENKIN_KISYU"), "101");
    EXPECT_EQ(taisyaku.textAt("KOUKYOUSISETUFUTANKIN_KIMATU"), "218");
    EXPECT_EQ(taisyaku.textAt("SISAN_YOBI5_KIMATU"), "223");
    EXPECT_EQ(taisyaku.textAt("JIGYOUNUSIKASI_KIMATU"), "224");
    EXPECT_EQ(taisyaku.textAt("FUSAISIHON_YOBI1_KISYU"), "304");
    EXPECT_EQ(taisyaku.textAt("FUSAISIHON_YOBI18_KIMATU"), "421");
    EXPECT_EQ(taisyaku.textAt("KOUJYOMAESYOTOKUKINNGAKU_KIMATU"), "424");
    EXPECT_EQ(taisyaku.textAt("SISAN_YOBI1_KAMOKU"), "敷金");
    EXPECT_EQ(taisyaku.textAt("FUSAISIHON_YOBI1_KAMOKU"), "預り金");
    EXPECT_EQ(taisyaku.textAt("FUSAISIHON_YOBI18_KAMOKU"), "前受金");
}

TEST(FudosanBody, DeductionChoiceWrittenOnlyForTheTwoKnownChoices) {
    const struct {
        int koujoKubun;
        const char* text;  // nullptr: no element
    } cases[] = {{0, "1"}, {1, "2"}, {2, nullptr}, {-1, nullptr}};
    // KoujoKubun 0 is written as "1" and 1 as "2". The other values tried, 2 and −1, drop the
    // element altogether instead of writing a code.
    for (const auto& c : cases) {
        TFudosanKessansyoRec rec;
        rec.KoujoKubun = c.koujoKubun;
        const XmlElement body = BuildBody(rec, {}, false);
        const XmlElement& soneki = body.at("SONEKIKEISANSYO");
        const XmlElement* choice = soneki.child("AOIROKOUJO_SENTAKU");
        if (c.text == nullptr) {
            EXPECT_EQ(choice, nullptr) << c.koujoKubun;
            // With the choice absent nothing takes its place, and the interest figure closes the
            // statement.
            EXPECT_EQ(soneki.children.back().name, "FUSAIRISIGAKU");
        } else {
            ASSERT_NE(choice, nullptr) << c.koujoKubun;
            EXPECT_EQ(choice->text, c.text);
        }
    }
}

TEST(FudosanBody, ContractMonthAndAreaTexts) {
    // KeiyakuText writes year 1988 + nen and a two-digit month. So 20/4 gives "200804" and 36/3
    // gives "202403". Year 0 or 100 and month 0 or 13 give empty text.
    const struct {
        int nen, tuki;
        const char* text;
    } months[] = {
        {20, 4, "200804"}, {1, 1, "198901"}, {31, 12, "201912"}, {36, 3, "202403"},
        {0, 4, ""},        {20, 0, ""},      {20, 13, ""},       {100, 1, ""},  // no date: empty
    };
    for (const auto& m : months) EXPECT_EQ(KeiyakuText(m.nen, m.tuki), m.text) << m.nen << "/" << m.tuki;

    // MensekiText divides the raw amount by 10000 and writes two decimals, padded on the left to
    // six characters. Longer values are not cut: 1234567890 is 123456.789, written "123456.79".
    const struct {
        std::int64_t raw;
        const char* text;
    } areas[] = {{55000, "  5.50"},
                 {12345000, "1234.50"},
                 {0, "  0.00"},
                 {1234567, "123.46"},
                 {1234567890, "123456.79"},
                 // Rounded from the exact amount, halves away from zero: a binary double would give
                 // 2.00 and 0.12 here, and -0.00 below.
                 {20050, "  2.01"},
                 {1250, "  0.13"},
                 {-10, "  0.00"},
                 {-49, "  0.00"},
                 {-50, " -0.01"},
                 {-20050, " -2.01"},
                 {-12345000, "-1234.50"},
                 {99950, " 10.00"}};
    // 20050 is exactly 2.005, so rounding away from zero gives "  2.01". −50 is −0.005 and becomes
    // " -0.01". −49 rounds to zero and is written without a sign. 99950 carries to "10.00" and
    // still fits six characters.
    for (const auto& a : areas) EXPECT_EQ(MensekiText(Amount::fromRaw(a.raw)), a.text) << a.raw;
}

TEST(FudosanBody, PropertyScheduleAlwaysHasAThousandRows) {
    // These are the sixteen children every row must have, in this order, whether or not an entry
    // fills the row.
    const Names children = {"KASIYA_KASITI",
                            "YOUTO",
                            "SYOZAITI_JOUDAN",
                            "SYOZAITI_GEDAN",
                            "JUUSYO_SIMEI_JOUDAN",
                            "JUUSYO_SIMEI_GEDAN",
                            "KEIYAKUKIKAN_FROM",
                            "KEIYAKUKIKAN_TO",
                            "KASITUKEMENSEKI",
                            "TINTAIRYOU_TUKIGAKU",
                            "TINTAIRYOU_NENGAKU",
                            "REIKIN",
                            "KENRIKIN",
                            "KOUSINRYOU",
                            "MEIGISYOKANRYOU_SONOTA",
                            "HOSYOUKIN_SIKIKIN"};
    TFudosanKessansyoRec rec;
    rec.FudosanBessi = 1;  // the record's printed rows do not matter: the list does
    // This text sits on the record's first printed row. The schedule rows come from list, so this
    // text must not appear in them.
    rec.Fudosan[1].Shozaiti1 = "別紙参照";
    // Three entries are used: the second gets an end date and the third a larger area.
    TFudosanSyotokuRecArray list = {Property(1), Property(2), Property(3)};
    list[1].SyuuryouNen = 36;
    list[1].SyuuryouTuki = 3;
    list[2].Menseki = Amount::fromRaw(12345000);

    const XmlElement schedule = BuildBody(rec, list, true).at("FUDOUSANSYUUNYUU");
    ASSERT_EQ(schedule.children.size(), 1000u);
    // Each of the 1000 rows must be named FUDOUSAN_UTIWAKE, carry COUNT k + 1 and have the full
    // set of children. ASSERT stops at the first bad row instead of reporting a thousand failures.
    for (std::size_t k = 0; k < 1000; ++k) {
        const XmlElement& row = schedule.children[k];
        ASSERT_EQ(row.name, "FUDOUSAN_UTIWAKE");
        ASSERT_EQ(row.attribute("COUNT"), std::to_string(k + 1));
        ASSERT_EQ(row.childNames(), children) << k;
        // Rows past the list's three entries are still written, but every child holds empty text.
        if (k >= 3) {
            for (const XmlElement& c : row.children) {
                ASSERT_EQ(c.text, "") << "row " << k + 1 << " " << c.name;
            }
        }
    }
    const XmlElement& first = schedule.children[0];
    // Fields the entry never set, such as the second tenant line, the end date and the fees, come
    // out as empty text, not "0".
    const Names texts1 = {"貸家",   "住宅",  "所在1",  "下段", "賃借人1", "", "200804", "",
                          "  5.50", "80000", "960000", "",     "",        "", "",       "160000"};
    for (std::size_t i = 0; i < texts1.size(); ++i)
        EXPECT_EQ(first.children[i].text, texts1[i]) << children[i];
    // End year 36 and month 3 become "202403".
    EXPECT_EQ(schedule.children[1].textAt("KEIYAKUKIKAN_TO"), "202403");
    // Raw 12345000 is 1234.5, written "1234.50".
    EXPECT_EQ(schedule.children[2].textAt("KASITUKEMENSEKI"), "1234.50");
    EXPECT_EQ(schedule.children[2].textAt("SYOZAITI_JOUDAN"), "所在3");

    // A list longer than the schedule: its first 1000 entries.
    TFudosanSyotokuRecArray many;
    // There are 1001 entries, so the schedule keeps its 1000 rows and the last entry is not
    // written.
    for (int i = 1; i <= 1001; ++i) many.push_back(Property(i));
    const XmlElement full = BuildBody(rec, many, true).at("FUDOUSANSYUUNYUU");
    ASSERT_EQ(full.children.size(), 1000u);
    // The last row holds entry 1000, so the first thousand entries are kept, in list order.
    EXPECT_EQ(full.children.back().textAt("SYOZAITI_JOUDAN"), "所在1000");
}

TEST(FudosanBody, OtherSchedulesInOrderWithTheirRows) {
    TFudosanKessansyoRec rec;
    // The row is filled in field order: name, age, months and four amounts. KYUURYOU takes the
    // first amount, 1200000.
    rec.Kyuyo[1] = {"管理人　一郎", 61, 12, Yen(1200000), Yen(100000), Yen(1300000), Yen(30000)};
    // Row 3 of the record is the totals row. Only rows 1 and 2 become elements, as the two-row
    // check below shows.
    rec.Kyuyo[3].Simei = "合計行";  // the totals row is not written
    rec.Senjyu[1].Simei = "山田　花子";
    rec.Senjyu[1].Tuzukigara = "妻";
    rec.Senjyu[1].Kyuuyo = Yen(960000);
    // Only row 2 is filled. Row 1 stays empty but is still written, as the two-element check
    // shows.
    rec.Tidai[2] = {"地主住所", "地主氏名", "物件上", "物件下", Yen(1), Yen(2), Yen(3), Yen(4)};
    rec.Risi[3] = {"銀行住所", "東西銀行", Yen(30000000), Yen(450000), Yen(400000)};
    rec.Zeirisi[1].Houshu = Yen(330000);
    // This note is 50 bytes long and is cut to 40.
    rec.Note[1] = std::string(50, 'x');
    rec.Note[25] = "最終行";
    rec.Note[26] = "書かれない行";

    const XmlElement body = BuildBody(rec, {}, true);
    // The schedules follow the property schedule in this order, and the real-estate body has no
    // OTHER element.
    EXPECT_EQ(body.childNames(),
              (Names{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "FUDOUSANSYUUNYUU", "KYUURYOUTINGIN",
                     "SENJUUSYA", "TIDAIYATIN", "KARIIREKINRISI", "ZEIRISIHOUSYUU", "TOKUSYUJIJOU"}));

    const XmlElement& kyuyo = body.at("KYUURYOUTINGIN");
    ASSERT_EQ(kyuyo.childNames(), (Names{"KYUURYOU_UTIWAKE", "KYUURYOU_UTIWAKE"}));
    EXPECT_EQ(kyuyo.children[0].textAt("SIMEI"), "管理人　一郎");
    EXPECT_EQ(kyuyo.children[0].textAt("KYUURYOU"), "1200000");

    // SENJUUSYA holds one person's fields directly, with no row element and no COUNT.
    const XmlElement& senjyusya = body.at("SENJUUSYA");
    EXPECT_EQ(senjyusya.childNames(),
              (Names{"SIMEI", "ZOKUGARA", "NENREI", "JUUJITUKISUU", "KYUURYOU", "SYOUYO", "GENSENZEIGAKU"}));
    EXPECT_EQ(senjyusya.textAt("ZOKUGARA"), "妻");
    EXPECT_EQ(senjyusya.textAt("KYUURYOU"), "960000");

    const XmlElement& tidai = body.at("TIDAIYATIN");
    ASSERT_EQ(tidai.children.size(), 2u);
    const XmlElement& t2 = tidai.children[1];
    EXPECT_EQ(t2.attribute("COUNT"), "2");
    EXPECT_EQ(t2.childNames(),
              (Names{"JUUSYO_SIMEI_1", "JUUSYO_SIMEI_2", "JUUSYO_SIMEI_3", "JUUSYO_SIMEI_4",
                     "TINSYAKUBUKKEN_1", "TINSYAKUBUKKEN_2", "TINSYAKUBUKKEN_3", "TINSYAKUBUKKEN_4",
                     "KENRIKIN", "KOUSINRYOU", "TINSYAKURYOU", "HITUYOUKEIHIGAKU"}));
    // The two address lines fill the first two of the four address elements, and the two property
    // lines fill the first two property elements. The remaining elements are written empty.
    const Names t2texts = {"地主住所", "地主氏名", "", "", "物件上", "物件下", "", "", "1", "2", "3", "4"};
    for (std::size_t i = 0; i < t2texts.size(); ++i) EXPECT_EQ(t2.children[i].text, t2texts[i]) << i;

    const XmlElement& kariire = body.at("KARIIREKINRISI");
    // Setting row 3 makes all three rows appear; rows 1 and 2 are empty.
    ASSERT_EQ(kariire.children.size(), 3u);
    const XmlElement& k3 = kariire.children[2];
    EXPECT_EQ(k3.name, "KARIIRE_UTIWAKE");
    EXPECT_EQ(k3.attribute("COUNT"), "3");
    EXPECT_EQ(k3.childNames(), (Names{"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "KARIIREKIN_KINGAKU",
                                      "KARIIREKINRISI", "HITUYOUKEIHIGAKU"}));
    EXPECT_EQ(k3.textAt("KARIIREKINRISI"), "450000");
    EXPECT_EQ(k3.textAt("KARIIREKIN_KINGAKU"), "30000000");

    const XmlElement& zeirisi = body.at("ZEIRISIHOUSYUU");
    // Two rows are written even though only row 1 is filled.
    ASSERT_EQ(zeirisi.childNames(), (Names{"ZEIRISI_UTIWAKE", "ZEIRISI_UTIWAKE"}));
    EXPECT_EQ(zeirisi.children[0].textAt("HOUSYUU_KINGAKU"), "330000");

    const XmlElement& tokusyu = body.at("TOKUSYUJIJOU");
    // There is one element per note line, TOKUSYUJIJOU1 to TOKUSYUJIJOU25.
    ASSERT_EQ(tokusyu.children.size(), 25u);
    EXPECT_EQ(tokusyu.children[0].name, "TOKUSYUJIJOU1");
    EXPECT_EQ(tokusyu.children[24].name, "TOKUSYUJIJOU25");
    EXPECT_EQ(tokusyu.children[0].text, std::string(40, 'x')) << "cut to 40 bytes";
    EXPECT_EQ(tokusyu.children[24].text, "最終行");
}

}  // namespace
}  // namespace karuneo::incometax
