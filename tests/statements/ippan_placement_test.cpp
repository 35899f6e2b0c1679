// Placement of engine balance lines into the general statement, the statement-item rows and the
// computed lines, over hand-made lines.
#include "statements/ippan_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_lines.h"

namespace karuneo::statements {
namespace {

using engine::TBALANCE;

Amount Yen(std::int64_t y) { return Amount::fromYen(y); }

// Wraps the hand-made balance lines; place() runs the placement into a fresh record, so each test
// starts from empty rows.
class Lines : public test::BalanceLines {
public:
    TKojinKessansyoRec place() {
        TKojinKessansyoRec rec;
        PlaceIppanBalances(rec, lines, sort, count());
        return rec;
    }
};

TEST(IppanPlacement, BalanceSheetRowsAndSignRules) {
    Lines l;
    // Arguments are group, line within the group, name, account class, opening and closing.
    l.add("1100", 1, "現金", 1, Yen(100), Yen(150));
    l.add("1200", 6, "売掛金", 4, Yen(10), Yen(20));    // class 4: rule A negates
    l.add("2100", 3, "借入金", 2, Yen(500), Yen(400));  // class 2: rule A negates
    l.add("3100", 23, "元入金", 3, Yen(700), Yen(700));
    l.add("1100", 26, "行なし", 1, Yen(1), Yen(1));  // beyond the table: ignored
    l.add("1100", 0, "合計", 1, Yen(9), Yen(9));     // line number 0: nothing
    // Groups below 1100 and at 8500 are outside every statement range; Sisan row 1 still holds 現金
    // below, so 0900 did not land there.
    l.add("0900", 1, "範囲外", 1, Yen(3), Yen(3));
    l.add("8500", 1, "範囲外", 1, Yen(3), Yen(3));
    const auto rec = l.place();
    EXPECT_EQ(rec.Sisan[1].Name, "現金");
    EXPECT_EQ(rec.Sisan[1].KishuZan, Yen(100));
    EXPECT_EQ(rec.Sisan[1].KimatuZan, Yen(150));
    EXPECT_EQ(rec.Sisan[6].KimatuZan, Yen(-20));
    EXPECT_EQ(rec.Fusai[3].Name, "借入金");
    EXPECT_EQ(rec.Fusai[3].KishuZan, Yen(-500));
    // Class 3 is not negated by rule A, so the capital row keeps 700.
    EXPECT_EQ(rec.Fusai[23].KimatuZan, Yen(700));
    // Row 25 is the total row and stays unnamed; only rows 1 and 6 get names.
    for (int i = 1; i <= 25; ++i) {
        if (i == 1 || i == 6) continue;
        EXPECT_TRUE(rec.Sisan[i].Name.empty()) << i;
    }
}

TEST(IppanPlacement, MonthlySalesComeFromTheLastAccountAndPurchasesAdd) {
    Lines l;
    TBALANCE& first = l.add("4100", 1, "売上A", 3);
    // setPeriod stores one journal period's movement; sales A's 1000 per period must not appear in
    // any month.
    for (int p = 1; p <= 16; ++p) Lines::setPeriod(first, p, Yen(1000));
    TBALANCE& second = l.add("4100", 1, "売上B", 3);
    for (int p = 1; p <= 16; ++p) Lines::setPeriod(second, p, Yen(p));
    TBALANCE& buy1 = l.add("5200", 1, "仕入A", 1);
    TBALANCE& buy2 = l.add("5200", 1, "仕入B", 4);  // class 4: the movement is negated
    for (int p = 1; p <= 16; ++p) {
        Lines::setPeriod(buy1, p, Yen(100 * p));
        Lines::setPeriod(buy2, p, Yen(p));
    }
    l.add("4100", 2, "家事消費", 3, Amount(), Yen(77));
    l.add("4100", 3, "雑収入", 2, Amount(), Yen(88));
    const auto rec = l.place();

    // Month rows and the periods they take: quarter ends add the adjustment period after them.
    const int monthPeriods[12][2] = {{1, 0}, {2, 0},  {3, 4},   {5, 0},  {6, 0},  {7, 8},
                                     {9, 0}, {10, 0}, {11, 12}, {13, 0}, {14, 0}, {15, 16}};
    for (int m = 1; m <= 12; ++m) {
        const int a = monthPeriods[m - 1][0], b = monthPeriods[m - 1][1];
        // For month 3, periods 3 and 4 give sales of 7; purchases are 100 × 7 from buy1 less the
        // negated 7 from buy2, which is 693.
        const std::int64_t periods = a + b;
        EXPECT_EQ(rec.Tukibetu[m].Uriage, Yen(periods)) << "month " << m;
        EXPECT_EQ(rec.Tukibetu[m].Siire, Yen(100 * periods - periods)) << "month " << m;
    }
    EXPECT_EQ(rec.Tukibetu[13].Uriage, Yen(77));
    EXPECT_EQ(rec.Tukibetu[14].Uriage, Yen(-88));
}

TEST(IppanPlacement, ProfitAndLossLinesByGroup) {
    Lines l;
    l.add("5100", 1, "期首商品", 1, Amount(), Yen(300));
    l.add("5210", 1, "仕入金額", 1, Amount(), Yen(50));
    l.add("5300", 1, "期末商品", 1, Amount(), Yen(200));  // rule B negates class 1
    l.add("6100", 3, "電気代", 1, Amount(), Yen(42));     // line 3 + 7 = 10
    l.add("6100", 25, "余り", 1, Amount(), Yen(1));       // no room for line 25 of the expenses
    l.add("7100", 1, "貸倒引当金戻入", 3, Amount(), Yen(5));
    l.add("7200", 2, "貸倒引当金繰入", 1, Amount(), Yen(6));
    l.add("7200", 5, "余り", 1, Amount(), Yen(7));  // no room: would reach line 42
    l.add("8400", 1, "控除", 2, Amount(), Yen(8));
    const auto rec = l.place();
    EXPECT_EQ(rec.Soneki[2].Kingaku, Yen(300));
    EXPECT_EQ(rec.Soneki[3].Name, "仕入金額");
    EXPECT_EQ(rec.Soneki[5].Kingaku, Yen(-200));
    EXPECT_EQ(rec.Soneki[10].Name, "電気代");
    EXPECT_EQ(rec.Soneki[10].Kingaku, Yen(42));
    EXPECT_TRUE(rec.Soneki[32].Name.empty());
    EXPECT_EQ(rec.Soneki[34].Kingaku, Yen(5));
    EXPECT_EQ(rec.Soneki[39].Kingaku, Yen(6));
    EXPECT_TRUE(rec.Soneki[42].Name.empty());
    EXPECT_EQ(rec.Soneki[44].Kingaku, Yen(-8));
}

TEST(IppanPlacement, ManufacturingLinesAndTheirPurchases) {
    Lines l;
    l.add("5510", 1, "期首原材料", 1, Amount(), Yen(10));
    TBALANCE& raw = l.add("5520", 1, "原材料仕入", 1, Amount(), Yen(20));
    // Raw-material purchases in periods 15 and 16 add to month 12's purchases, which takes both
    // periods: 3 + 4 = 7.
    Lines::setPeriod(raw, 15, Yen(3));
    Lines::setPeriod(raw, 16, Yen(4));
    l.add("5530", 1, "期末原材料", 1, Amount(), Yen(5));
    l.add("5600", 1, "労務費", 1, Amount(), Yen(30));
    l.add("5700", 2, "電力費", 1, Amount(), Yen(40));
    l.add("5700", 6, "製造消耗品費", 1, Amount(), Yen(12));  // spare line 1 is line 12
    l.add("5700", 13, "試作費", 4, Amount(), Yen(19));       // spare line 8 is line 19
    l.add("5700", 15, "余り", 1, Amount(), Yen(1));          // line 21 is a computed total
    l.add("5810", 1, "期首仕掛", 1, Amount(), Yen(50));
    l.add("5820", 1, "期末仕掛", 1, Amount(), Yen(60));
    l.add("5520", 2, "二行目", 1, Amount(), Yen(99));  // only line 1 counts
    const auto rec = l.place();
    EXPECT_EQ(rec.Seizo[1].Name, "期首原材料");
    EXPECT_EQ(rec.Seizo[2].Kingaku, Yen(20));
    EXPECT_EQ(rec.Seizo[4].Kingaku, Yen(-5));
    EXPECT_EQ(rec.Seizo[6].Kingaku, Yen(30));
    EXPECT_TRUE(rec.Seizo[6].Name.empty());  // lines without a name rule keep no name
    EXPECT_EQ(rec.Seizo[8].Kingaku, Yen(40));
    // Spare manufacturing lines carry their account's name as every spare line does.
    EXPECT_EQ(rec.Seizo[12].Name, "製造消耗品費");
    EXPECT_EQ(rec.Seizo[12].Kingaku, Yen(12));
    EXPECT_EQ(rec.Seizo[19].Name, "試作費");
    // Class 4 is negated, so 19 becomes -19.
    EXPECT_EQ(rec.Seizo[19].Kingaku, Yen(-19));
    for (int i = 13; i <= 18; ++i) EXPECT_TRUE(rec.Seizo[i].Name.empty()) << i;
    EXPECT_EQ(rec.Seizo[21].Kingaku, Amount());
    EXPECT_TRUE(rec.Seizo[21].Name.empty());
    EXPECT_EQ(rec.Seizo[23].Kingaku, Yen(50));
    EXPECT_EQ(rec.Seizo[25].Kingaku, Yen(-60));
    EXPECT_EQ(rec.Tukibetu[12].Siire, Yen(7));
}

TEST(IppanPlacement, StatementItemsStoreNumbersAndManualAmountsReplaceTheBooks) {
    Lines l;
    l.add("1100", 2, "普通預金", 1, Yen(1), Yen(2));
    l.add("6100", 3, "水道光熱費", 1, Amount(), Yen(42));
    l.add("5700", 1, "外注工賃", 1, Amount(), Yen(9));
    const std::vector<TExterksRow> rows = {
        {11, "1100", 2, Yen(1000), Yen(2000)}, {12, "6100", 3, Amount(), Yen(4200)},
        {13, "5700", 1, Amount(), Yen(900)},   {14, "4100", 1, Yen(5), Yen(5)},
        {15, "2100", 30, Yen(5), Yen(5)},      {16, "7200", 1, Amount(), Yen(6)}};
    // Both modes store the item numbers and keep the account names; only manual mode swaps in the
    // row's amounts.
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "from the books");
        auto rec = l.place();
        for (const auto& r : rows) ApplyIppanExterks(rec, r, manual);
        EXPECT_EQ(rec.Sisan[2].Rec, 11);
        EXPECT_EQ(rec.Soneki[10].Rec, 12);
        EXPECT_EQ(rec.Seizo[7].Rec, 13);
        EXPECT_EQ(rec.Soneki[38].Rec, 16);
        EXPECT_EQ(rec.Sisan[2].Name, "普通預金");
        EXPECT_EQ(rec.Soneki[10].Name, "水道光熱費");
        EXPECT_EQ(rec.Soneki[1].Rec, 0);  // 4100 has no statement-item target
        EXPECT_EQ(rec.Sisan[2].KishuZan, manual ? Yen(1000) : Yen(1));
        EXPECT_EQ(rec.Sisan[2].KimatuZan, manual ? Yen(2000) : Yen(2));
        EXPECT_EQ(rec.Soneki[10].Kingaku, manual ? Yen(4200) : Yen(42));
        EXPECT_EQ(rec.Seizo[7].Kingaku, manual ? Yen(900) : Yen(9));
    }
}

