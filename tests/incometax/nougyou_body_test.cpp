// The agriculture statement body ("NOUGYOUSYOTOKU") built from hand-filled records: which line
// reaches which element, the order and counts of the schedules, rounding of areas and quantities,
// and the acquisition dates of the rearing-cost rows.
#include "incometax/nougyou_body.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "incometax/syotokuzei_data_make.h"
#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using statements::TKajyuGyubaIkuseiRec;
using statements::TNougyouKessansyoRec;
using test::ParseXml;
using test::XmlElement;

// Amount::fromYen takes whole yen; the printed amounts below are these yen values as decimal text.
Amount Yen(std::int64_t y) { return Amount::fromYen(y); }
// Raw takes the stored fixed-point value directly; as the comments at its calls show, 10000 raw
// units make one unit, so Raw(125000) is 12.5.
Amount Raw(std::int64_t r) { return Amount::fromRaw(r); }

// Builds DATA for `rec` through the income-tax builder and returns "NOUGYOUSYOTOKU".
XmlElement Build(const TNougyouKessansyoRec& rec, bool utiwake, const TGengoArray& eras = BuiltInGengo()) {
    TXmlSaveDoc doc;
    // The builder writes its DATA element under an existing root, so the document needs one first.
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.NougyouRec = &rec;
    make.UtiwakeUmu = utiwake;
    // Opening day of the fiscal year; SyutokuDateText receives it as kishu alongside the era
    // table.
    make.Kishu = EncodeDateOrZero(2023, 1, 1);
    make.Gengo = eras;
    // Anything but kKekkaMade means the builder stopped early, and the parsed body below would
    // then be incomplete.
    EXPECT_EQ(make.MakeSyotokuZeiData(doc, kNougyouSyotoku, 0), kKekkaMade);
    const auto parsed = ParseXml(doc.ToBytes());
    const XmlElement& data = parsed.root.at("DATA");
    // The agriculture class must produce exactly one body under DATA, so a stray second body fails
    // here.
    EXPECT_EQ(data.childNames(), std::vector<std::string>{"NOUGYOUSYOTOKU"});
    return data.at("NOUGYOUSYOTOKU");
}

// Every profit-and-loss line L holds L yen and is named "名L"; balance-sheet line L holds 2000 + L
// (assets) or 3000 + L (liabilities) at the opening and 10000 more at the close.
TNougyouKessansyoRec NumberedRecord() {
    TNougyouKessansyoRec rec;
    for (int l = 1; l <= 48; ++l) {
        rec.Soneki[l].Kingaku = Yen(l);
        rec.Soneki[l].Name = "名" + std::to_string(l);
    }
    // Row 25 of each side is filled as well; the balance-sheet test checks its closing value 12025
    // never appears.
    for (int l = 1; l <= 25; ++l) {
        rec.Sisan[l].KishuZan = Yen(2000 + l);
        rec.Sisan[l].KimatuZan = Yen(12000 + l);
        rec.Sisan[l].Name = "資" + std::to_string(l);
        rec.Fusai[l].KishuZan = Yen(3000 + l);
        rec.Fusai[l].KimatuZan = Yen(13000 + l);
        rec.Fusai[l].Name = "負" + std::to_string(l);
    }
    // 80000 is unlike any line number, so its position as the last profit-and-loss child is
    // unambiguous.
    rec.NikuyouGyuu = Yen(80000);
    rec.AoYago = "山田農園";
    return rec;
}

// Later children overwrite earlier ones of the same name, so this is only used for lookups where
// each name occurs once.
std::map<std::string, std::string> TextsByName(const XmlElement& e) {
    std::map<std::string, std::string> out;
    for (const auto& c : e.children) out[c.name] = c.text;
    return out;
}

