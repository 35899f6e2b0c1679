// karuneo-export on a small hand-kept agriculture data set with the breakdowns, compared byte for
// byte with the whole file. Every expected value is worked out in the comments from the books and
// the statement tables the test writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "admin/chart.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using admin::Table;
using admin::Timestamp;
using admin::Value;

using test::I;
using test::Raw;
using test::S;
using test::Y;

// The fixture supplies dir_, a scratch folder for each test, and exportOf, which runs the export
// on a data folder with the given options and returns the exported bytes. Both tests below build
// their data under dir_.
class NougyouGoldenTest : public test::ExportProcessTest {};

// Accounts of the agriculture chart used here (code: statement line it prints on).
namespace farm {
// These codes go unchanged to open, post and postMonthly. The row and line notes say where each
// account's total should land, and the expected text below checks each of them element by element.
constexpr const char* kCash = "1110";             // assets row 1
constexpr const char* kProduce = "1210";          // assets row 8
constexpr const char* kOtherStock = "1220";       // assets row 11
constexpr const char* kFruitTrees = "1450";       // assets row 16
constexpr const char* kDrawings = "1710";         // assets row 24
constexpr const char* kReserve = "2310";          // liabilities row 14
constexpr const char* kCapital = "3120";          // liabilities row 23
constexpr const char* kSales = "4110";            // line 1
constexpr const char* kHousehold = "4120";        // line 2
constexpr const char* kMiscIncome = "4130";       // line 3
constexpr const char* kOpeningStock = "5110";     // line 5
constexpr const char* kClosingStock = "5310";     // line 6, credit natured
constexpr const char* kSeedlings = "6120";        // line 9
constexpr const char* kFertiliser = "6140";       // line 11
constexpr const char* kWages = "6250";            // line 22
constexpr const char* kVehicles = "6290";         // expense spare line 19 = line 26
constexpr const char* kSundry = "6390";           // expense line 23 = line 30
constexpr const char* kOpeningOther = "6410";     // line 32
constexpr const char* kClosingOther = "6420";     // line 33, credit natured
constexpr const char* kRearing = "6430";          // line 34, credit natured
constexpr const char* kReversal = "7110";         // line 37, credit natured
constexpr const char* kFamilySalary = "7210";     // line 41
constexpr const char* kReserveTransfer = "7220";  // line 42
}  // namespace farm

// The export writes a field with no value, zero amounts included, as a self-closed element. Long
// runs of unused fields are built here, in file order.
std::string Empty(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("<") + n + "/>";
    return s;
}
// Balance-sheet lines with neither balance.
std::string EmptyBoth(std::initializer_list<const char*> stems) {
    std::string s;
    for (const char* n : stems) s += std::string("<") + n + "_KISYU/><" + n + "_KIMATU/>";
    return s;
}
// Pairs the opening (_KISYU) and closing (_KIMATU) balance of one balance-sheet line, in that
// order. For example, Both("GENKIN", "800000", "1397000") gives the two cash elements with both
// values filled.
std::string Both(const char* stem, const char* kishu, const char* kimatu) {
    return std::string("<") + stem + "_KISYU>" + kishu + "</" + stem + "_KISYU><" + stem + "_KIMATU>" +
           kimatu + "</" + stem + "_KIMATU>";
}
// Rows 1..n of an empty schedule row element.
std::string EmptyRows(const char* row, int from, int to, std::initializer_list<const char*> children) {
    std::string s;
    // COUNT runs from from to to inclusive. So EmptyRows("TAHATA_UTIWAKE", 3, 6, ...) adds rows 3
    // to 6 after the two filled rows, and that schedule has six rows in all.
    for (int i = from; i <= to; ++i)
        s += std::string("<") + row + " COUNT=\"" + std::to_string(i) + "\">" + Empty(children) + "</" + row +
             ">";
    return s;
}
// Children shared by the TAHATA_UTIWAKE, KAJU_UTIWAKE and TOKUSYUSISETU_UTIWAKE rows.
// TIKUSANBUTU_UTIWAKE rows use a shorter list of their own.
constexpr std::initializer_list<const char*> kSyunyuChildren = {
    "KUBUN_JOUDAN",  "KUBUN_GEDAN",   "SAKUDUKEMENSEKI", "SYUUKAKURYOU",   "KISYU_SUURYOU",
    "KISYU_KINGAKU", "HANBAIKINGAKU", "KAJISYOUHI",      "KIMATU_SUURYOU", "KIMATU_KINGAKU"};
// Children of every row kind in NOUSANBUTUIGAITANAOROSI (MISYUUKAKU_, HANBAIDOUBUTU_, SYUBYOU_ and
// SONOTA_UTIWAKE), each giving quantity, unit and amount for the start and the end of the year.
constexpr std::initializer_list<const char*> kIgaiChildren = {
    "KUBUN",          "KISYU_SUURYOU", "KISYU_TANNI",   "KISYU_KINGAKU",
    "KIMATU_SUURYOU", "KIMATU_TANNI",  "KIMATU_KINGAKU"};