TEST(IppanPlacement, YearEndOnlyRowsLoseTheirOpenings) {
    TKojinKessansyoRec rec;
    rec.Sisan[24].KishuZan = Yen(1);
    rec.Fusai[22].KishuZan = Yen(2);
    rec.Fusai[24].KishuZan = Yen(3);
    rec.Fusai[23].KishuZan = Yen(4);
    // Asset row 24 and liability rows 22 and 24 hold year-end amounts only, so their openings are
    // cleared; liability row 23 keeps its opening.
    ClearYearEndOnlyOpenings(rec);
    EXPECT_EQ(rec.Sisan[24].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[22].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[24].KishuZan, Amount());
    EXPECT_EQ(rec.Fusai[23].KishuZan, Yen(4));
}

// --- Computed lines -------------------------------------------------------------------------------

TEST(IppanCalc, BadDebtLimitRounding) {
    // Receivables, rate in percent, rounding mode hasuu and the expected limit.
    struct Case {
        Amount receivables;
        double rate;
        int hasuu;
        Amount expected;
    };
    const Case cases[] = {
        {Amount::fromRaw(224365456), 5.5, 2, Yen(1235)},  // 1234.01000 → 1235
        {Amount::fromRaw(224365456), 5.5, 0, Yen(1234)},
        {Yen(22436), 5.5, 1, Yen(1234)},  // 1233.98 → 1234
        {Yen(22436), 5.5, 0, Yen(1233)},
        {Yen(10000), 3.3, 0, Yen(330)},
        {Yen(-22436), 5.5, 2, Yen(-1234)},  // away from zero
    };
    // Across these cases hasuu 0 drops the fraction, hasuu 2 moves any fraction away from zero,
    // and hasuu 1 takes 1233.98 to 1234.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receivables.toDouble());
        EXPECT_EQ(BadDebtLimit(c.receivables, c.rate, c.hasuu), c.expected);
    }
}