TEST(NougyouBody, ProfitAndLossWritesTheInputLinesOnlyInOrder) {
    const XmlElement body = Build(NumberedRecord(), false);
    EXPECT_EQ(body.childNames(),
              (std::vector<std::string>{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "OTHER"}));
    const XmlElement& s = body.at("SONEKIKEISANSYO");
    ASSERT_EQ(s.children.size(), 38u + 8u + 1u);
    // The 38 amounts carry lines 1-3, 5-6, 8-30, 32-34, 37-39, 41-44: no subtotal and no result.
    std::vector<std::string> expected;
    for (int l = 1; l <= 44; ++l)
        if (l != 4 && l != 7 && l != 31 && l != 35 && l != 36 && l != 40)
            expected.push_back(std::to_string(l));
    std::vector<std::string> amounts;
    for (std::size_t i = 0; i < 38; ++i) amounts.push_back(s.children[i].text);
    EXPECT_EQ(amounts, expected);
    EXPECT_EQ(s.children[0].name, "HANBAIKINGAKU");
    EXPECT_EQ(s.children[22].name, "TOTIKAIRYOUHI");
    EXPECT_EQ(s.children[37].name, "KURIIRE_YOBI2");
    const auto t = TextsByName(s);
    EXPECT_EQ(t.at("KONINHI"), "22");
    EXPECT_EQ(t.at("KAJYUGYUUBATONOIKUSEIHIYOU"), "34");
    EXPECT_EQ(t.at("SENJYUUSYAKYUUYO"), "41");
    EXPECT_EQ(t.at("KEIHI_YOBI1_KAMOKU"), "名26");
    EXPECT_EQ(t.at("KEIHI_YOBI4_KAMOKU"), "名29");
    EXPECT_EQ(t.at("KURIMODOSI_YOBI2_KAMOKU"), "名39");
    EXPECT_EQ(t.at("KURIIRE_YOBI1_KAMOKU"), "名43");
    EXPECT_EQ(s.children.back().name, "NIKUYOUGYUU_TOKUREI");
    EXPECT_EQ(s.children.back().text, "80000");
    EXPECT_EQ(body.at("OTHER").childNames(), std::vector<std::string>{"NOUENMEI"});
    EXPECT_EQ(body.textAt("OTHER/NOUENMEI"), "山田農園");
}

TEST(NougyouBody, BalanceSheetElementsAndSpareNames) {
    const XmlElement body = Build(NumberedRecord(), false);
    const XmlElement& b = body.at("TAISYAKUTAISYOUHYO");
    // 93 balance amounts as in the layout table plus 20 spare-line names.
    ASSERT_EQ(b.children.size(), 93u + 20u);
    EXPECT_EQ(b.children[0].name, "GENKIN_KISYU");
    EXPECT_EQ(b.children[0].text, "2001");
    const auto t = TextsByName(b);
    EXPECT_EQ(t.at("GENKIN_KIMATU"), "12001");
    EXPECT_EQ(t.at("TOTIKAIRYOUJIGYOU_JYUEKISYAFUTANKIN_KIMATU"), "12018");
    EXPECT_EQ(t.at("SISAN_YOBI5_KISYU"), "2023");
    EXPECT_EQ(t.at("JIGYOUNUSIKASI_KIMATU"), "12024");
    EXPECT_EQ(t.count("JIGYOUNUSIKASI_KISYU"), 0u);
    EXPECT_EQ(t.at("KAIKAKEKIN_KISYU"), "3001");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI8_KIMATU"), "13013");
    EXPECT_EQ(t.at("KASIDAOREHIKIATEKIN_KISYU"), "3014");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI9_KISYU"), "3015");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI15_KIMATU"), "13021");
    EXPECT_EQ(t.at("MOTOIREKIN_KISYU"), "3023");
    EXPECT_EQ(t.count("KOUJYOMAESYOTOKUKINNGAKU_KISYU"), 0u);
    EXPECT_EQ(b.children[92].name, "KOUJYOMAESYOTOKUKINNGAKU_KIMATU");
    EXPECT_EQ(b.children[92].text, "13024");
    EXPECT_EQ(t.at("SISAN_YOBI1_KAMOKU"), "資19");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI1_KAMOKU"), "負6");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI8_KAMOKU"), "負13");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI9_KAMOKU"), "負15");
    EXPECT_EQ(t.at("FUSAISIHON_YOBI15_KAMOKU"), "負21");
    for (const auto& [name, text] : t) EXPECT_NE(text, "12025") << name << ": totals are not written";
}