// Builds one year of books and every statement table the export reads, then writes them to a
// folder and runs the export. The result must match the expected text byte for byte, so any change
// in element order, empty-field form, rounding or truncation fails here.
TEST_F(NougyouGoldenTest, BooksAndSchedulesWithBreakdowns) {
    using namespace farm;
    // Uses the agriculture chart, so the file carries SYOTOKUSYURUI 4 and a NOUGYOUSYOTOKU section
    // where the general books give 1 and EIGYOUSYOTOKU. The chart also names spare lines that
    // nothing posts to.
    test::GoldenBooks b(admin::ChartOf(admin::BooksKind::Agriculture));
    // Opening balances: assets 800,000 + 100,000 + 30,000 + 200,000 = 1,130,000 against the
    // reserve 8,000 and capital 1,122,000.
    b.open(kCash, 800000);
    b.open(kProduce, 100000);
    b.open(kOtherStock, 30000);
    b.open(kFruitTrees, 200000);
    b.open(kReserve, 8000);
    b.open(kCapital, 1122000);
    // postMonthly repeats the entry in each of the twelve months: 12 x 150,000 = 1,800,000, both
    // on the sales line and in cash.
    b.postMonthly(kCash, kSales, 150000);
    // Household consumption is debited to drawings, not cash. That is why drawings close at 60,000
    // + 150,000 = 210,000 while cash never sees this 60,000.
    b.post(16, kDrawings, kHousehold, 60000);
    b.post(6, kCash, kMiscIncome, 25000);
    // Period 16 follows December's period 15 under the month mapping m + (m - 1) / 3 used with
    // GoldenBooks in the mid-year test. The opening stock leaves the produce account first, and
    // the counted closing stock comes back in after it.
    b.post(16, kOpeningStock, kProduce, 100000);
    b.post(16, kProduce, kClosingStock, 120000);
    // Cash expenses. Under that mapping, period 2 is February, 7 is June, 10 is August and 1 is
    // January. The statement lines shown carry only year totals.
    b.post(2, kSeedlings, kCash, 80000);
    // 12 x 10,000 = 120,000, the HIRYOUHI amount.
    b.postMonthly(kFertiliser, kCash, 10000);
    b.post(10, kWages, kCash, 240000);
    b.post(7, kVehicles, kCash, 33000);
    b.post(1, kSundry, kCash, 5000);
    b.post(16, kOpeningOther, kOtherStock, 30000);
    b.post(16, kOtherStock, kClosingOther, 45000);
    b.post(16, kFruitTrees, kRearing, 50000);
    b.post(16, kReserve, kReversal, 8000);
    // 12 x 50,000 = 600,000, the same sum the AO_KYUUYO row reports, so the family-salary line and
    // its schedule agree.
    b.postMonthly(kFamilySalary, kCash, 50000);
    b.post(16, kReserveTransfer, kReserve, 9000);
    // Period 13 is October under the mapping. This 150,000 is the cash part of the 210,000
    // drawings.
    b.post(13, kDrawings, kCash, 150000);
    b.setting("AO_YAGO", S("やまだ果樹園"));
    // One AO_SINKOKU row feeds the reserve and deduction sections. KURIIRE2 180,000 becomes
    // IKKATU_KURIIREGOUKEIGAKU, and KURIIRE4 9,000 becomes IKKATU_KURIIREGAKU, matching the posted
    // transfer. KOUJO6 100,000 becomes FUDOUSANSYOTOKU.
    b.table(Table{"AO_SINKOKU",
                  {"REC", "TEGAKI", "GYOUSHUKUBUN", "KURIIRE1", "KURIIRE2", "KURIIRE3", "KURIIRE4",
                   "KURIIRE5", "HASUU", "KOUJOKUBUN", "KOUJO6", "FUSAIRISI", "HIZUKE"},
                  {{I(1), I(0), I(1), Y(0), Y(180000), Y(0), Y(9000), Y(0), I(0), I(0), Y(100000), Y(70000),
                    Timestamp{EncodeDateOrZero(2026, 3, 10)}}}});
    // Y cells are whole units. Going by the expected rows, Raw cells are ten-thousandths:
    // Raw(125000) is 12.5 and prints 13, and Raw(25000) is 2.5 and prints 3, so halves round up.
    // Y(0) cells print empty, as row 2 shows. ITEM picks the schedule and REC the COUNT.
    b.table(Table{
        "AO_SYUNYU",
        {"ITEM", "REC", "KUBUN1", "KUBUN2", "MENSEKI", "SYUUKAKURYO", "KISHU_SURYO", "KISHU_KINGAKU",
         "HANBAIGAKU", "KAJISYOHIGAKU", "KIMATU_SURYO", "KIMATU_KINGAKU"},
        {{S("TAHATA"), I(1), S("米"), S("水稲"), Raw(125000), Y(7200), Y(400), Y(100000), Y(1200000),
          Y(60000), Raw(4804000), Y(120000)},
         {S("TAHATA"), I(2), S("野菜"), S("露地"), Y(30), Raw(25000), Y(0), Y(0), Y(300000), Y(0), Y(0),
          Y(0)},
         {S("KAJYU"), I(1), S("りんご"), S("成園"), Y(50), Y(12000), Y(0), Y(0), Y(300000), Y(0), Y(0), Y(0)},
         {S("NOUSANKEI"), I(1), S(""), S(""), Raw(925000), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0), Y(0)}}});
    // One row. Its 25,000 matches the miscellaneous income posted to 4130, and it fills
    // ZATU_UTIWAKE row 1 of three.
    b.table(Table{"AO_SYUNYU_ZASHUU", {"REC", "KUBUN", "KINGAKU"}, {{I(1), S("作付助成金"), Y(25000)}}});
    // ITEM picks the row kind: MISYUKAKU goes to MISYUUKAKU_UTIWAKE and SONOTA to SONOTA_UTIWAKE.
    // The unit text is copied as stored.
    b.table(
        Table{"AO_NOUSANBUTUIGAI",
              {"ITEM", "REC", "KUBUN", "KISHU_SURYO", "KISHU_TANI", "KISHU_KINGAKU", "KIMATU_SURYO",
               "KIMATU_TANI", "KIMATU_KINGAKU"},
              {{S("MISYUKAKU"), I(1), S("麦（未収穫）"), Y(40), S("ａ"), Y(18000), Y(40), S("ａ"), Y(27000)},
               {S("SONOTA"), I(1), S("肥料"), Y(30), S("袋"), Y(12000), Y(36), S("袋"), Y(18000)}}});
    // REC 1 fills the first named row. REC 4 fills the SONOTA_ fields instead of a fourth row.
    // SIKYU_GOKEI has no element in the file, zero GENSENZEIGAKU prints empty, and with no
    // second-line column SIMEI_JUUSYO_GEDAN stays empty.
    b.table(Table{"AO_YATOININHI",
                  {"REC", "SIMEI", "NISUU", "SIKYU_GENKIN", "SIKYU_GENBUTU", "SIKYU_GOKEI", "GENSENZEIGAKU"},
                  {{I(1), S("田中　一郎　上田市"), I(60), Y(200000), Y(10000), Y(210000), Y(0)},
                   {I(4), S("2"), I(20), Y(30000), Y(0), Y(30000), Y(0)}}});
    // SIMEI, TUZUKIGARA, NENREI, TUKISUU and KYUUYO reach SENJUUSYA_UTIWAKE row 1. SHOUYO and
    // GENSEN are zero and print empty. NUMBER, SENJYU and GOUKEI get no element of their own.
    b.table(Table{
        "AO_KYUUYO",
        {"REC", "NUMBER", "SENJYU", "SIMEI", "TUZUKIGARA", "NENREI", "TUKISUU", "KYUUYO", "SHOUYO", "GOUKEI",
         "GENSEN"},
        {{I(1), I(1), I(1), S("山田　花子"), S("妻"), I(52), I(12), Y(600000), Y(0), Y(600000), Y(0)}}});
    // The acquisition date comes from the three text columns of era year, month and day. MEISHOU1
    // and MEISHOU2 become the two name lines. ZENNENKURIKOSIGAKU, IKUSEI_SYUBYOUHI and
    // IKUSEI_HIRYOUHI give 300,000, 20,000 and 30,000, and every zero column prints empty.
    b.table(Table{"AO_KAJYU",
                  {"REC", "MEISHOU1", "MEISHOU2", "SYUTOKUHIZUKE_YY", "SYUTOKUHIZUKE_MM", "SYUTOKUHIZUKE_DD",
                   "ZENNENKURIKOSIGAKU", "IKUSEI_SYUBYOUHI", "IKUSEI_HIRYOUHI", "IKUSEI_SYOKEI",
                   "IKUSEI_SYUNYUGAKU", "IKUSEI_KASANGAKU", "SYUTOKUGAKU", "YOKUNENKURIKOSIGAKU"},
                  {{I(1), S("りんご若木"), S("ふじ　50本"), S("H30"), S("04"), S("01"), Y(300000), Y(20000),
                    Y(30000), Y(0), Y(0), Y(0), Y(0), Y(0)},
                   {I(2), S("子牛"), S("黒毛和種"), S("R"), S("06"), S("15"), Y(0), Y(0), Y(0), Y(0), Y(0),
                    Y(0), Y(0), Y(0)}}});
    // One calculation-method row fills KEISANHOUHOU1. KEISANHOUHOU2 to 4 stay empty.
    b.table(Table{"AO_KAJYU_KEISAN", {"REC", "KEISANHOUHOU"}, {{I(1), S("育成費用は実額により計算")}}});
    // One land-rent row, copied column for column. MENSEKI is a whole Y value and prints as 3000.
    // The schedule has two rows.
    b.table(Table{"AO_TIDAI_CHINSHAKU",
                  {"REC", "JYUSHO1", "JYUSHO2", "KOSAKURYO", "MENSEKI", "SHIHARAIGAKU"},
                  {{I(1), S("上田市中之条１２３"), S("地主　次郎"), S("金銭"), Y(3000), Y(96000)}}});
    // Note 1 is 26 characters, which is 52 bytes in Shift_JIS, so it fits the 56-byte limit whole.
    // Note 2 is 30 characters and is cut.
    b.table(Table{"AO_NOTE",
                  {"REC", "NOTE"},
                  {{I(1), S("軽トラックの家事使用分は事業主貸に振り替えています。")},
                   {I(2), S("令和七年に軽トラックを買い替え、旧車両は下取りに出しました。")}}});
    // The books and tables must be on disk before the export runs on this folder.
    const fs::path data = dir_.path() / "farm";
    b.write(data);

    // Balance check for the closing column: 1,397,000 + 120,000 + 45,000 + 250,000 + 210,000 =
    // 2,022,000 in assets, against the reserve, capital and income.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<REPORT><SYSTEM><GYOUMUPREFIX>ST14</GYOUMUPREFIX><VERSION>1</VERSION><FUNCTIONID>1</FUNCTIONID>"
        "<CONNECTEDPROGRAMVER>8.0.0</CONNECTEDPROGRAMVER><PROGRAMNAME>会計&#134071;</PROGRAMNAME>"
        "<PROGRAMVER>8.1.0</PROGRAMVER></SYSTEM>"
        "<BASIC><KOMONSAKINAME>山田農園</KOMONSAKINAME><AOSIROKUBUN>1</AOSIROKUBUN>"
        "<JIGYOUNENDOFROM>20250101</JIGYOUNENDOFROM><JIGYOUNENDOTO>20251231</JIGYOUNENDOTO>"
        "<SYOTOKUSYURUI>4</SYOTOKUSYURUI></BASIC>"
        "<DATA><NOUGYOUSYOTOKU><SONEKIKEISANSYO>"
        // Sales 150,000 x 12; household consumption and miscellaneous income as posted.
        "<HANBAIKINGAKU>1800000</HANBAIKINGAKU>"
        "<KAJISYOUHI_JIGYOUSYOUHIKINGAKU>60000</KAJISYOUHI_JIGYOUSYOUHIKINGAKU><ZASYUUNYUU>25000</ZASYUUNYUU>"
        // Produce stock: the opening 100,000 moved to its line; the closing account is credit
        // natured and rule B keeps its 120,000 positive.
        "<NOUSANBUTUNOTANAOROSIDAKA_KISYU>100000</NOUSANBUTUNOTANAOROSIDAKA_KISYU>"
        "<NOUSANBUTUNOTANAOROSIDAKA_KIMATU>120000</NOUSANBUTUNOTANAOROSIDAKA_KIMATU>"
        "<SOZEIKOUKA/><SYUBYOUHI>80000</SYUBYOUHI><SOTIKUHI/>"
        // Fertiliser 10,000 x 12.
        "<HIRYOUHI>120000</HIRYOUHI>" +
        Empty({"SIRYOUHI", "NOUGUHI", "NOUYAKUEISEIHI", "SYOZAIRYOUHI", "SYUUZENHI", "DOURYOKUKOUNETUHI",
               "SAGYOUYOUIRYOUHI", "NOUGYOUKYOUSAIKAKEKIN", "GENKASHOUKYAKUHI", "NIZUKURIUNTINTESUURYOU"}) +
        "<KONINHI>240000</KONINHI>" + Empty({"RISIWARIBIKIRYOU", "TIDAI_TINSYAKURYOU", "TOTIKAIRYOUHI"}) +
        // Vehicle costs sit on expense spare line 19, the statement's line 26.
        "<KEIHI_YOBI1>33000</KEIHI_YOBI1>" + Empty({"KEIHI_YOBI2", "KEIHI_YOBI3", "KEIHI_YOBI4"}) +
        "<ZAPPI>5000</ZAPPI>"
        // Non-produce stock 30,000 at the start and 45,000 at the end (credit natured, rule B);
        // rearing costs of 50,000 carried to the fruit trees (credit natured, rule B).
        "<NOUSANBUTUIGAINOTANAOROSIDAKA_KISYU>30000</NOUSANBUTUIGAINOTANAOROSIDAKA_KISYU>"
        "<NOUSANBUTUIGAINOTANAOROSIDAKA_KIMATU>45000</NOUSANBUTUIGAINOTANAOROSIDAKA_KIMATU>"
        "<KAJYUGYUUBATONOIKUSEIHIYOU>50000</KAJYUGYUUBATONOIKUSEIHIYOU>"
        "<KURIMODOSI_KASIDAOREHIKIATEKIN>8000</KURIMODOSI_KASIDAOREHIKIATEKIN>" +
        Empty({"KURIMODOSI_YOBI1", "KURIMODOSI_YOBI2"}) +
        // Family salary 50,000 x 12.
        "<SENJYUUSYAKYUUYO>600000</SENJYUUSYAKYUUYO>"
        "<KURIIRE_KASIDAOREHIKIATEKIN>9000</KURIIRE_KASIDAOREHIKIATEKIN>" +
        Empty({"KURIIRE_YOBI1", "KURIIRE_YOBI2"}) +
        // Spare-line names are the names of the accounts on lines 26 and 27 (fees are not posted
        // but their account still names the line).
        "<KEIHI_YOBI1_KAMOKU>車両費</KEIHI_YOBI1_KAMOKU><KEIHI_YOBI2_KAMOKU>支払手数料</KEIHI_YOBI2_KAMOKU>" +
        Empty({"KEIHI_YOBI3_KAMOKU", "KEIHI_YOBI4_KAMOKU", "KURIMODOSI_YOBI1_KAMOKU",
               "KURIMODOSI_YOBI2_KAMOKU", "KURIIRE_YOBI1_KAMOKU", "KURIIRE_YOBI2_KAMOKU"}) +
        // The beef-cattle amount read from FUSAIRISI.
        "<NIKUYOUGYUU_TOKUREI>70000</NIKUYOUGYUU_TOKUREI></SONEKIKEISANSYO>"
        "<TAISYAKUTAISYOUHYO>"
        // Cash: 800,000 + 1,800,000 sales + 25,000 - 80,000 - 120,000 - 240,000 - 33,000 - 5,000
        // - 600,000 family salary - 150,000 drawings = 1,397,000.
        + Both("GENKIN", "800000", "1397000") +
        EmptyBoth({"FUTUUYOKIN", "TEIKIYOKIN", "SONOTANOYOKIN", "URIKAKEKIN", "MISYUUKIN", "YUUKASYOUKEN"}) +
        // Produce: 100,000 - 100,000 + 120,000.
        Both("NOUSANBUTUTO", "100000", "120000") + EmptyBoth({"MISYUKAKUNOUSANBUTUTO", "MISEIJYUKUNOKAJYU"}) +
        // Other stock: 30,000 - 30,000 + 45,000.
        Both("HIRYOUSONOTANOTYOZOUHIN", "30000", "45000") +
        EmptyBoth({"MAEBARAIKIN", "KASITUKEKIN", "TATEMONO_KOUTIKUBUTU", "NOUKIGUTO"}) +
        // Fruit trees: 200,000 + 50,000 rearing costs.
        Both("KAJYU_GYUUBATO", "200000", "250000") +
        EmptyBoth({"TOTI", "TOTIKAIRYOUJIGYOU_JYUEKISYAFUTANKIN", "SISAN_YOBI1", "SISAN_YOBI2", "SISAN_YOBI3",
                   "SISAN_YOBI4", "SISAN_YOBI5"}) +
        // Drawings: 60,000 household consumption + 150,000 cash; closing only.
        "<JIGYOUNUSIKASI_KIMATU>210000</JIGYOUNUSIKASI_KIMATU>" +
        EmptyBoth({"KAIKAKEKIN", "SYUKUNYUUKIN", "MIBARAIKIN", "MAIUKEKIN", "AZUKARIKIN", "FUSAISIHON_YOBI1",
                   "FUSAISIHON_YOBI2", "FUSAISIHON_YOBI3", "FUSAISIHON_YOBI4", "FUSAISIHON_YOBI5",
                   "FUSAISIHON_YOBI6", "FUSAISIHON_YOBI7", "FUSAISIHON_YOBI8"}) +
        // Reserve: 8,000 reversed, 9,000 set aside.
        Both("KASIDAOREHIKIATEKIN", "8000", "9000") +
        EmptyBoth({"FUSAISIHON_YOBI9", "FUSAISIHON_YOBI10", "FUSAISIHON_YOBI11", "FUSAISIHON_YOBI12",
                   "FUSAISIHON_YOBI13", "FUSAISIHON_YOBI14", "FUSAISIHON_YOBI15"}) +
        "<JIGYOUNUSIKARI_KIMATU/>" + Both("MOTOIREKIN", "1122000", "1122000") +
        // Income before the deduction: line 7 = 1,885,000 - 100,000 + 120,000 = 1,905,000;
        // line 31 = 80,000 + 120,000 + 240,000 + 33,000 + 5,000 = 478,000; line 35 = 478,000
        // + 30,000 - 45,000 - 50,000 = 413,000; line 36 = 1,492,000; line 46 = 1,492,000 + 8,000
        // - 609,000 = 891,000. Assets 2,022,000 = 9,000 + 1,122,000 + 891,000.
        "<KOUJYOMAESYOTOKUKINNGAKU_KIMATU>891000</KOUJYOMAESYOTOKUKINNGAKU_KIMATU>"
        // Spare rows 19 (assets) and 6 (liabilities) carry the consumption-tax accounts' names.
        "<SISAN_YOBI1_KAMOKU>仮払消費税</SISAN_YOBI1_KAMOKU>" +
        Empty({"SISAN_YOBI2_KAMOKU", "SISAN_YOBI3_KAMOKU", "SISAN_YOBI4_KAMOKU", "SISAN_YOBI5_KAMOKU"}) +
        "<FUSAISIHON_YOBI1_KAMOKU>仮受消費税</FUSAISIHON_YOBI1_KAMOKU>" +
        Empty({"FUSAISIHON_YOBI2_KAMOKU", "FUSAISIHON_YOBI3_KAMOKU", "FUSAISIHON_YOBI4_KAMOKU",
               "FUSAISIHON_YOBI5_KAMOKU", "FUSAISIHON_YOBI6_KAMOKU", "FUSAISIHON_YOBI7_KAMOKU",
               "FUSAISIHON_YOBI8_KAMOKU", "FUSAISIHON_YOBI9_KAMOKU", "FUSAISIHON_YOBI10_KAMOKU",
               "FUSAISIHON_YOBI11_KAMOKU", "FUSAISIHON_YOBI12_KAMOKU", "FUSAISIHON_YOBI13_KAMOKU",
               "FUSAISIHON_YOBI14_KAMOKU", "FUSAISIHON_YOBI15_KAMOKU"}) +
        "</TAISYAKUTAISYOUHYO>"
        "<SYUUNYUUKINGAKU>"
        // Areas and quantities are whole units: 12.5 gives 13, 480.4 gives 480, 2.5 gives 3.
        "<TAHATA_UTIWAKE COUNT=\"1\"><KUBUN_JOUDAN>米</KUBUN_JOUDAN><KUBUN_GEDAN>水稲</KUBUN_GEDAN>"
        "<SAKUDUKEMENSEKI>13</SAKUDUKEMENSEKI><SYUUKAKURYOU>7200</SYUUKAKURYOU><KISYU_SUURYOU>400</"
        "KISYU_SUURYOU>"
        "<KISYU_KINGAKU>100000</KISYU_KINGAKU><HANBAIKINGAKU>1200000</HANBAIKINGAKU><KAJISYOUHI>60000</"
        "KAJISYOUHI>"
        "<KIMATU_SUURYOU>480</KIMATU_SUURYOU><KIMATU_KINGAKU>120000</KIMATU_KINGAKU></TAHATA_UTIWAKE>"
        "<TAHATA_UTIWAKE COUNT=\"2\"><KUBUN_JOUDAN>野菜</KUBUN_JOUDAN><KUBUN_GEDAN>露地</KUBUN_GEDAN>"
        "<SAKUDUKEMENSEKI>30</SAKUDUKEMENSEKI><SYUUKAKURYOU>3</SYUUKAKURYOU><KISYU_SUURYOU/><KISYU_KINGAKU/>"
        "<HANBAIKINGAKU>300000</HANBAIKINGAKU><KAJISYOUHI/><KIMATU_SUURYOU/><KIMATU_KINGAKU/></"
        "TAHATA_UTIWAKE>" +
        EmptyRows("TAHATA_UTIWAKE", 3, 6, kSyunyuChildren) +
        "<KAJU_UTIWAKE COUNT=\"1\"><KUBUN_JOUDAN>りんご</KUBUN_JOUDAN><KUBUN_GEDAN>成園</KUBUN_GEDAN>"
        "<SAKUDUKEMENSEKI>50</SAKUDUKEMENSEKI><SYUUKAKURYOU>12000</SYUUKAKURYOU><KISYU_SUURYOU/"
        "><KISYU_KINGAKU/>"
        "<HANBAIKINGAKU>300000</HANBAIKINGAKU><KAJISYOUHI/><KIMATU_SUURYOU/><KIMATU_KINGAKU/></"
        "KAJU_UTIWAKE>" +
        EmptyRows("KAJU_UTIWAKE", 2, 3, kSyunyuChildren) +
        EmptyRows("TOKUSYUSISETU_UTIWAKE", 1, 3, kSyunyuChildren) +
        EmptyRows("TIKUSANBUTU_UTIWAKE", 1, 3,
                  {"KUBUN_JOUDAN", "KUBUN_GEDAN", "SAKUDUKEMENSEKI", "SYUUKAKURYOU", "HANBAIKINGAKU",
                   "KAJISYOUHI"}) +
        "<ZATU_UTIWAKE COUNT=\"1\"><KUBUN>作付助成金</KUBUN><KINGAKU>25000</KINGAKU></ZATU_UTIWAKE>" +
        EmptyRows("ZATU_UTIWAKE", 2, 3, {"KUBUN", "KINGAKU"}) +
        // The produce totals row (area 92.5 read from the table) is not written.
        "</SYUUNYUUKINGAKU><NOUSANBUTUIGAITANAOROSI>"
        "<MISYUUKAKU_UTIWAKE COUNT=\"1\"><KUBUN>麦（未収穫）</KUBUN><KISYU_SUURYOU>40</KISYU_SUURYOU>"
        "<KISYU_TANNI>ａ</KISYU_TANNI><KISYU_KINGAKU>18000</KISYU_KINGAKU><KIMATU_SUURYOU>40</KIMATU_SUURYOU>"
        "<KIMATU_TANNI>ａ</KIMATU_TANNI><KIMATU_KINGAKU>27000</KIMATU_KINGAKU></MISYUUKAKU_UTIWAKE>" +
        EmptyRows("MISYUUKAKU_UTIWAKE", 2, 5, kIgaiChildren) +
        EmptyRows("HANBAIDOUBUTU_UTIWAKE", 1, 5, kIgaiChildren) +
        EmptyRows("SYUBYOU_UTIWAKE", 1, 8, kIgaiChildren) +
        "<SONOTA_UTIWAKE COUNT=\"1\"><KUBUN>肥料</KUBUN><KISYU_SUURYOU>30</KISYU_SUURYOU>"
        "<KISYU_TANNI>袋</KISYU_TANNI><KISYU_KINGAKU>12000</KISYU_KINGAKU><KIMATU_SUURYOU>36</KIMATU_SUURYOU>"
        "<KIMATU_TANNI>袋</KIMATU_TANNI><KIMATU_KINGAKU>18000</KIMATU_KINGAKU></SONOTA_UTIWAKE>" +
        EmptyRows("SONOTA_UTIWAKE", 2, 3, kIgaiChildren) +
        "</NOUSANBUTUIGAITANAOROSI><YATOININHI>"
        "<YATOININHI_UTIWAKE COUNT=\"1\"><SIMEI_JUUSYO_JOUDAN>田中　一郎　上田市</SIMEI_JUUSYO_JOUDAN>"
        "<SIMEI_JUUSYO_GEDAN/><NISSUU>60</NISSUU><GENKIN>200000</GENKIN><GENBUTU>10000</GENBUTU>"
        "<GENSENZEIGAKU/></YATOININHI_UTIWAKE>" +
        EmptyRows(
            "YATOININHI_UTIWAKE", 2, 3,
            {"SIMEI_JUUSYO_JOUDAN", "SIMEI_JUUSYO_GEDAN", "NISSUU", "GENKIN", "GENBUTU", "GENSENZEIGAKU"}) +
        // Row 4 of the table, all other workers, with its head count as text.
        "<SONOTA_NINBUN>2</SONOTA_NINBUN><SONOTA_NISSUU>20</SONOTA_NISSUU><SONOTA_GENKIN>30000</"
        "SONOTA_GENKIN>"
        "<SONOTA_GENBUTU/><SONOTA_GENSENZEIGAKU/></YATOININHI>"
        "<SENJUUSYA><SENJUUSYA_UTIWAKE COUNT=\"1\"><SIMEI>山田　花子</SIMEI><ZOKUGARA>妻</ZOKUGARA>"
        "<NENREI>52</NENREI><JUUJITUKISUU>12</JUUJITUKISUU><KYUURYOU>600000</KYUURYOU><SYOUYO/"
        "><GENSENZEIGAKU/>"
        "</SENJUUSYA_UTIWAKE>" +
        EmptyRows("SENJUUSYA_UTIWAKE", 2, 4,
                  {"SIMEI", "ZOKUGARA", "NENREI", "JUUJITUKISUU", "KYUURYOU", "SYOUYO", "GENSENZEIGAKU"}) +
        "</SENJUUSYA><KAJUGYUUBAHIYOU>"
        // "H30" is read as Heisei 30 although the year 2025 is in Reiwa: 2018-04-01.
        "<KAJUGYUUBA_UTIWAKE COUNT=\"1\"><MEISYOU_JOUDAN>りんご若木</MEISYOU_JOUDAN>"
        "<MEISYOU_GEDAN>ふじ　50本</MEISYOU_GEDAN><SYUTOKU_NENGAPPI>20180401</SYUTOKU_NENGAPPI>"
        "<KURIKOSIGAKU>300000</KURIKOSIGAKU><SYUBYOUHI_TANETUKERYOU>20000</SYUBYOUHI_TANETUKERYOU>"
        "<HIRYOU_TOUKAHIYOU>30000</HIRYOU_TOUKAHIYOU><SYUUNYUU/><SYUTOKUKAGAKU/></KAJUGYUUBA_UTIWAKE>"
        // "R" alone has no era year: no date.
        "<KAJUGYUUBA_UTIWAKE COUNT=\"2\"><MEISYOU_JOUDAN>子牛</MEISYOU_JOUDAN>"
        "<MEISYOU_GEDAN>黒毛和種</MEISYOU_GEDAN><SYUTOKU_NENGAPPI/><KURIKOSIGAKU/><SYUBYOUHI_TANETUKERYOU/>"
        "<HIRYOU_TOUKAHIYOU/><SYUUNYUU/><SYUTOKUKAGAKU/></KAJUGYUUBA_UTIWAKE>"
        "<KEISANHOUHOU1>育成費用は実額により計算</KEISANHOUHOU1><KEISANHOUHOU2/><KEISANHOUHOU3/"
        "><KEISANHOUHOU4/>"
        "</KAJUGYUUBAHIYOU><TINSYAKURYOU>"
        "<TINSYAKURYOU_UTIWAKE COUNT=\"1\"><JUUSYO_SIMEI_JOUDAN>上田市中之条１２３</JUUSYO_SIMEI_JOUDAN>"
        "<JUUSYO_SIMEI_GEDAN>地主　次郎</JUUSYO_SIMEI_GEDAN><KOSAKURYOU_TINKOURYOU>金銭</"
        "KOSAKURYOU_TINKOURYOU>"
        "<MENSEKISUURYOU>3000</MENSEKISUURYOU><SIHARAIGAKU>96000</SIHARAIGAKU></TINSYAKURYOU_UTIWAKE>" +
        EmptyRows("TINSYAKURYOU_UTIWAKE", 2, 2,
                  {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "KOSAKURYOU_TINKOURYOU", "MENSEKISUURYOU",
                   "SIHARAIGAKU"}) +
        "</TINSYAKURYOU><RISIWARIBIKIRYOU>" +
        EmptyRows("RISI_UTIWAKE", 1, 2,
                  {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "KARIIREKIN_KINGAKU", "RISIWARIBIKIRYOU",
                   "HITUYOUKEIHIGAKU"}) +
        "</RISIWARIBIKIRYOU><ZEIRISIHOUSYUU>" +
        EmptyRows("ZEIRISI_UTIWAKE", 1, 2,
                  {"JUUSYO_SIMEI_JOUDAN", "JUUSYO_SIMEI_GEDAN", "HOUSYUU_KINGAKU", "HITUYOUKEIHIGAKU",
                   "GENSENZEIGAKU"}) +
        "</ZEIRISIHOUSYUU>"
        // No rate and no limit element on this statement.
        "<KASIDAOREKURIIRE><KOBETU_KURIIREGAKU/><IKKATU_KURIIREGOUKEIGAKU>180000</IKKATU_KURIIREGOUKEIGAKU>"
        "<IKKATU_KURIIREGAKU>9000</IKKATU_KURIIREGAKU></KASIDAOREKURIIRE>"
        "<AOIROKOUJO><FUDOUSANSYOTOKU>100000</FUDOUSANSYOTOKU><AOIROKOUJO_SENTAKU>1</AOIROKOUJO_SENTAKU>"
        "</AOIROKOUJO><TOKUSYUJIJOU>"
        "<TOKUSYUJIJOU1>軽トラックの家事使用分は事業主貸に振り替えています。</TOKUSYUJIJOU1>"
        // 60 bytes cut to 56: the last two characters go.
        "<TOKUSYUJIJOU2>令和七年に軽トラックを買い替え、旧車両は下取りに出しまし</TOKUSYUJIJOU2>" +
        Empty({"TOKUSYUJIJOU3", "TOKUSYUJIJOU4", "TOKUSYUJIJOU5", "TOKUSYUJIJOU6", "TOKUSYUJIJOU7",
               "TOKUSYUJIJOU8", "TOKUSYUJIJOU9", "TOKUSYUJIJOU10"}) +
        "</TOKUSYUJIJOU><OTHER><NOUENMEI>やまだ果樹園</NOUENMEI></OTHER></NOUGYOUSYOTOKU></DATA></REPORT>";
    // With --breakdowns, the schedule sections follow TAISYAKUTAISYOUHYO. The second test uses the
    // same option to reach SYUTOKU_NENGAPPI.
    EXPECT_TRUE(test::SameFile(exportOf(data, "--breakdowns"), expected));
}

