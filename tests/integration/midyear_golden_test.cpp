// karuneo-export on a small hand-kept general data set whose books begin in April, made
// tax-exclusive, compared byte for byte with the whole file; the same books kept from January give
// the same file. The set holds an expense on a line the operating profit collects itself and a
// named spare line of the manufacturing cost. Every expected value is worked out in the comments.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "admin/chart.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using admin::Role;

class MidYearGoldenTest : public test::ExportProcessTest {};

// Statement lines and accounts: the tax accounts print on spare balance-sheet lines, the sales
// promotion (trial-balance group 6190, which total 6200 collects itself) on spare expense line 5,
// the factory supplies on spare manufacturing line 1.
constexpr admin::StatementLine kLines[] = {
    {1, "1100", 1, "現金"},
    {17, "1100", 17, ""},
    {18, "1100", 24, "事業主貸"},
    {25, "2100", 7, ""},
    {27, "2100", 22, "事業主借"},
    {28, "2100", 23, "元入金"},
    {29, "2100", 24, "青色申告特別控除前の所得金額"},
    {30, "4100", 1, "売上(収入)金額"},
    {34, "5200", 1, "仕入金額(製品製造原価)"},
    {38, "6100", 3, "水道光熱費"},
    {58, "6100", 22, ""},
    {122, "5700", 6, ""},
};
// clang-format off
constexpr admin::ChartAccount kAccounts[] = {
    {"1110", "111", "現金",         "1100", "1110", 'B', 1, 1,   810, Role::Cash, 0},
    {"1330", "133", "仮払消費税",   "1100", "1300", 'B', 1, 17,  810, Role::InputTax, 0},
    {"1710", "171", "事業主貸",     "1100", "1700", 'B', 1, 18,  810, Role::Drawings, 0},
    {"2160", "216", "仮受消費税",   "2100", "2100", 'B', 3, 25,  810, Role::OutputTax, 0},
    {"3110", "311", "事業主借",     "2100", "3100", 'B', 3, 27,  810, Role::Contributions, 0},
    {"3120", "312", "元入金",       "2100", "3100", 'B', 3, 28,  810, Role::OpeningCapital, 0},
    {"4110", "411", "売上高",       "4100", "4100", 'P', 3, 30,  110, Role::Sales, 0},
    {"5210", "521", "仕入高",       "5200", "5300", 'P', 1, 34,  511, Role::Purchases, 0},
    {"5760", "576", "製造消耗品費", "5700", "5700", 'P', 1, 122, 511, Role::Expense, 0},
    {"6130", "613", "水道光熱費",   "6100", "6100", 'P', 1, 38,  511, Role::Expense, 0},
    {"6330", "633", "販売促進費",   "6100", "6190", 'P', 1, 58,  511, Role::Expense, 0},
    {"9910", "991", "諸口",         "9900", "9900", 'B', 1, 0,   810, Role::Sundry, 0},
};
// clang-format on
constexpr admin::SystemAccount kSystem[] = {
    {"現金", "1110"},     {"仮払消費税", "1330"}, {"仮受消費税", "2160"}, {"諸口", "9910"},
    {"事業主貸", "1710"}, {"事業主借", "3110"},   {"元入金", "3120"},
};
const admin::Chart kChart{admin::BooksKind::General, kAccounts, kLines, kSystem, 98};

std::string Empty(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += std::string("<") + n + "/>";
    return s;
}
std::string EmptyBoth(std::initializer_list<const char*> stems) {
    std::string s;
    for (const char* n : stems) s += std::string("<") + n + "_KISYU/><" + n + "_KIMATU/>";
    return s;
}
std::string Value(const char* name, const char* text) {
    return std::string("<") + name + ">" + text + "</" + name + ">";
}
std::string Months(const char* stem, const char* text) {
    std::string s;
    for (int m = 1; m <= 12; ++m) s += Value((stem + std::to_string(m)).c_str(), text);
    return s;
}