// Amounts carry a ten-thousandth of a yen, so the product is cut to that precision before the
// rounding mode sees what fraction is left.
TEST(IppanCalc, LimitOfATenThousandthOfAYenAboveAWholeYen) {
    // 37394.0940 × 3.3 % = 1234.0051.
    EXPECT_EQ(BadDebtLimit(Amount::fromRaw(373940940), 3.3, 2), Yen(1235));
    EXPECT_EQ(BadDebtLimit(Amount::fromRaw(373940940), 3.3, 0), Yen(1234));
    // 22436.3655 × 5.5 % = 1234.0001025 → 1234.0001 at 1/10000 yen.
    EXPECT_EQ(BadDebtLimit(Amount::fromRaw(224363655), 5.5, 2), Yen(1235));
    EXPECT_EQ(BadDebtLimit(Amount::fromRaw(224363655), 5.5, 0), Yen(1234));
    // 22436.3636 × 5.5 % = 1233.99999... → 1234.0000 at 1/10000 yen: no fraction left to move.
    EXPECT_EQ(BadDebtLimit(Amount::fromRaw(224363636), 5.5, 2), Yen(1234));
}

// A record whose income before the deduction is `income`: sales only.
TKojinKessansyoRec WithIncome(std::int64_t income) {
    TKojinKessansyoRec rec;
    rec.Tukibetu[1].Uriage = Yen(income);
    return rec;
}

