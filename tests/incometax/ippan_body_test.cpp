#include "incometax/ippan_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "incometax/syotokuzei_data_make.h"
#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using statements::TKojinKessansyoRec;
using test::ParseXml;
using test::XmlElement;

using Names = std::vector<std::string>;

XmlElement BuildBody(const TKojinKessansyoRec& rec, bool utiwake) {
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.IppanRec = &rec;
    make.UtiwakeUmu = utiwake;
    make.MakeSyotokuZeiData(doc, kEigyouSyotoku, 0);
    return ParseXml(doc.ToBytes()).root.at("DATA/EIGYOUSYOTOKU");
}

TEST(IppanSchedulesTest, WrittenOnlyWithBreakdownsBetweenStatementAndOther) {
    const TKojinKessansyoRec rec;
    EXPECT_EQ(BuildBody(rec, false).childNames(), (Names{"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE",
                                                         "TAISYAKUTAISYOUHYO", "SEIZOUGENKA", "OTHER"}));
    EXPECT_EQ(BuildBody(rec, true).childNames(),
              (Names{"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE", "TAISYAKUTAISYOUHYO", "SEIZOUGENKA",
                     "KYUURYOUTINGIN", "SENJUUSYA", "KASIDAOREKURIIRE", "AOIROKOUJO", "RISIWARIBIKIRYOU",
                     "TIDAIYATIN", "ZEIRISIHOUSYUU", "TOKUSYUJIJOU", "OTHER"}));
}

TEST(IppanSchedulesTest, EmptyScheduleStillWritesEveryRowAndChild) {
    const XmlElement body = BuildBody(TKojinKessansyoRec{}, true);
    const Names kyuyoRow = {"SIMEI", "NENREI", "JUUJITUKISUU", "KYUURYOU", "SYOUYO", "GENSENZEIGAKU"};
    const XmlElement& kyuyo = body.at("KYUURYOUTINGIN");
    ASSERT_EQ(kyuyo.children.size(), 5u + 5u);
    for (int i = 0; i < 5; ++i) {
        const XmlElement& row = kyuyo.children[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.name, "KYUURYOU_UTIWAKE");
        EXPECT_EQ(row.attribute("COUNT"), std::to_string(i + 1));
        EXPECT_EQ(row.childNames(), kyuyoRow);
        for (const auto& c : row.children) EXPECT_EQ(c.text, "") << c.name;
    }
    const Names kyuyoNames = kyuyo.childNames();
    EXPECT_EQ(Names(kyuyoNames.begin() + 5, kyuyoNames.end()),
              (Names{"SONOTA_NINBUN", "SONOTA_JUUJITUKISUU", "SONOTA_KYUURYOU", "SONOTA_SYOUYO",
                     "SONOTA_GENSENZEIGAKU"}));

    const struct {
        const char* schedule;
        const char* row;
        std::size_t rows;
        Names children;
    } tables[] = {
        {"SENJUUSYA",
         "SENJUUSYA_UTIWAKE",
         5,
         {"SIMEI", "ZOKUGARA", "NENREI", "JUUJITUKISUU", "KYUURYOU", "SYOUYO", "GENSENZEIGAKU"}},
        {"RISIWARIBIKIRYOU",
         "RISI_UTIWAKE",
         2,
         {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "KARIIREKIN_KINGAKU", "RISIWARIBIKIRYOU",
          "HITUYOUKEIHIGAKU"}},
        {"TIDAIYATIN",
         "TIDAI_UTIWAKE",
         2,
         {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "TINSYAKUBUKKEN_JOUDAN", "TINSYAKUBUKKEN_GEDAN",
          "KENRIKIN", "KOUSINRYOU", "TINSYAKURYOU", "HITUYOUKEIHIGAKU"}},
        {"ZEIRISIHOUSYUU",
         "ZEIRISI_UTIWAKE",
         2,
         {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "HOUSYUU_KINGAKU", "HITUYOUKEIHIGAKU",
          "GENSENZEIGAKU"}},
    };
    for (const auto& t : tables) {
        const XmlElement& s = body.at(t.schedule);
        ASSERT_EQ(s.children.size(), t.rows) << t.schedule;
        for (std::size_t i = 0; i < t.rows; ++i) {
            EXPECT_EQ(s.children[i].name, t.row);
            EXPECT_EQ(s.children[i].attribute("COUNT"), std::to_string(i + 1));
            EXPECT_EQ(s.children[i].childNames(), t.children) << t.schedule;
        }
    }
    EXPECT_EQ(body.at("KASIDAOREKURIIRE").childNames(),
              (Names{"KOBETU_KURIIREGAKU", "IKKATU_KURIIREGOUKEIGAKU", "IKKATU_KURIIRERITU",
                     "IKKATU_KURIIREGENDOGAKU", "IKKATU_KURIIREGAKU"}));
    EXPECT_EQ(body.at("AOIROKOUJO").childNames(), (Names{"FUDOUSANSYOTOKU", "AOIROKOUJO_SENTAKU"}));
    EXPECT_EQ(body.at("TOKUSYUJIJOU").childNames(),
              (Names{"TOKUSYUJIJOU1", "TOKUSYUJIJOU2", "TOKUSYUJIJOU3", "TOKUSYUJIJOU4", "TOKUSYUJIJOU5"}));
}