// The books of one year. Fiscal-year openings: cash 1,000,000 against capital 1,000,000. Each
// month: sales 100,000 + 10 % tax in cash, purchases 40,000 + 4,000, utilities 10,000 + 1,000.
// Sales promotion 30,000 + 3,000 in February and 20,000 + 2,000 in July; factory supplies
// 5,000 + 500 in January and 7,000 + 700 in October; drawings 50,000 in May.
test::GoldenBooks Books(int startMonth) {
    test::GoldenBooks b(kChart);
    b.setting("GENKA_USE", std::int64_t{1});
    b.setting("TAXDEFUH", std::int64_t{1});
    if (startMonth > 1) b.startAt(startMonth);
    b.open("1110", 1000000);
    b.open("3120", 1000000);
    for (int m = 1; m <= 12; ++m) {
        const int p = m + (m - 1) / 3;
        b.sale(p, "1110", "4110", 100000, 10000);
        b.purchase(p, "5210", "1110", 40000, 4000);
        b.purchase(p, "6130", "1110", 10000, 1000);
    }
    b.purchase(2, "6330", "1110", 30000, 3000);
    b.purchase(9, "6330", "1110", 20000, 2000);
    b.purchase(1, "5760", "1110", 5000, 500);
    b.purchase(13, "5760", "1110", 7000, 700);
    b.post(6, "1710", "1110", 50000);
    return b;
}

