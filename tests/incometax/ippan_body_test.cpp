/*
 * Checks the general-business body that TSyotokuZeiDataMake writes from IppanRec. Each helper
 * builds a REPORT document, serialises it with ToBytes and parses it back, so every check sees the
 * bytes that were written. The tests cover the element order and counts of the four statements,
 * and which record line lands in which element, including that computed lines never do. They also
 * cover cutting of spare-line names, escaping of markup characters, and the same body written
 * under SONOTASYOTOKU for other income. Last come the schedules that UtiwakeUmu inserts between
 * the statements and OTHER, with their rows, fields and code values.
 */
#include "incometax/ippan_body.h"

#include <gtest/gtest.h>

#include <set>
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

// A schedule helper that returns DATA/EIGYOUSYOTOKU directly without checking the result code. The
// maker keeps only rec's address, so rec must outlive the call.
XmlElement BuildBody(const TKojinKessansyoRec& rec, bool utiwake) {
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.IppanRec = &rec;
    make.UtiwakeUmu = utiwake;
    make.MakeSyotokuZeiData(doc, kEigyouSyotoku, 0);
    return ParseXml(doc.ToBytes()).root.at("DATA/EIGYOUSYOTOKU");
}

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

// Builds DATA for `rec` below a bare root and returns the parsed DATA element.
struct Built {
    // Holds the result code from MakeSyotokuZeiData; the tests compare it with kKekkaMade.
    int kekka = 0;
    XmlElement data;
};

// Unlike BuildBody, this takes the income kind and returns all of DATA together with the result
// code, so a test can see which body element the kind selected.
Built Build(const TKojinKessansyoRec& rec, int syotokuSyurui, bool utiwake) {
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.IppanRec = &rec;
    make.UtiwakeUmu = utiwake;
    Built b;
    b.kekka = make.MakeSyotokuZeiData(doc, syotokuSyurui, 0);
    const auto parsed = ParseXml(doc.ToBytes());
    // REPORT must get exactly one child, DATA. A stray element beside it fails here.
    EXPECT_EQ(parsed.root.children.size(), 1u);
    b.data = parsed.root.at("DATA");
    return b;
}

// A record whose every line carries a different amount, so a line copied to the wrong element
// shows: profit-and-loss line L holds L yen, manufacturing line L holds 1000 + L, balance-sheet
// line L holds 2000 + L (assets) or 3000 + L (liabilities) at the opening and 10000 more at the
// close, monthly row R holds 4000 + R sales and 5000 + R purchases.
TKojinKessansyoRec NumberedRecord() {
    TKojinKessansyoRec rec;
    for (int l = 1; l <= 45; ++l) rec.Soneki[l].Kingaku = Yen(l);
    for (int l = 1; l <= 26; ++l) rec.Seizo[l].Kingaku = Yen(1000 + l);
    for (int l = 1; l <= 25; ++l) {
        rec.Sisan[l].KishuZan = Yen(2000 + l);
        rec.Sisan[l].KimatuZan = Yen(12000 + l);
        rec.Fusai[l].KishuZan = Yen(3000 + l);
        rec.Fusai[l].KimatuZan = Yen(13000 + l);
    }
    // Rows 1 to 12 are the months, and sales rows 13 and 14 go to KAJISYOUHI and ZATUSYUNYU. Sales
    // row 15 and purchase rows 13 to 15 are computed and never written.
    for (int r = 1; r <= 15; ++r) {
        rec.Tukibetu[r].Uriage = Yen(4000 + r);
        rec.Tukibetu[r].Siire = Yen(5000 + r);
    }
    return rec;
}

// Collects the children's texts in order, so two sections can be compared position by position.
std::vector<std::string> Texts(const XmlElement& e) {
    std::vector<std::string> out;
    for (const auto& c : e.children) out.push_back(c.text);
    return out;
}