TEST(IppanSchedulesTest, RowsCarryTheirFields) {
    TKojinKessansyoRec rec;
    rec.Kyuyo[1] = {"山田太郎",
                    35,
                    12,
                    Amount::fromYen(3000000),
                    Amount::fromYen(500000),
                    Amount::fromYen(3500000),
                    Amount::fromYen(120000)};
    rec.Kyuyo[2].Simei = "佐藤花子";  // age and months 0: empty text
    rec.Kyuyo[6] = {
        "3", 0, 24, Amount::fromYen(1800000), Amount(), Amount::fromYen(1800000), Amount::fromYen(9000)};
    rec.Kyuyo[7].Kyuuyo = Amount::fromYen(999);  // totals row: never written
    rec.Senjyu[5] = {"山田花子", "妻", 33, 12, Amount::fromYen(960000), Amount(), Amount(), Amount()};
    rec.Risi[2] = {"東京都", "A銀行", Amount::fromYen(5000000), Amount::parse("80000.5").value(),
                   Amount::fromYen(40000)};
    rec.Tidai[1] = {"大阪市",
                    "B氏",
                    "店舗",
                    "1階",
                    Amount::fromYen(100000),
                    Amount(),
                    Amount::fromYen(1200000),
                    Amount::fromYen(600000)};
    rec.Zeirisi[1] = {"C税理士", "事務所", Amount::fromYen(300000), Amount::fromYen(300000),
                      Amount::fromYen(30630)};
    rec.Kuriire1 = Amount::fromYen(10000);
    rec.Kuriire2 = Amount::fromYen(2000000);
    rec.Kuriire3 = Amount::fromYen(110000);
    rec.Kuriire4 = Amount::fromYen(66000);
    rec.Koujo6 = Amount::fromYen(100000);
    rec.Note[1] = std::string(100, 'n');
    rec.Note[5] = "特記事項  ";
    const XmlElement body = BuildBody(rec, true);

    const XmlElement& first = body.at("KYUURYOUTINGIN").children[0];
    EXPECT_EQ(first.textAt("SIMEI"), "山田太郎");
    EXPECT_EQ(first.textAt("NENREI"), "35");
    EXPECT_EQ(first.textAt("JUUJITUKISUU"), "12");
    EXPECT_EQ(first.textAt("KYUURYOU"), "3000000");
    EXPECT_EQ(first.textAt("SYOUYO"), "500000");
    EXPECT_EQ(first.textAt("GENSENZEIGAKU"), "120000");
    const XmlElement& second = body.at("KYUURYOUTINGIN").children[1];
    EXPECT_EQ(second.textAt("SIMEI"), "佐藤花子");
    EXPECT_EQ(second.textAt("NENREI"), "");
    EXPECT_EQ(second.textAt("JUUJITUKISUU"), "");
    EXPECT_EQ(body.textAt("KYUURYOUTINGIN/SONOTA_NINBUN"), "3");
    EXPECT_EQ(body.textAt("KYUURYOUTINGIN/SONOTA_JUUJITUKISUU"), "24");
    EXPECT_EQ(body.textAt("KYUURYOUTINGIN/SONOTA_KYUURYOU"), "1800000");
    EXPECT_EQ(body.textAt("KYUURYOUTINGIN/SONOTA_SYOUYO"), "");
    EXPECT_EQ(body.textAt("KYUURYOUTINGIN/SONOTA_GENSENZEIGAKU"), "9000");

    const XmlElement& fifth = body.at("SENJUUSYA").children[4];
    EXPECT_EQ(fifth.textAt("SIMEI"), "山田花子");
    EXPECT_EQ(fifth.textAt("ZOKUGARA"), "妻");
    EXPECT_EQ(fifth.textAt("NENREI"), "33");
    EXPECT_EQ(fifth.textAt("KYUURYOU"), "960000");

    const XmlElement& risi = body.at("RISIWARIBIKIRYOU").children[1];
    EXPECT_EQ(risi.textAt("JUUSYO_SIMEI_JOUDAN"), "東京都");
    EXPECT_EQ(risi.textAt("JUUSYO_SIMEI_GEDAN"), "A銀行");
    EXPECT_EQ(risi.textAt("KARIIREKIN_KINGAKU"), "5000000");
    EXPECT_EQ(risi.textAt("RISIWARIBIKIRYOU"), "80001");
    EXPECT_EQ(risi.textAt("HITUYOUKEIHIGAKU"), "40000");

    const XmlElement& tidai = body.at("TIDAIYATIN").children[0];
    EXPECT_EQ(tidai.textAt("TINSYAKUBUKKEN_JOUDAN"), "店舗");
    EXPECT_EQ(tidai.textAt("TINSYAKUBUKKEN_GEDAN"), "1階");
    EXPECT_EQ(tidai.textAt("KENRIKIN"), "100000");
    EXPECT_EQ(tidai.textAt("KOUSINRYOU"), "");
    EXPECT_EQ(tidai.textAt("TINSYAKURYOU"), "1200000");
    EXPECT_EQ(tidai.textAt("HITUYOUKEIHIGAKU"), "600000");

    const XmlElement& zeirisi = body.at("ZEIRISIHOUSYUU").children[0];
    EXPECT_EQ(zeirisi.textAt("HOUSYUU_KINGAKU"), "300000");
    EXPECT_EQ(zeirisi.textAt("GENSENZEIGAKU"), "30630");

    EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/KOBETU_KURIIREGAKU"), "10000");
    EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/IKKATU_KURIIREGOUKEIGAKU"), "2000000");
    EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/IKKATU_KURIIREGENDOGAKU"), "110000");
    EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/IKKATU_KURIIREGAKU"), "66000");
    EXPECT_EQ(body.textAt("AOIROKOUJO/FUDOUSANSYOTOKU"), "100000");
    EXPECT_EQ(body.textAt("TOKUSYUJIJOU/TOKUSYUJIJOU1"), std::string(80, 'n'));
    EXPECT_EQ(body.textAt("TOKUSYUJIJOU/TOKUSYUJIJOU2"), "");
    EXPECT_EQ(body.textAt("TOKUSYUJIJOU/TOKUSYUJIJOU5"), "特記事項");
    // The totals rows reach no element.
    for (const auto& row : body.at("KYUURYOUTINGIN").children)
        for (const auto& c : row.children) EXPECT_NE(c.text, "999");
}

TEST(IppanSchedulesTest, RateAndDeductionChoiceCodes) {
    const struct {
        int gyoushu;
        int koujo;
        const char* ritu;
        const char* sentaku;
    } cases[] = {{0, 0, "1", "1"}, {1, 1, "2", "2"}, {2, 2, "1", "0"}, {-1, -1, "1", "0"}};
    for (const auto& c : cases) {
        TKojinKessansyoRec rec;
        rec.GyoushuKubun = c.gyoushu;
        rec.KoujoKubun = c.koujo;
        const XmlElement body = BuildBody(rec, true);
        EXPECT_EQ(body.textAt("KASIDAOREKURIIRE/IKKATU_KURIIRERITU"), c.ritu) << c.gyoushu;
        EXPECT_EQ(body.textAt("AOIROKOUJO/AOIROKOUJO_SENTAKU"), c.sentaku) << c.koujo;
    }
}

}  // namespace
}  // namespace karuneo::incometax