TEST(IppanCalc, BlueReturnDeduction) {
    struct Case {
        const char* what;
        std::int64_t income;
        int kubun;
        std::int64_t koujo6;
        std::int64_t deduction, net, koujo7, zumi;
    };
    // From the cases: the part used elsewhere is held between 0 and the ceiling, Koujo7 is the
    // income floored at 0, and the deduction is the ceiling less the used part, capped at Koujo7;
    // 500,000 with 200,000 used gives 450,000 and leaves 50,000.
    const Case cases[] = {
        {"650k choice, small income", 500000, 0, 0, 500000, 0, 500000, 0},
        {"650k choice, part used elsewhere", 500000, 0, 200000, 450000, 50000, 500000, 200000},
        {"650k choice, large income", 2000000, 0, 0, 650000, 1350000, 2000000, 0},
        {"650k choice, all used elsewhere", 2000000, 0, 800000, 0, 2000000, 2000000, 650000},
        {"100k choice", 2000000, 1, 30000, 70000, 1930000, 2000000, 30000},
        {"negative income", -300000, 0, 0, 0, -300000, 0, 0},
        // A negative amount used elsewhere uses nothing: the deduction stays at its ceiling
        // (650,000, not 650,000 + 100,000) and below the income it is taken from.
        {"650k choice, negative used elsewhere", 2000000, 0, -100000, 650000, 1350000, 2000000, 0},
        {"650k choice, negative used, small income", 500000, 0, -100000, 500000, 0, 500000, 0},
        {"100k choice, negative used elsewhere", 2000000, 1, -30000, 100000, 1900000, 2000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rec = WithIncome(c.income);
        rec.KoujoKubun = c.kubun;
        rec.Koujo6 = Yen(c.koujo6);
        rec.Koujo65 = Yen(123);  // stale values are cleared
        // No assets are passed; the last argument is genkaUse, which decides whether the
        // manufacturing lines stay.
        CalcIppan(rec, {}, {}, 1);
        EXPECT_EQ(rec.Soneki[43].Kingaku, Yen(c.income));
        EXPECT_EQ(rec.Koujo7, Yen(c.koujo7));
        EXPECT_EQ(rec.Soneki[44].Kingaku, Yen(c.deduction));
        EXPECT_EQ(rec.Soneki[45].Kingaku, Yen(c.net));
        EXPECT_EQ(c.kubun == 0 ? rec.Koujo65 : rec.Koujo10, Yen(c.deduction));
        EXPECT_EQ(c.kubun == 0 ? rec.Koujo65Zumi : rec.Koujo10Zumi, Yen(c.zumi));
        EXPECT_EQ(c.kubun == 0 ? rec.Koujo10 : rec.Koujo65, Amount());
        // Liability row 24 carries the income before the deduction.
        EXPECT_EQ(rec.Fusai[24].KimatuZan, Yen(c.income));
    }
    // Any other choice keeps the line the account pass gave.
    auto rec = WithIncome(1000);
    rec.KoujoKubun = 2;
    rec.Soneki[44].Kingaku = Yen(300);
    CalcIppan(rec, {}, {}, 1);
    EXPECT_EQ(rec.Soneki[44].Kingaku, Yen(300));
    EXPECT_EQ(rec.Soneki[45].Kingaku, Yen(700));
}

TEST(IppanCalc, ProfitAndLossManufacturingAndTotals) {
    TKojinKessansyoRec rec;
    for (int m = 1; m <= 14; ++m) {
        rec.Tukibetu[m].Uriage = Yen(1000);
        rec.Tukibetu[m].Siire = Yen(100);
    }
    rec.Soneki[2].Kingaku = Yen(500);  // opening stock
    rec.Soneki[5].Kingaku = Yen(300);  // closing stock
    rec.Soneki[10].Kingaku = Yen(70);  // expenses 8-31
    rec.Soneki[31].Kingaku = Yen(30);
    rec.Soneki[34].Kingaku = Yen(11);  // reversals
    rec.Soneki[38].Kingaku = Yen(22);  // transfers
    rec.Seizo[1].Kingaku = Yen(40);
    rec.Seizo[2].Kingaku = Yen(60);  // raw-material purchases, already in the monthly purchases
    rec.Seizo[4].Kingaku = Yen(20);
    rec.Seizo[6].Kingaku = Yen(15);
    rec.Seizo[7].Kingaku = Yen(5);
    rec.Seizo[20].Kingaku = Yen(5);
    rec.Seizo[23].Kingaku = Yen(8);
    rec.Seizo[25].Kingaku = Yen(3);
    rec.Kyuyo[1].Kyuuyo = Yen(100);
    rec.Kyuyo[1].Shouyo = Yen(50);
    rec.Kyuyo[1].Tukisuu = 12;
    rec.Kyuyo[6].Kyuuyo = Yen(10);
    rec.Kyuyo[6].Tukisuu = 3;
    rec.Senjyu[5].Shouyo = Yen(9);
    // Kuriire1 and Kuriire4 add into Kuriire5: 4 + 6 = 10.
    rec.Kuriire1 = Yen(4);
    rec.Kuriire4 = Yen(6);
    rec.GyoushuKubun = 5;  // neither rate: the stored limit stays
    rec.Kuriire3 = Yen(77);
    rec.Sisan[1].KishuZan = Yen(1);
    rec.Sisan[24].KimatuZan = Yen(2);
    rec.Fusai[23].KishuZan = Yen(3);
    rec.KoujoKubun = 2;
    // small appears in both lists, yet its depreciation counts once in the row 12 total of 150,
    // and its cost stays out of the 1000.
    TGenkaSyokyakuRec asset, small;
    asset.Houhou = 1;
    asset.Syutokukin = Yen(1000);
    asset.SyoukinKei = Yen(100);
    small.Houhou = 5;
    small.Syutokukin = Yen(50);
    small.SyoukinKei = Yen(50);

    CalcIppan(rec, {asset, small}, {small}, 0);

    EXPECT_EQ(rec.Tukibetu[15].Uriage, Yen(14000));
    EXPECT_EQ(rec.Tukibetu[15].Siire, Yen(1400));
    EXPECT_EQ(rec.Kyuyo[1].Goukei, Yen(150));
    EXPECT_EQ(rec.Kyuyo[7].Goukei, Yen(160));
    // Row 7 totals the amounts and the months of the rows above it: 12 + 3 = 15.
    EXPECT_EQ(rec.Kyuyo[7].Tukisuu, 15);
    EXPECT_EQ(rec.Senjyu[6].Goukei, Yen(9));
    EXPECT_EQ(rec.Kuriire3, Yen(77));
    EXPECT_EQ(rec.Kuriire5, Yen(10));
    EXPECT_EQ(rec.Genka[12].Syutokukin, Yen(1000));  // small assets only add their depreciation
    EXPECT_EQ(rec.Genka[12].SyoukinKei, Yen(150));
    // Manufacturing: 3=100, 5=80, 21=10, 22=105, 24=113, 26=110; line 3 = 1400 + 110 - 60.
    EXPECT_EQ(rec.Soneki[1].Kingaku, Yen(14000));
    EXPECT_EQ(rec.Soneki[3].Kingaku, Yen(1450));
    EXPECT_EQ(rec.Soneki[4].Kingaku, Yen(1950));
    EXPECT_EQ(rec.Soneki[6].Kingaku, Yen(1650));
    EXPECT_EQ(rec.Soneki[7].Kingaku, Yen(12350));
    EXPECT_EQ(rec.Soneki[32].Kingaku, Yen(100));
    EXPECT_EQ(rec.Soneki[33].Kingaku, Yen(12250));
    EXPECT_EQ(rec.Soneki[37].Kingaku, Yen(11));
    EXPECT_EQ(rec.Soneki[42].Kingaku, Yen(22));
    EXPECT_EQ(rec.Soneki[43].Kingaku, Yen(12239));
    // Row 25 totals each side: asset opening from row 1 and closing from row 24, liability opening
    // from row 23.
    EXPECT_EQ(rec.Sisan[25].KishuZan, Yen(1));
    EXPECT_EQ(rec.Sisan[25].KimatuZan, Yen(2));
    EXPECT_EQ(rec.Fusai[25].KishuZan, Yen(3));
    EXPECT_EQ(rec.Fusai[25].KimatuZan, Yen(12239));  // income before the deduction on line 24
    // Without manufacturing cost the lines are cleared after use.
    for (const auto& line : rec.Seizo) EXPECT_EQ(line.Kingaku, Amount());
}

TEST(IppanCalc, ManufacturingLinesStayWhenKeptAndLoseTheirNamesWhenNot) {
    for (int genkaUse : {1, 0}) {
        SCOPED_TRACE(genkaUse);
        TKojinKessansyoRec rec;
        rec.Seizo[1].Kingaku = Yen(40);
        rec.Seizo[4].Kingaku = Yen(10);
        rec.Seizo[12].Name = "製造消耗品費";
        rec.Seizo[12].Kingaku = Yen(5);
        CalcIppan(rec, {}, {}, genkaUse);
        // 40 - 10 + 5: the cost of sales takes the manufacturing cost either way.
        EXPECT_EQ(rec.Soneki[3].Kingaku, Yen(35));
        EXPECT_EQ(rec.Seizo[26].Kingaku, genkaUse == 1 ? Yen(35) : Amount());
        EXPECT_EQ(rec.Seizo[12].Name, genkaUse == 1 ? "製造消耗品費" : "");
    }
}

}  // namespace
}  // namespace karuneo::statements