TEST(IppanBodyTest, EmptyRecordWritesEveryElementEmpty) {
    const TKojinKessansyoRec rec;
    const Built b = Build(rec, kEigyouSyotoku, false);
    EXPECT_EQ(b.kekka, kKekkaMade);
    ASSERT_EQ(b.data.childNames(), std::vector<std::string>{"EIGYOUSYOTOKU"});
    const XmlElement& body = b.data.at("EIGYOUSYOTOKU");
    // Without breakdowns OTHER follows SEIZOUGENKA directly.
    EXPECT_EQ(body.childNames(), (std::vector<std::string>{"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE",
                                                           "TAISYAKUTAISYOUHYO", "SEIZOUGENKA", "OTHER"}));
    // Profit and loss writes 45 lines less 10 computed, plus 10 spare names. The monthly table
    // writes 14 sales rows and 12 purchase rows. The balance sheet writes 47 asset and 46
    // liability amounts, plus 7 and 14 spare names. Manufacturing writes 26 lines less 6 computed,
    // plus 8 names.
    const struct {
        const char* section;
        std::size_t count;  // amounts + names
    } sections[] = {{"SONEKIKEISANSYO", 35 + 10},
                    {"TUKIBETUURIAGESHIIRE", 26},
                    {"TAISYAKUTAISYOUHYO", 93 + 21},
                    {"SEIZOUGENKA", 20 + 8}};
    for (const auto& s : sections) {
        const XmlElement& e = body.at(s.section);
        ASSERT_EQ(e.children.size(), s.count) << s.section;
        // A repeated name would mean two lines share one element, so each name may appear only
        // once per section.
        std::set<std::string> unique;
        for (const auto& c : e.children) {
            EXPECT_EQ(c.text, "") << s.section << "/" << c.name;
            EXPECT_TRUE(c.children.empty());
            EXPECT_TRUE(unique.insert(c.name).second) << "duplicate " << c.name;
        }
    }
    // OTHER keeps its single element even when no group name is set.
    EXPECT_EQ(body.at("OTHER").childNames(), std::vector<std::string>{"KANYUUDANTAIMEI"});
}

TEST(IppanBodyTest, EachElementCarriesItsLine) {
    const TKojinKessansyoRec rec = NumberedRecord();
    const Built b = Build(rec, kEigyouSyotoku, false);
    const XmlElement& body = b.data.at("EIGYOUSYOTOKU");
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"SONEKIKEISANSYO/URIAGEKINGAKU", "1"},
        {"SONEKIKEISANSYO/KIMATUSYOHINTANAOROSIDAKA", "5"},
        {"SONEKIKEISANSYO/SOZEIKOUKA", "8"},
        {"SONEKIKEISANSYO/ZAPPI", "31"},
        {"SONEKIKEISANSYO/KURIMODOSI_KASIDAOREHIKIATEKIN", "34"},
        {"SONEKIKEISANSYO/SENJYUUSYAKYUUYO", "38"},
        {"SONEKIKEISANSYO/KURIIRE_YOBI2", "41"},
        {"TUKIBETUURIAGESHIIRE/URIAGEKINGAKU1", "4001"},
        {"TUKIBETUURIAGESHIIRE/URIAGEKINGAKU12", "4012"},
        {"TUKIBETUURIAGESHIIRE/KAJISYOUHI", "4013"},
        {"TUKIBETUURIAGESHIIRE/ZATUSYUNYU", "4014"},
        {"TUKIBETUURIAGESHIIRE/SIIREKINGAKU1", "5001"},
        {"TUKIBETUURIAGESHIIRE/SIIREKINGAKU12", "5012"},
        {"TAISYAKUTAISYOUHYO/GENKIN_KISYU", "2001"},
        {"TAISYAKUTAISYOUHYO/GENKIN_KIMATU", "12001"},
        {"TAISYAKUTAISYOUHYO/SISAN_YOBI7_KIMATU", "12023"},
        {"TAISYAKUTAISYOUHYO/JIGYOUNUSIKASI_KIMATU", "12024"},
        {"TAISYAKUTAISYOUHYO/KASIDAOREHIKIATEKIN_KISYU", "3014"},
        {"TAISYAKUTAISYOUHYO/FUSAISIHON_YOBI8_KIMATU", "13015"},
        {"TAISYAKUTAISYOUHYO/JIGYOUNUSIKARI_KIMATU", "13022"},
        {"TAISYAKUTAISYOUHYO/MOTOIREKIN_KISYU", "3023"},
        {"TAISYAKUTAISYOUHYO/KOUJYOMAESYOTOKUKINNGAKU_KIMATU", "13024"},
        {"SEIZOUGENKA/KIMATUGENZAIRYOUTANAOROSIDAKA", "1004"},
        {"SEIZOUGENKA/ROUMUHI", "1006"},
        {"SEIZOUGENKA/ZAPPI", "1020"},
        {"SEIZOUGENKA/KISYUHANSEIHIN", "1023"},
        {"SEIZOUGENKA/KIMATUHANSEIHIN", "1025"},
    };
    for (const auto& c : cases) EXPECT_EQ(body.textAt(c.path), c.text) << c.path;

    // Computed lines are never written: their values appear in no element.
    const std::set<std::string> computed = {"4",    "6",    "7",    "32",   "33",   "37",    "42",   "43",
                                            "44",   "45",   "4015", "5013", "5014", "5015",  "1003", "1005",
                                            "1021", "1022", "1024", "1026", "2025", "12025", "3025", "13025"};
    // Scanning every text in the four sections catches a computed line written under any element
    // name, not only under the one it might be expected at.
    for (const char* section :
         {"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE", "TAISYAKUTAISYOUHYO", "SEIZOUGENKA"})
        for (const std::string& t : Texts(body.at(section)))
            EXPECT_EQ(computed.count(t), 0u) << section << " " << t;
}