TEST(NougyouBody, SchedulesInOrderWithTheirRowCounts) {
    // Each 999 goes into a row just past a schedule's written rows or into a totals record, so it
    // must not reach the output.
    TNougyouKessansyoRec rec = NumberedRecord();
    rec.Zassyu[4].Kingaku = Yen(999);
    rec.Yatoinin[5].Genkin = Yen(999);
    rec.Senjyu[5].Kyuuyo = Yen(999);
    rec.NousanKei.Hanbaigaku = Yen(999);
    rec.IgaiKei.KimatuKingaku = Yen(999);
    rec.Kajyugyuba[3].Syubyouhi = Yen(999);
    // With the detail flag set the schedules follow the two statements; the first test shows they
    // are absent without it.
    const XmlElement body = Build(rec, true);
    EXPECT_EQ(body.childNames(),
              (std::vector<std::string>{
                  "SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "SYUUNYUUKINGAKU", "NOUSANBUTUIGAITANAOROSI",
                  "YATOININHI", "SENJUUSYA", "KAJUGYUUBAHIYOU", "TINSYAKURYOU", "RISIWARIBIKIRYOU",
                  "ZEIRISIHOUSYUU", "KASIDAOREKURIIRE", "AOIROKOUJO", "TOKUSYUJIJOU", "OTHER"}));

    // Each schedule's child names in order, "COUNT" numbering rows within their own name.
    auto rowsOf = [](const XmlElement& e) {
        std::vector<std::string> out;
        std::map<std::string, int> counts;
        for (const auto& c : e.children) {
            const auto count = c.attribute("COUNT");
            if (count) {
                // COUNT restarts at 1 for each element name, so interleaved names are each
                // numbered on their own.
                EXPECT_EQ(*count, std::to_string(++counts[c.name])) << c.name;
                out.push_back(c.name + "#" + *count);
            } else {
                out.push_back(c.name);
            }
        }
        return out;
    };
    auto repeat = [](std::vector<std::string>& v, const std::string& name, int n) {
        for (int i = 1; i <= n; ++i) v.push_back(name + "#" + std::to_string(i));
    };
    std::vector<std::string> syunyu;
    repeat(syunyu, "TAHATA_UTIWAKE", 6);
    repeat(syunyu, "KAJU_UTIWAKE", 3);
    repeat(syunyu, "TOKUSYUSISETU_UTIWAKE", 3);
    repeat(syunyu, "TIKUSANBUTU_UTIWAKE", 3);
    repeat(syunyu, "ZATU_UTIWAKE", 3);
    EXPECT_EQ(rowsOf(body.at("SYUUNYUUKINGAKU")), syunyu);
    std::vector<std::string> igai;
    repeat(igai, "MISYUUKAKU_UTIWAKE", 5);
    repeat(igai, "HANBAIDOUBUTU_UTIWAKE", 5);
    repeat(igai, "SYUBYOU_UTIWAKE", 8);
    repeat(igai, "SONOTA_UTIWAKE", 3);
    EXPECT_EQ(rowsOf(body.at("NOUSANBUTUIGAITANAOROSI")), igai);
    std::vector<std::string> yatoinin;
    // Yatoinin rows 1-3 become detail rows; row 4 feeds the SONOTA fields, as the next test shows,
    // and row 5 holds the 999.
    repeat(yatoinin, "YATOININHI_UTIWAKE", 3);
    for (const char* n :
         {"SONOTA_NINBUN", "SONOTA_NISSUU", "SONOTA_GENKIN", "SONOTA_GENBUTU", "SONOTA_GENSENZEIGAKU"})
        yatoinin.push_back(n);
    EXPECT_EQ(rowsOf(body.at("YATOININHI")), yatoinin);
    std::vector<std::string> senjyusya;
    // Senjyu rows 1-4 are written; row 5, which holds the 999, is not.
    repeat(senjyusya, "SENJUUSYA_UTIWAKE", 4);
    EXPECT_EQ(rowsOf(body.at("SENJUUSYA")), senjyusya);
    std::vector<std::string> kaju;
    // Kajyugyuba rows 1-2 are written; row 3, which holds the 999, is not.
    repeat(kaju, "KAJUGYUUBA_UTIWAKE", 2);
    for (const char* n : {"KEISANHOUHOU1", "KEISANHOUHOU2", "KEISANHOUHOU3", "KEISANHOUHOU4"})
        kaju.push_back(n);
    EXPECT_EQ(rowsOf(body.at("KAJUGYUUBAHIYOU")), kaju);
    std::vector<std::string> rent;
    repeat(rent, "TINSYAKURYOU_UTIWAKE", 2);
    EXPECT_EQ(rowsOf(body.at("TINSYAKURYOU")), rent);
    EXPECT_EQ(
        body.at("KASIDAOREKURIIRE").childNames(),
        (std::vector<std::string>{"KOBETU_KURIIREGAKU", "IKKATU_KURIIREGOUKEIGAKU", "IKKATU_KURIIREGAKU"}));
    EXPECT_EQ(body.at("TOKUSYUJIJOU").children.size(), 10u);
    EXPECT_EQ(body.at("TOKUSYUJIJOU").children[9].name, "TOKUSYUJIJOU10");

    EXPECT_EQ(body.at("SYUUNYUUKINGAKU").children[0].childNames(),
              (std::vector<std::string>{"KUBUN_JOUDAN", "KUBUN_GEDAN", "SAKUDUKEMENSEKI", "SYUUKAKURYOU",
                                        "KISYU_SUURYOU", "KISYU_KINGAKU", "HANBAIKINGAKU", "KAJISYOUHI",
                                        "KIMATU_SUURYOU", "KIMATU_KINGAKU"}));
    // Child 12 is the first livestock row (6 field rows + 3 fruit + 3 special-facility rows before
    // it), and it carries no opening or closing quantity or amount.
    EXPECT_EQ(body.at("SYUUNYUUKINGAKU").children[12].childNames(),
              (std::vector<std::string>{"KUBUN_JOUDAN", "KUBUN_GEDAN", "SAKUDUKEMENSEKI", "SYUUKAKURYOU",
                                        "HANBAIKINGAKU", "KAJISYOUHI"}));
    EXPECT_EQ(body.at("KAJUGYUUBAHIYOU").children[0].childNames(),
              (std::vector<std::string>{"MEISYOU_JOUDAN", "MEISYOU_GEDAN", "SYUTOKU_NENGAPPI", "KURIKOSIGAKU",
                                        "SYUBYOUHI_TANETUKERYOU", "HIRYOU_TOUKAHIYOU", "SYUUNYUU",
                                        "SYUTOKUKAGAKU"}));

    // Totals rows are never written: no element anywhere carries their 999.
    std::function<void(const XmlElement&)> noTotals = [&](const XmlElement& e) {
        EXPECT_NE(e.text, "999") << e.name;
        for (const auto& c : e.children) noTotals(c);
    };
    for (const char* s :
         {"SYUUNYUUKINGAKU", "NOUSANBUTUIGAITANAOROSI", "YATOININHI", "SENJUUSYA", "KAJUGYUUBAHIYOU"})
        noTotals(body.at(s));
}