// The rearing-cost dates are read in the era table of the installation's system database: an era
// added there (made up here: "架空", sign K, from 2024-04-01) dates a row stored as K01/06/01 on
// 2024-06-01; without a system database the built-in table knows no such sign.
TEST_F(NougyouGoldenTest, AnEraAddedToTheSystemDatabaseDatesTheRearingRows) {
    using namespace farm;
    // Only two opening balances and a short AO_KAJYU table, because the test looks at the
    // rearing-row dates alone. With no MEISHOU2 column, MEISYOU_GEDAN prints empty.
    test::GoldenBooks b(admin::ChartOf(admin::BooksKind::Agriculture));
    b.open(kCash, 100000);
    b.open(kCapital, 100000);
    b.table(Table{"AO_KAJYU",
                  {"REC", "MEISHOU1", "SYUTOKUHIZUKE_YY", "SYUTOKUHIZUKE_MM", "SYUTOKUHIZUKE_DD"},
                  {{I(1), S("子牛"), S("K01"), S("06"), S("01")},
                   {I(2), S("りんご若木"), S("R05"), S("04"), S("01")}}});
    const fs::path data = dir_.path() / "farm";
    b.write(data);
    // Row 1's date as the added era should give it: K01/06/01 becomes 2024-06-01, which pairs era
    // year 1 with the offset 2024 inserted below.
    const std::string kayu = "<SYUTOKU_NENGAPPI>20240601</SYUTOKU_NENGAPPI>";
    // Row 2 goes through the built-in Reiwa entry: R05/04/01 is 2023-04-01, expected in both runs.
    const std::string reiwa = "<SYUTOKU_NENGAPPI>20230401</SYUTOKU_NENGAPPI>";

    // The export writes Shift_JIS, so its bytes are turned into UTF-8 before searching for this
    // file's UTF-8 literals.
    std::string file = Cp932ToUtf8(exportOf(data, "--breakdowns"));
    // Before any system database exists, sign K is unknown. There is no 2024 date, and the row
    // keeps an empty date element right after its empty second name line.
    EXPECT_EQ(file.find(kayu), std::string::npos);
    EXPECT_NE(file.find("<MEISYOU_JOUDAN>子牛</MEISYOU_JOUDAN><MEISYOU_GEDAN/><SYUTOKU_NENGAPPI/>"),
              std::string::npos);
    EXPECT_NE(file.find(reiwa), std::string::npos);

    // The installation as karuneo-admin leaves it: the system database and the local settings that
    // name its folder, below the same data root the export runs with.
    const std::string admin = "KARUNEO_DATA_ROOT='" + (dir_.path() / "root").string() +
                              "' KARUNEO_REGISTRY='" + (dir_.path() / "installed.ini").string() +
                              "' '" KARUNEO_BINARY_DIR "/karuneo-admin' init-system '" +
                              (dir_.path() / "system").string() + "' >/dev/null 2>&1";
    // The admin tool runs through the shell with its output thrown away. A nonzero result stops
    // the test here, since every later check needs the database it creates.
    ASSERT_EQ(std::system(admin.c_str()), 0);
    // ExecuteOn runs the SQL on the database that init-system created. Only GENGO gains a row, and
    // the data folder stays as it was.
    test::ExecuteOn(dir_.path() / "system" / "qxaccdef.fdb",
                    {"INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) "
                     "VALUES ('架空', 'K', '2024-04-01', 2024)"});

    // The same data is exported again. The only change is the new era row, which the export now
    // reaches through the data root's settings.
    file = Cp932ToUtf8(exportOf(data, "--breakdowns"));
    EXPECT_NE(file.find(kayu), std::string::npos);
    EXPECT_NE(file.find(reiwa), std::string::npos) << "the older eras stay";
}

}  // namespace
}  // namespace karuneo