TEST(IppanBodyTest, SpareLineNamesAreCutToTwentyBytes) {
    TKojinKessansyoRec rec;
    // 19 bytes then a double-byte character: the cut at 20 bytes would split it.
    rec.Soneki[25].Name = "ABCDEFGHIJKLMNOPQRS電気代";
    rec.Soneki[41].Name = "  予備科目  ";
    rec.Sisan[17].Name = "あいうえおかきくけこさしす";  // 26 bytes
    rec.Fusai[21].Name = "未払消費税";
    rec.Seizo[19].Name = "外注加工費ABCDEFGHIJKL";  // 10 + 12 bytes
    const XmlElement body = Build(rec, kEigyouSyotoku, false).data.at("EIGYOUSYOTOKU");
    // The 20th byte would be the first half of a double-byte character, so the whole character is
    // dropped and 19 bytes remain.
    EXPECT_EQ(body.textAt("SONEKIKEISANSYO/KEIHI_YOBI1_KAMOKU"), "ABCDEFGHIJKLMNOPQRS");
    // Leading and trailing spaces are removed from the name.
    EXPECT_EQ(body.textAt("SONEKIKEISANSYO/KURIIRE_YOBI2_KAMOKU"), "予備科目");
    // Thirteen characters make 26 bytes; the first ten characters, 20 bytes, are kept.
    EXPECT_EQ(body.textAt("TAISYAKUTAISYOUHYO/SISAN_YOBI1_KAMOKU"), "あいうえおかきくけこ");
    EXPECT_EQ(body.textAt("TAISYAKUTAISYOUHYO/FUSAISIHON_YOBI14_KAMOKU"), "未払消費税");
    // Of 22 bytes, 20 are kept, so the last two letters are dropped.
    EXPECT_EQ(body.textAt("SEIZOUGENKA/SEIZOUKEIHI_YOBI8_KAMOKU"), "外注加工費ABCDEFGHIJ");
}

TEST(IppanBodyTest, OtherIncomeWritesTheSameBodyUnderItsOwnElement) {
    TKojinKessansyoRec rec = NumberedRecord();
    rec.AoKanyu = "青色申告会";
    const Built eigyou = Build(rec, kEigyouSyotoku, true);
    // The same record and breakdown setting are used for both kinds, so any difference between the
    // two bodies can come only from the income kind.
    const Built sonota = Build(rec, kSonotaSyotoku, true);
    EXPECT_EQ(sonota.kekka, kKekkaMade);
    ASSERT_EQ(sonota.data.childNames(), std::vector<std::string>{"SONOTASYOTOKU"});
    const XmlElement& a = eigyou.data.at("EIGYOUSYOTOKU");
    const XmlElement& b = sonota.data.at("SONOTASYOTOKU");
    // Every section, schedules included, must hold the same element names and the same texts in
    // the same order.
    EXPECT_EQ(a.childNames(), b.childNames());
    for (const auto& section : a.childNames())
        EXPECT_EQ(Texts(a.at(section)), Texts(b.at(section))) << section;
    EXPECT_EQ(b.textAt("OTHER/KANYUUDANTAIMEI"), "青色申告会");
}

TEST(IppanBodyTest, MarkupCharactersAreEscapedOnce) {
    TKojinKessansyoRec rec;
    rec.AoKanyu = "A&B <会> \"x\" 'y'";
    rec.Soneki[26].Name = "R&D";
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    TSyotokuZeiDataMake make;
    make.IppanRec = &rec;
    make.MakeSyotokuZeiData(doc, kEigyouSyotoku, 0);
    // The raw bytes are searched because parsing would undo the escaping and hide it.
    const std::string bytes = doc.ToBytes();
    // Each of & < > " ' must be written as its entity.
    EXPECT_NE(bytes.find("<KANYUUDANTAIMEI>A&amp;B &lt;"), std::string::npos);
    EXPECT_NE(bytes.find("&gt; &quot;x&quot; &apos;y&apos;</KANYUUDANTAIMEI>"), std::string::npos);
    EXPECT_NE(bytes.find("<KEIHI_YOBI2_KAMOKU>R&amp;D</KEIHI_YOBI2_KAMOKU>"), std::string::npos);
    // An ampersand escaped twice would show up as "&amp;amp;".
    EXPECT_EQ(bytes.find("&amp;amp;"), std::string::npos);
    const auto parsed = ParseXml(bytes);
    // Parsing the bytes back must give the group name exactly as it was set.
    EXPECT_EQ(parsed.root.textAt("DATA/EIGYOUSYOTOKU/OTHER/KANYUUDANTAIMEI"), rec.AoKanyu);
}