TEST(NougyouBody, ScheduleValuesAreRoundedAndPlaced) {
    TNougyouKessansyoRec rec;
    rec.Tahata[2].Kubun1 = "米";
    // 12.5 is written as 13 and -2.5 as -3 below, so halves round away from zero.
    rec.Tahata[2].Menseki = Raw(125000);      // 12.5 a
    rec.Tahata[2].Syuukakuryo = Raw(72004);   // 7.2004
    // A negative quantity rounds symmetrically: -2.5 becomes -3, not -2.
    rec.Tahata[2].KimatuSuryo = Raw(-25000);  // -2.5
    rec.Tikusan[1].Kubun2 = "肉用牛";
    rec.Zassyu[3].Kingaku = Yen(5000);
    rec.Syubyou[8].KishuSuryo = Raw(15000);
    rec.Syubyou[8].KishuTani = "kg";
    rec.Yatoinin[1].SimeiJusho = "田中　一郎";
    rec.Yatoinin[1].Nissuu = 0;
    rec.Yatoinin[1].Genkin = Yen(240000);
    rec.Yatoinin[4].SimeiJusho = "3";
    rec.Yatoinin[4].Nissuu = 45;
    rec.Tinsyaku[2].Kosakuryo = "金銭";
    // 3000.4999 rounds to 3000: the whole value is rounded once, not digit by digit from the
    // right.
    rec.Tinsyaku[2].Menseki = Raw(30004999);  // 3000.4999
    rec.KeisanHouhou[2] = "実額";
    rec.Kuriire4 = Yen(4000);
    rec.Koujo6 = Yen(100000);
    rec.Note[10] =
        std::string(30, 'x') + "　" + std::string(30, 'y');  // the cut at 56 bytes keeps 30 + 2 + 24
    const XmlElement body = Build(rec, true);

    // Child 1 is field row 2; child 0 is the empty first row, still written.
    const XmlElement& tahata2 = body.at("SYUUNYUUKINGAKU").children[1];
    EXPECT_EQ(tahata2.textAt("KUBUN_JOUDAN"), "米");
    EXPECT_EQ(tahata2.textAt("SAKUDUKEMENSEKI"), "13");
    EXPECT_EQ(tahata2.textAt("SYUUKAKURYOU"), "7");
    EXPECT_EQ(tahata2.textAt("KIMATU_SUURYOU"), "-3");
    // An unset quantity is written as empty text, not as 0.
    EXPECT_EQ(tahata2.textAt("KISYU_SUURYOU"), "");
    EXPECT_EQ(body.at("SYUUNYUUKINGAKU").children[12].textAt("KUBUN_GEDAN"), "肉用牛");
    // Child 17 is miscellaneous row 3: the rows before it are 6 + 3 + 3 + 3 = 15, and it is the
    // third of its kind.
    EXPECT_EQ(body.at("SYUUNYUUKINGAKU").children[17].textAt("KINGAKU"), "5000");
    // Child 17 is seedling row 8: the 5 unharvested and 5 animal rows come first.
    const XmlElement& syubyou8 = body.at("NOUSANBUTUIGAITANAOROSI").children[17];
    EXPECT_EQ(syubyou8.attribute("COUNT"), "8");
    // 15000 raw units are 1.5, which rounds to 2.
    EXPECT_EQ(syubyou8.textAt("KISYU_SUURYOU"), "2");
    EXPECT_EQ(syubyou8.textAt("KISYU_TANNI"), "kg");
    const XmlElement& y = body.at("YATOININHI");
    EXPECT_EQ(y.children[0].textAt("SIMEI_JUUSYO_JOUDAN"), "田中　一郎");
    // The whole name, full-width space included, stays in the upper field.
    EXPECT_EQ(y.children[0].textAt("SIMEI_JUUSYO_GEDAN"), "");
    // A day count of 0 is written as empty text.
    EXPECT_EQ(y.children[0].textAt("NISSUU"), "");
    EXPECT_EQ(y.children[0].textAt("GENKIN"), "240000");
    // Row 4's name field becomes the head count of the other-workers summary.
    EXPECT_EQ(y.textAt("SONOTA_NINBUN"), "3");
    EXPECT_EQ(y.textAt("SONOTA_NISSUU"), "45");
    const XmlElement& rent2 = body.at("TINSYAKURYOU").children[1];
    EXPECT_EQ(rent2.textAt("KOSAKURYOU_TINKOURYOU"), "金銭");
    EXPECT_EQ(rent2.textAt("MENSEKISUURYOU"), "3000");
    EXPECT_EQ(body.textAt("KAJUGYUUBAHIYOU/KEISANHOUHOU2"), "実額");
    EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/IKKATU_KURIIREGAKU"), "4000");
    EXPECT_EQ(body.textAt("AOIROKOUJO/FUDOUSANSYOTOKU"), "100000");
    // The full-width space counts as two toward the 56, so 30 + 2 leaves room for 24 of the 30
    // y's.
    EXPECT_EQ(body.textAt("TOKUSYUJIJOU/TOKUSYUJIJOU10"), std::string(30, 'x') + "　" + std::string(24, 'y'));
}