TEST_F(MidYearGoldenTest, BooksBegunInAprilTaxExclusiveWholeFile) {
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
        "<REPORT><SYSTEM><GYOUMUPREFIX>ST14</GYOUMUPREFIX><VERSION>1</VERSION><FUNCTIONID>1</FUNCTIONID>"
        "<CONNECTEDPROGRAMVER>8.0.0</CONNECTEDPROGRAMVER><PROGRAMNAME>会計&#134071;</PROGRAMNAME>"
        "<PROGRAMVER>8.1.0</PROGRAMVER></SYSTEM>"
        "<BASIC><KOMONSAKINAME>山田商店</KOMONSAKINAME><AOSIROKUBUN>1</AOSIROKUBUN>"
        "<JIGYOUNENDOFROM>20250101</JIGYOUNENDOFROM><JIGYOUNENDOTO>20251231</JIGYOUNENDOTO>"
        "<SYOTOKUSYURUI>1</SYOTOKUSYURUI></BASIC>"
        "<DATA><EIGYOUSYOTOKU><SONEKIKEISANSYO>"
        // Sales 100,000 x 12 without their tax, also the three months before the books. Purchases
        // 40,000 x 12 = 480,000 plus the manufacturing cost 12,000 (line 26 below) = 492,000.
        "<URIAGEKINGAKU>1200000</URIAGEKINGAKU><KISYUSYOHINTANAOROSIDAKA/><SIIREKINGAKU>492000</SIIREKINGAKU>"
        "<KIMATUSYOHINTANAOROSIDAKA/><SOZEIKOUKA/><NIZUKURIUNTIN/>"
        // Utilities 10,000 x 12.
        "<SUIDOUKOUNETUHI>120000</SUIDOUKOUNETUHI>" +
        Empty({"RYOHIKOUTUUHI", "TUUSINHI", "KOUKOKUSENDENHI", "SETTAIKOUSAIHI", "SONGAIHOKENRYOU",
               "SYUUZENHI", "SYOUMOUHINHI", "GENKASHOUKYAKUHI", "FUKURIKOUSEIHI", "KYUURYOUTINGIN",
               "GAICHUUKOUTIN", "RISIWARIBIKIRYOU", "TIDAIYATIN", "KASIDAOREKIN", "KEIHI_YOBI1",
               "KEIHI_YOBI2", "KEIHI_YOBI3", "KEIHI_YOBI4"}) +
        // Spare expense line 5 (line 22 of the group): 30,000 before the books, 20,000 in them.
        "<KEIHI_YOBI5>50000</KEIHI_YOBI5>" +
        Empty({"KEIHI_YOBI6", "ZAPPI", "KURIMODOSI_KASIDAOREHIKIATEKIN", "KURIMODOSI_YOBI1",
               "KURIMODOSI_YOBI2", "SENJYUUSYAKYUUYO", "KURIIRE_KASIDAOREHIKIATEKIN", "KURIIRE_YOBI1",
               "KURIIRE_YOBI2", "KEIHI_YOBI1_KAMOKU", "KEIHI_YOBI2_KAMOKU", "KEIHI_YOBI3_KAMOKU",
               "KEIHI_YOBI4_KAMOKU"}) +
        "<KEIHI_YOBI5_KAMOKU>販売促進費</KEIHI_YOBI5_KAMOKU>" +
        Empty({"KEIHI_YOBI6_KAMOKU", "KURIMODOSI_YOBI1_KAMOKU", "KURIMODOSI_YOBI2_KAMOKU",
               "KURIIRE_YOBI1_KAMOKU", "KURIIRE_YOBI2_KAMOKU"}) +
        "</SONEKIKEISANSYO><TUKIBETUURIAGESHIIRE>" + Months("URIAGEKINGAKU", "100000") +
        "<KAJISYOUHI/><ZATUSYUNYU/>" + Months("SIIREKINGAKU", "40000") +
        "</TUKIBETUURIAGESHIIRE><TAISYAKUTAISYOUHYO>"
        // Cash: 1,000,000 + 110,000 x 12 - 44,000 x 12 - 11,000 x 12 - 33,000 - 22,000 - 5,500
        // - 7,700 - 50,000 = 1,541,800.
        "<GENKIN_KISYU>1000000</GENKIN_KISYU><GENKIN_KIMATU>1541800</GENKIN_KIMATU>" +
        EmptyBoth({"TOUZAYOKIN", "TEIKIYOKIN", "SONOTANOYOKIN", "UKETORITEGATA", "URIKAKEKIN", "YUUKASYOUKEN",
                   "TANAOROSISISAN", "MAEBARAIKIN", "KASITUKEKIN", "TATEMONO", "TATEMONOFUZOKUSETUBI",
                   "KIKAISOUTI", "SYARYOUUNPANGU", "KOUGUKIGUBIHIN", "TOTI"}) +
        // Input tax of the whole year, the months before the books included: 4,000 x 12
        // + 1,000 x 12 + 3,000 + 2,000 + 500 + 700 = 66,200.
        "<SISAN_YOBI1_KISYU/><SISAN_YOBI1_KIMATU>66200</SISAN_YOBI1_KIMATU>" +
        EmptyBoth(
            {"SISAN_YOBI2", "SISAN_YOBI3", "SISAN_YOBI4", "SISAN_YOBI5", "SISAN_YOBI6", "SISAN_YOBI7"}) +
        "<JIGYOUNUSIKASI_KIMATU>50000</JIGYOUNUSIKASI_KIMATU>" +
        EmptyBoth({"SIHARAITEGATA", "KAIKAKEKIN", "SYUKUNYUUKIN", "MIBARAIKIN", "MAIUKEKIN", "AZUKARIKIN"}) +
        // Output tax 10,000 x 12.
        "<FUSAISIHON_YOBI1_KISYU/><FUSAISIHON_YOBI1_KIMATU>120000</FUSAISIHON_YOBI1_KIMATU>" +
        EmptyBoth({"FUSAISIHON_YOBI2", "FUSAISIHON_YOBI3", "FUSAISIHON_YOBI4", "FUSAISIHON_YOBI5",
                   "FUSAISIHON_YOBI6", "FUSAISIHON_YOBI7", "KASIDAOREHIKIATEKIN", "FUSAISIHON_YOBI8",
                   "FUSAISIHON_YOBI9", "FUSAISIHON_YOBI10", "FUSAISIHON_YOBI11", "FUSAISIHON_YOBI12",
                   "FUSAISIHON_YOBI13", "FUSAISIHON_YOBI14"}) +
        "<JIGYOUNUSIKARI_KIMATU/><MOTOIREKIN_KISYU>1000000</MOTOIREKIN_KISYU><MOTOIREKIN_KIMATU>1000000"
        "</MOTOIREKIN_KIMATU>"
        // Income before the deduction: 1,200,000 - 492,000 - 120,000 - 50,000 = 538,000; with it
        // the sheet balances: 1,541,800 + 66,200 + 50,000 = 120,000 + 1,000,000 + 538,000.
        "<KOUJYOMAESYOTOKUKINNGAKU_KIMATU>538000</KOUJYOMAESYOTOKUKINNGAKU_KIMATU>"
        "<SISAN_YOBI1_KAMOKU>仮払消費税</SISAN_YOBI1_KAMOKU>" +
        Empty({"SISAN_YOBI2_KAMOKU", "SISAN_YOBI3_KAMOKU", "SISAN_YOBI4_KAMOKU", "SISAN_YOBI5_KAMOKU",
               "SISAN_YOBI6_KAMOKU", "SISAN_YOBI7_KAMOKU"}) +
        "<FUSAISIHON_YOBI1_KAMOKU>仮受消費税</FUSAISIHON_YOBI1_KAMOKU>" +
        Empty({"FUSAISIHON_YOBI2_KAMOKU", "FUSAISIHON_YOBI3_KAMOKU", "FUSAISIHON_YOBI4_KAMOKU",
               "FUSAISIHON_YOBI5_KAMOKU", "FUSAISIHON_YOBI6_KAMOKU", "FUSAISIHON_YOBI7_KAMOKU",
               "FUSAISIHON_YOBI8_KAMOKU", "FUSAISIHON_YOBI9_KAMOKU", "FUSAISIHON_YOBI10_KAMOKU",
               "FUSAISIHON_YOBI11_KAMOKU", "FUSAISIHON_YOBI12_KAMOKU", "FUSAISIHON_YOBI13_KAMOKU",
               "FUSAISIHON_YOBI14_KAMOKU"}) +
        "</TAISYAKUTAISYOUHYO><SEIZOUGENKA>" +
        Empty({"KISYUGENZAIRYOUTANAOROSIDAKA", "GENZAIRYOUSIIREDAKA", "KIMATUGENZAIRYOUTANAOROSIDAKA",
               "ROUMUHI", "GAICHUUKOUTIN", "DENNRYOKUHI", "SUIDOUKOUNETUHI", "SYUZENHI",
               "GENKASYOUKYAKUHI"}) +
        // Factory supplies 5,000 (before the books) + 7,000 on spare manufacturing line 1.
        "<SEIZOUKEIHI_YOBI1>12000</SEIZOUKEIHI_YOBI1>" +
        Empty({"SEIZOUKEIHI_YOBI2", "SEIZOUKEIHI_YOBI3", "SEIZOUKEIHI_YOBI4", "SEIZOUKEIHI_YOBI5",
               "SEIZOUKEIHI_YOBI6", "SEIZOUKEIHI_YOBI7", "SEIZOUKEIHI_YOBI8", "ZAPPI", "KISYUHANSEIHIN",
               "KIMATUHANSEIHIN"}) +
        "<SEIZOUKEIHI_YOBI1_KAMOKU>製造消耗品費</SEIZOUKEIHI_YOBI1_KAMOKU>" +
        Empty({"SEIZOUKEIHI_YOBI2_KAMOKU", "SEIZOUKEIHI_YOBI3_KAMOKU", "SEIZOUKEIHI_YOBI4_KAMOKU",
               "SEIZOUKEIHI_YOBI5_KAMOKU", "SEIZOUKEIHI_YOBI6_KAMOKU", "SEIZOUKEIHI_YOBI7_KAMOKU",
               "SEIZOUKEIHI_YOBI8_KAMOKU"}) +
        "</SEIZOUGENKA><OTHER><KANYUUDANTAIMEI>品川青色申告会</KANYUUDANTAIMEI></OTHER>"
        "</EIGYOUSYOTOKU></DATA></REPORT>";

    const fs::path april = dir_.path() / "april";
    Books(4).write(april);
    EXPECT_TRUE(test::SameFile(exportOf(april, "--income-kind business --tax exclusive"), expected));
    // The same books kept from January.
    const fs::path january = dir_.path() / "january";
    Books(1).write(january);
    EXPECT_TRUE(test::SameFile(exportOf(january, "--income-kind business --tax exclusive"), expected));
}

}  // namespace
}  // namespace karuneo