TEST(IppanSchedulesTest, WrittenOnlyWithBreakdownsBetweenStatementAndOther) {
    const TKojinKessansyoRec rec;
    EXPECT_EQ(BuildBody(rec, false).childNames(), (Names{"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE",
                                                         "TAISYAKUTAISYOUHYO", "SEIZOUGENKA", "OTHER"}));
    // The schedules are inserted between SEIZOUGENKA and OTHER; nothing else moves.
    EXPECT_EQ(BuildBody(rec, true).childNames(),
              (Names{"SONEKIKEISANSYO", "TUKIBETUURIAGESHIIRE", "TAISYAKUTAISYOUHYO", "SEIZOUGENKA",
                     "KYUURYOUTINGIN", "SENJUUSYA", "KASIDAOREKURIIRE", "AOIROKOUJO", "RISIWARIBIKIRYOU",
                     "TIDAIYATIN", "ZEIRISIHOUSYUU", "TOKUSYUJIJOU", "OTHER"}));
}

TEST(IppanSchedulesTest, EmptyScheduleStillWritesEveryRowAndChild) {
    const XmlElement body = BuildBody(TKojinKessansyoRec{}, true);
    const Names kyuyoRow = {"SIMEI", "NENREI", "JUUJITUKISUU", "KYUURYOU", "SYOUYO", "GENSENZEIGAKU"};
    const XmlElement& kyuyo = body.at("KYUURYOUTINGIN");
    // The table has five employee rows followed by five SONOTA elements that sit directly under
    // KYUURYOUTINGIN.
    ASSERT_EQ(kyuyo.children.size(), 5u + 5u);
    for (int i = 0; i < 5; ++i) {
        const XmlElement& row = kyuyo.children[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.name, "KYUURYOU_UTIWAKE");
        // COUNT numbers the rows from 1.
        EXPECT_EQ(row.attribute("COUNT"), std::to_string(i + 1));
        EXPECT_EQ(row.childNames(), kyuyoRow);
        for (const auto& c : row.children) EXPECT_EQ(c.text, "") << c.name;
    }
    const Names kyuyoNames = kyuyo.childNames();
    EXPECT_EQ(Names(kyuyoNames.begin() + 5, kyuyoNames.end()),
              (Names{"SONOTA_NINBUN", "SONOTA_JUUJITUKISUU", "SONOTA_KYUURYOU", "SONOTA_SYOUYO",
                     "SONOTA_GENSENZEIGAKU"}));

    // Even for an empty record, each table is written in full: five SENJUUSYA rows and two rows
    // for each of the others.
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
    // KASIDAOREKURIIRE, AOIROKOUJO and TOKUSYUJIJOU hold their fields directly, without row
    // elements.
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
    // Row 6 fills the SONOTA elements. Its name text "3" goes to SONOTA_NINBUN, and its zero bonus
    // writes empty text.
    rec.Kyuyo[6] = {
        "3", 0, 24, Amount::fromYen(1800000), Amount(), Amount::fromYen(1800000), Amount::fromYen(9000)};
    rec.Kyuyo[7].Kyuuyo = Amount::fromYen(999);  // totals row: never written
    rec.Senjyu[5] = {"山田花子", "妻", 33, 12, Amount::fromYen(960000), Amount(), Amount(), Amount()};
    // 80000.5 is expected as "80001": the half rounds up to the next whole yen.
    rec.Risi[2] = {"東京都", "A銀行", Amount::fromYen(5000000), Amount::parse("80000.5").value(),
                   Amount::fromYen(40000)};
    // The update fee is left unset, so KOUSINRYOU is expected to be empty.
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
    // Kuriire1 to Kuriire4 fill the four amount elements of KASIDAOREKURIIRE in order. The rate
    // element between them comes from GyoushuKubun instead.
    rec.Kuriire1 = Amount::fromYen(10000);
    rec.Kuriire2 = Amount::fromYen(2000000);
    rec.Kuriire3 = Amount::fromYen(110000);
    rec.Kuriire4 = Amount::fromYen(66000);
    // Koujo6 is written to AOIROKOUJO/FUDOUSANSYOTOKU.
    rec.Koujo6 = Amount::fromYen(100000);
    // This 100-byte note is cut to 80 bytes in this body.
    rec.Note[1] = std::string(100, 'n');
    // Trailing spaces are removed, so "特記事項" is written alone.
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
    // These five texts come from record row 6.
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