TEST(NougyouBody, DeductionChoice) {
    const struct {
        int koujoKubun;
        const char* sentaku;  // nullptr: not written
    } cases[] = {{0, "1"}, {1, "2"}, {2, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        TNougyouKessansyoRec rec;
        rec.KoujoKubun = c.koujoKubun;
        const XmlElement body = Build(rec, true);
        // child returns null when the element is absent, which is how the unwritten cases are told
        // apart.
        const XmlElement* sentaku = body.at("AOIROKOUJO").child("AOIROKOUJO_SENTAKU");
        if (c.sentaku == nullptr) {
            EXPECT_EQ(sentaku, nullptr) << c.koujoKubun;
        } else {
            ASSERT_NE(sentaku, nullptr) << c.koujoKubun;
            EXPECT_EQ(sentaku->text, c.sentaku);
        }
    }
}

TEST(NougyouBody, AcquisitionDateText) {
    const Date reiwa = EncodeDateOrZero(2023, 1, 1);
    const Date heisei = EncodeDateOrZero(2015, 1, 1);
    const struct {
        const char* nen;
        const char* tuki;
        const char* hi;
        Date kishu;
        const char* text;
    } cases[] = {
        {"R05", "04", "01", reiwa, "20230401"},
        {"R5", "4", "1", reiwa, "20230401"},
        {"H30", "04", "01", reiwa, "20180401"},  // the stored sign decides the era
        {"S63", "12", "31", reiwa, "19881231"},
        {"R01", "05", "01", heisei, "20190501"},  // a later era than the fiscal year's
        {"H31", "02", "29", reiwa, ""},           // no such day
        {"H", "04", "01", reiwa, ""},             // one character: no era year
        {"H3a", "04", "01", reiwa, ""},
        {"X05", "04", "01", reiwa, ""},  // no era of that sign
        {"R05", "", "01", reiwa, ""},
        {"R05", "13", "01", reiwa, ""},
        {"R05", "04", "", reiwa, ""},
    };
    for (const auto& c : cases) {
        TKajyuGyubaIkuseiRec row;
        row.SyutokuNen = c.nen;
        row.SyutokuTuki = c.tuki;
        row.SyutokuHi = c.hi;
        // The two-argument overload is the one used with the built-in era table below, where it
        // fails to know the added sign.
        EXPECT_EQ(SyutokuDateText(row, c.kishu), c.text) << c.nen << "/" << c.tuki << "/" << c.hi;
    }

    // An era the installation's table adds (made up here, beginning 2031-04-01) is honoured; the
    // built-in table does not know its sign.
    TGengoArray eras = BuiltInGengo();
    // Fields are name, sign, first day and first western year; inserted at the front of the copied
    // built-in table.
    eras.insert(eras.begin(), TGengoRec{"架空", "K", EncodeDateOrZero(2031, 4, 1), 2031});
    TKajyuGyubaIkuseiRec made;
    made.SyutokuNen = "K02";
    made.SyutokuTuki = "03";
    made.SyutokuHi = "15";
    // K02 is the second year of an era beginning in 2031, so 2032; the date converts even before
    // the era's first anniversary.
    EXPECT_EQ(SyutokuDateText(made, EncodeDateOrZero(2033, 1, 1), eras), "20320315");
    // Without the extended table the sign K is unknown, giving empty text.
    EXPECT_EQ(SyutokuDateText(made, EncodeDateOrZero(2033, 1, 1)), "");
    made.SyutokuNen = "R05";  // the older eras stay
    EXPECT_EQ(SyutokuDateText(made, EncodeDateOrZero(2033, 1, 1), eras), "20230315");

    TNougyouKessansyoRec rec;
    rec.Kajyugyuba[2].SyutokuNen = "H30";
    rec.Kajyugyuba[2].SyutokuTuki = "04";
    rec.Kajyugyuba[2].SyutokuHi = "01";
    const XmlElement body = Build(rec, true);
    // Row 1 has no date, so its field is written empty rather than left out.
    EXPECT_EQ(body.at("KAJUGYUUBAHIYOU").children[0].textAt("SYUTOKU_NENGAPPI"), "");
    EXPECT_EQ(body.at("KAJUGYUUBAHIYOU").children[1].textAt("SYUTOKU_NENGAPPI"), "20180401");
    // The builder converts with the era table it is given.
    rec.Kajyugyuba[1].SyutokuNen = "K01";
    rec.Kajyugyuba[1].SyutokuTuki = "04";
    rec.Kajyugyuba[1].SyutokuHi = "01";
    EXPECT_EQ(Build(rec, true, eras).at("KAJUGYUUBAHIYOU").children[0].textAt("SYUTOKU_NENGAPPI"),
              "20310401");
}

}  // namespace
}  // namespace karuneo::incometax
