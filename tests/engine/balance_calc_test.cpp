/*
 * These tests cover pcBalanceSheet_Calcu, which fills each line's range fields (open, debit,
 * credit, close, prior amount, ratio) from its per-period debit, credit, net and balance arrays,
 * and collects lines into the general layout's totals. Each test builds a BalanceTable, adds
 * account lines and sometimes writes period slots directly, runs the computation over a kind and
 * period range, and checks lines and totals found by their codes. Sole and Corporate give the two
 * settings used, and a TProfitNamer may rename the profit totals. RoundPercent, the ratio limits
 * and the error returns and throws are also covered.
 */
#include "engine/balance_calc.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "support/scripted_messages.h"

namespace karuneo::engine::test {
namespace {

// Sole and Corporate differ only in the first setting; Sole also lets a test choose the starting
// month.
TCalcSettings Sole(int kaisino = 1) { return TCalcSettings{2, kaisino, false}; }
TCalcSettings Corporate() { return TCalcSettings{1, 1, false}; }

// An empty string is the success result; InvalidRanges shows a notice text coming back for a bad
// period.
void Whole(BalanceTable& t, const TCalcSettings& s, TProfitNamer* namer = nullptr) {
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, t.last, 0, kKindGiven, 1, 16, s, namer), "");
}

TEST(BalanceCalc, CreditNaturedLineClosesAtOpeningPlusCreditsMinusDebits) {
    BalanceTable t;
    const int i = t.add("2110", 2, Yen(100));
    t.lines[i].Kas[kCurrentBase + 3] = Yen(30);
    t.lines[i].Kar[kCurrentBase + 7] = Yen(10);
    // With credit nature the close is 100 + 30 credit - 10 debit = 120.
    Whole(t, Sole());
    EXPECT_EQ(t.lines[i].RangeOpen, Yen(100));
    EXPECT_EQ(t.lines[i].RangeDebit, Yen(10));
    EXPECT_EQ(t.lines[i].RangeCredit, Yen(30));
    EXPECT_EQ(t.lines[i].RangeClose, Yen(120));
}

TEST(BalanceCalc, KindPresetsChooseTheRangeAndClearProfitOpenings) {
    BalanceTable t;
    const int bs = t.add("1110", 1, Yen(1000), 1, Yen(40));
    t.lines[bs].Kar[kCurrentBase + 5] = Yen(7);
    const int pl = t.add("6110", 1, Yen(0), 1, Yen(20));
    t.lines[pl].Kar[kCurrentBase + 6] = Yen(3);
    t.lines[pl].Net[kPreviousBase + 5] = Yen(11);
    t.lines[pl].Net[kPreviousBase + 9] = Yen(100);  // outside the range

    // Kind 2 is periods 5 to 8 whatever is passed.
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, t.last, 0, 2, 1, 16, Sole(), nullptr), "");
    // Kind 2 ran periods 5 to 8, so the balance line opens at its 1000 plus the 40 debited in
    // period 1, and its debit holds only the 7 of period 5.
    EXPECT_EQ(t.lines[bs].RangeOpen, Yen(1040));
    EXPECT_EQ(t.lines[bs].RangeDebit, Yen(7));
    EXPECT_EQ(t.lines[pl].RangeOpen, Yen(0)) << "profit lines start from zero in a quarter";
    EXPECT_EQ(t.lines[pl].RangeDebit, Yen(3));
    EXPECT_EQ(t.lines[pl].RangeClose, Yen(3));
    // Only the previous year's period 5 falls in the range; the 100 of period 9 is left out.
    EXPECT_EQ(t.lines[pl].PriorAmount, Yen(11)) << "a profit line's prior is the previous year's range";
    // A balance-sheet line's prior is instead the previous year's balance at period 8, the range's
    // end.
    EXPECT_EQ(t.lines[bs].PriorAmount, t.lines[bs].Zan[kPreviousBase + 8]);

    // Zero-opening flag and kind 0 with given periods.
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, t.last, 1, 0, 2, 5, Sole(), nullptr), "");
    // This call passed the zero-opening flag, kind 0 and periods 2 to 5: 0 + 40 from period 1 =
    // 40, and the 7 of period 5 is still inside.
    EXPECT_EQ(t.lines[bs].RangeOpen, Yen(40)) << "zero opening, plus the movement before the range";
    EXPECT_EQ(t.lines[bs].RangeDebit, Yen(7));
    EXPECT_EQ(t.lines[pl].RangeOpen, Yen(20)) << "kind 0 keeps the movement before the range";
}

TEST(BalanceCalc, WholeYearWithoutPreviousYearGivesTheOpeningAsPrior) {
    BalanceTable t;
    const int i = t.add("1110", 1, Yen(500), 4, Yen(80));
    Whole(t, Sole());
    // The 80 debited in period 4 does not reach the prior amount: it stays the opening balance.
    EXPECT_EQ(t.lines[i].PriorAmount, t.lines[i].Zan[kCurrentBase]);
    EXPECT_EQ(t.lines[i].PriorAmount, Yen(500));
}

TEST(BalanceCalc, CollectsIntoTotalsBySignOfClass) {
    BalanceTable t;
    t.add("1110", 1, Yen(1000));
    t.add("1120", 1, Yen(5));    // a total's own code: collected nowhere
    t.add("1510", 2, Yen(100));  // contra asset: subtracts from 1580
    t.add("1520", 1, Yen(700));
    t.add("5850", 1, Yen(0), 16, Yen(9));  // into 5900, not 5880
    t.add("5810", 1, Yen(0), 16, Yen(4));  // into 5830, and so into 5880
    Whole(t, Sole());
    // 1120 collects only the 1000 of 1110; the 5 booked on 1120 itself is not added.
    EXPECT_EQ(t.total("1120").RangeClose, Yen(1000));
    EXPECT_EQ(t.total("1120").TotalCount, 1);
    // The contra line subtracts: 700 - 100 = 600, with both lines counted.
    EXPECT_EQ(t.total("1580").RangeClose, Yen(600));
    EXPECT_EQ(t.total("1580").TotalCount, 2);
    EXPECT_EQ(t.total("5830").RangeClose, Yen(4));
    EXPECT_EQ(t.total("5880").RangeClose, Yen(4));
    EXPECT_EQ(t.total("5250").RangeClose, Yen(4)) << "5250 takes the values of 5880";
    EXPECT_EQ(t.total("5400").RangeClose, Yen(4)) << "5400 = 5250 (before it takes 5880) + 5880 + own";
    // 5900 = 4800 - 5400 - its own lines: the expense on 5850 stays in the gross profit.
    EXPECT_EQ(t.total("5900").RangeClose, Yen(-13));
    // The one line counted is 5850; the totals 5900 subtracts do not count.
    EXPECT_EQ(t.total("5900").TotalCount, 1);
}

// One expense on a line that each profit total collects itself, and one on the lines of 8400:
//   sales 1,000,000; expenses 5850: 10,000, 6190: 20,000, 7290: 30,000, 8285: 40,000, 8300: 5,000
//   5900 = 1,000,000 - 0 - 10,000 = 990,000;  6200 = 990,000 - 0 - 20,000 = 970,000
//   7300 = 970,000 + 0 - 0 - 30,000 = 940,000; 8290 = 940,000 + 0 - 0 - 40,000 = 900,000
//   8400 = 900,000 - 5,000 = 895,000, the cash left: 1,000,000 - 105,000, so 3480 says the same.
TEST(BalanceCalc, ProfitTotalsKeepTheLinesOfTheirOwnRanges) {
    BalanceTable t;
    // Cash takes the sales in as a debit and pays the 105,000 of expenses as a credit, all in
    // period 5.
    t.add("1110", 1, Yen(0), 5, Yen(1000000), Yen(105000));
    t.add("4110", 3, Yen(0), 5, Yen(0), Yen(1000000));
    const struct {
        const char* groupm2;
        std::int64_t yen;
    } expenses[] = {{"5850", 10000}, {"6190", 20000}, {"7290", 30000}, {"8285", 40000}, {"8300", 5000}};
    for (const auto& e : expenses) t.add(e.groupm2, 1, Yen(0), 5, Yen(e.yen));
    Whole(t, Sole());
    const struct {
        const char* code;
        std::int64_t close;
    } expected[] = {{"5900", 990000}, {"6200", 970000}, {"7300", 940000},
                    {"8290", 900000}, {"8400", 895000}, {"3480", 895000}};
    for (const auto& x : expected) {
        SCOPED_TRACE(x.code);
        EXPECT_EQ(t.total(x.code).RangeClose, Yen(x.close));
        // Each profit total opens at 0 here, so its credit equals its close.
        EXPECT_EQ(t.total(x.code).RangeCredit, Yen(x.close)) << "a profit total's credit is its change";
    }
    // Only the 6190 line is counted into 6200; the totals it builds on are not.
    EXPECT_EQ(t.total("6200").TotalCount, 1);
}

// A small sole proprietor's year: cash, stock, prepaid, capital, sales and one expense.
class SoleProprietorYear : public ::testing::Test {
protected:
    void SetUp() override {
        // Cash closes at 1000 + 500 - 200 = 1300; sales 500 less the expense 200 leave a profit of
        // 300.
        cash = t.add("1110", 1, Yen(1000), 2, Yen(500), Yen(200));
        t.add("1210", 1, Yen(50));
        t.add("1310", 1, Yen(25));
        t.add("3110", 3, Yen(1075));
        sales = t.add("4110", 3, Yen(0), 2, Yen(0), Yen(500));
        t.add("6110", 1, Yen(0), 2, Yen(200));
    }
    BalanceTable t;
    int cash = 0, sales = 0;
};

TEST_F(SoleProprietorYear, CascadeBalancesAssetsWithLiabilitiesAndCapital) {
    Whole(t, Sole());
    struct Row {
        const char* code;
        std::int64_t open, close;
    };
    // Assets 1300 + 50 + 25 = 1375 equal liabilities 0 plus capital 1075 + 300 profit, in 1900,
    // 3800 and 3900.
    const Row expected[] = {
        {"1180", 1000, 1300}, {"1280", 50, 50},     {"1380", 25, 25},     {"1390", 1075, 1375},
        {"1900", 1075, 1375}, {"2800", 0, 0},       {"3180", 1075, 1075}, {"3480", 0, 300},
        {"3800", 1075, 1375}, {"3900", 1075, 1375}, {"4800", 0, 500},     {"5900", 0, 500},
        {"6180", 0, 200},     {"6200", 0, 300},     {"8400", 0, 300},
    };
    for (const Row& r : expected) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(t.total(r.code).RangeOpen, Yen(r.open));
        EXPECT_EQ(t.total(r.code).RangeClose, Yen(r.close));
    }
    EXPECT_EQ(t.total("3480").RangeDebit, Yen(0));
    EXPECT_EQ(t.total("3480").RangeCredit, Yen(300));
    EXPECT_EQ(t.total("5900").RangeDebit, Yen(0));
    EXPECT_EQ(t.total("5900").RangeCredit, Yen(500)) << "a profit total's credit is close - open";
}

TEST_F(SoleProprietorYear, HiddenCurrentAssetTotalsStillAddUp) {
    Whole(t, Sole());
    for (const char* code : {"1180", "1280", "1380"}) {
        // The three current-asset totals get the empty sort key, so they take no place in the
        // order, yet 1390 still sums them.
        EXPECT_EQ(t.sort[TotalIndex(code)].key, kEmptySortKey) << code;
    }
    EXPECT_EQ(t.total("1390").RangeClose,
              t.total("1180").RangeClose + t.total("1280").RangeClose + t.total("1380").RangeClose);
}

TEST_F(SoleProprietorYear, RatiosAgainstTheirBaseTotals) {
    Whole(t, Sole());
    // Assets are measured against 1900, sales and expenses against 4800: 200 / 500 gives 6180's
    // 40.
    EXPECT_EQ(t.lines[cash].RangeRatio, Amount::parse("94.5").value());  // 1300 / 1375
    EXPECT_EQ(t.lines[sales].RangeRatio, Yen(100));
    EXPECT_EQ(t.total("6180").RangeRatio, Yen(40));
    for (const char* base : {"1900", "3900", "4800"}) EXPECT_EQ(t.total(base).RangeRatio, Yen(100)) << base;
}

// Copies the requests before renaming them, so seen holds what the computation passed in; each
// total is named by the sign of its close.
struct RecordingNamer final : TProfitNamer {
    void NameProfits(std::vector<TProfitNameRequest>& requests) override {
        seen = requests;
        for (TProfitNameRequest& r : requests) r.name = r.close < Amount() ? "損" + r.code : "益" + r.code;
    }
    std::vector<TProfitNameRequest> seen;
};

TEST_F(SoleProprietorYear, ProfitTotalsAreNamedByTheirClose) {
    RecordingNamer namer;
    Whole(t, Sole(), &namer);
    // One request per profit total, in the order of codes.
    ASSERT_EQ(namer.seen.size(), 5u);
    const char* codes[] = {"5900", "6200", "7300", "8290", "8400"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(namer.seen[i].code, codes[i]);
        EXPECT_EQ(namer.seen[i].name, std::string("T") + codes[i]) << "the current name is passed in";
        EXPECT_EQ(t.total(codes[i]).KMK.KNAME, std::string("益") + codes[i]);
    }
    // 6200 closes at 500 sales - 200 expense = 300.
    EXPECT_EQ(namer.seen[1].close, Yen(300));
}

TEST(BalanceCalc, RatiosAreLimitedAndAZeroBaseKeepsZero) {
    BalanceTable t;
    const int cash = t.add("1110", 1, Yen(123456));
    t.add("1510", 2, Yen(122456));  // 1900 = 1000: cash is 12345.6 %
    const int sales = t.add("4110", 3, Yen(0), 1, {}, Yen(1000));
    const int refund = t.add("6110", 1, Yen(0), 1, {}, Yen(20000));  // -2000 %
    const int small = t.add("6120", 1, Yen(0), 1, {}, Yen(5000));    // -500 %
    Whole(t, Sole());
    // 123456 / 1000 is 12345.6 %, held at the upper limit of 9999.
    EXPECT_EQ(t.lines[cash].RangeRatio, Yen(9999));
    EXPECT_EQ(t.lines[sales].RangeRatio, Yen(100));
    // 20000 / 1000 gives -2000 %, held at -999, while -500 is inside the limits and kept.
    EXPECT_EQ(t.lines[refund].RangeRatio, Yen(-999));
    EXPECT_EQ(t.lines[small].RangeRatio, Yen(-500));

    BalanceTable z;
    z.add("2110", 3, Yen(10));
    const int asset = z.add("1110", 1, Yen(0));
    const int expense = z.add("6110", 1, Yen(0), 1, Yen(30));
    Whole(z, Sole());
    // With no sales, 4800 is 0, so every ratio against it stays 0; so does the asset's, as 1900 is
    // also 0.
    EXPECT_EQ(z.total("4800").RangeClose, Yen(0));
    EXPECT_EQ(z.lines[expense].RangeRatio, Yen(0)) << "a zero base leaves the ratio at 0";
    EXPECT_EQ(z.lines[asset].RangeRatio, Yen(0));
    EXPECT_EQ(z.total("6180").RangeRatio, Yen(0));
}

// Rounding is to one decimal of a percent: 0.12355 is 123.55 per mille, rounded to 124, i.e. 12.4;
// 0.00049 is 0.49 per mille, rounded to 0.
TEST(BalanceCalc, RoundPercentRoundsPerMilleHalfAwayFromZero) {
    const struct {
        double x, percent;
    } cases[] = {{0.12345, 12.3}, {0.12355, 12.4}, {-0.12355, -12.4},
                 {0.00049, 0.0},  {0.0, 0.0},      {1.0, 100.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundPercent(c.x), c.percent) << c.x;
}

TEST(BalanceCalc, CorporateRetainedEarningsCarryFillsTheGap) {
    BalanceTable t;
    t.add("1110", 1, Yen(1000), 2, Yen(500), Yen(200));
    t.add("3110", 3, Yen(600));
    const int carry = t.add("3340", 3, Yen(400), 2, Yen(0), Yen(999));  // its own books are ignored
    t.add("4110", 3, Yen(0), 2, {}, Yen(500));
    t.add("6110", 1, Yen(0), 2, Yen(200));
    Whole(t, Corporate());
    EXPECT_EQ(t.lines[carry].RangeOpen, Yen(400));
    // The carry closes at its opening 400 plus the year's profit of 300 shown in 8400; the 999
    // booked on it is not used.
    EXPECT_EQ(t.lines[carry].RangeClose, Yen(700));
    EXPECT_EQ(t.lines[carry].RangeCredit, Yen(300));
    EXPECT_EQ(t.total("3330").RangeClose, Yen(700));
    EXPECT_EQ(t.total("3380").RangeClose, Yen(700));
    EXPECT_EQ(t.total("3480").RangeClose, Yen(1300));
    EXPECT_EQ(t.total("3800").RangeClose, Yen(1300));
    // Capital 1300 equals assets 1300, so the sheet balances.
    EXPECT_EQ(t.total("3900").RangeClose, t.total("1900").RangeClose);
    EXPECT_EQ(t.total("8400").RangeClose, Yen(300));
}

TEST(BalanceCalc, MidYearStartMovesTheDifferenceIntoOpeningCapital) {
    BalanceTable t;
    auto withKishu0 = [&](const char* g2, int cls, std::int64_t kishu0, const char* g1 = nullptr,
                          int subrec = 0) {
        const int i = t.add(g2, cls, Yen(kishu0 + 1));  // KAISIZAN differs: the opening comes from KISHU0
        t.lines[i].KISHU0 = Yen(kishu0);
        if (g1) t.lines[i].KMK.GROUPM1 = g1;
        t.lines[i].SUBREC = subrec;
        return i;
    };
    withKishu0("1110", 1, 1000);
    const int drawings = withKishu0("1310", 1, 100, "1100", 24);
    withKishu0("2110", 3, 300);
    const int contributions = withKishu0("3150", 3, 50, "2100", 22);
    const int capital = withKishu0("3110", 3, 600, "2100", 23);
    Whole(t, Sole(4));
    // 1900, 2800 and 3180 open at the KISHU0 values, one less per line than KAISIZAN.
    EXPECT_EQ(t.total("1900").RangeOpen, Yen(1100));
    EXPECT_EQ(t.total("2800").RangeOpen, Yen(300));
    EXPECT_EQ(t.total("3180").RangeOpen, Yen(650));
    // d = 1100 - (300 + 650) = 150; 元入金 = 50 - 100 + 600 + 150.
    EXPECT_EQ(t.lines[capital].RangeOpen, Yen(700));
    EXPECT_EQ(t.lines[drawings].RangeOpen, Yen(0));
    EXPECT_EQ(t.lines[contributions].RangeOpen, Yen(0));

    // A quarter's view leaves the openings alone.
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, t.last, 0, 1, 1, 4, Sole(4), nullptr), "");
    // 601 is the capital line's KAISIZAN: this view does not move the difference into it.
    EXPECT_EQ(t.lines[capital].RangeOpen, Yen(601));
}

TEST(BalanceCalc, InvalidRanges) {
    BalanceTable t;
    const int i = t.add("1110", 1, Yen(10));
    // The computation shows nothing itself: the notice is the caller's to show.
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, t.last, 0, 0, 0, 16, Sole(), nullptr),
              "期間番号は「1～16」です。 [0-16]");
    // Nothing was computed for the bad period, so the close stays 0.
    EXPECT_EQ(t.lines[i].RangeClose, Yen(0));
    // A period past 16 throws instead of returning a notice.
    EXPECT_THROW((void)pcBalanceSheet_Calcu(t.lines, t.last, 0, -1, 1, 17, Sole(), nullptr), EEngineError);
    // A last index of 600 goes past the 500 lines of the table.
    EXPECT_THROW((void)pcBalanceSheet_Calcu(t.lines, 600, 0, -1, 1, 16, Sole(), nullptr), std::out_of_range);
    TCalcSettings business = Sole();
    business.businessType = true;
    EXPECT_THROW((void)pcBalanceSheet_Calcu(t.lines, t.last, 0, -1, 1, 16, business, nullptr), ENotSupported);
    EXPECT_THROW(GetBalanceLineCount(true), ENotSupported);
    // 500 matches the line count the fixture's table is built with.
    EXPECT_EQ(GetBalanceLineCount(false), 500);
}

}  // namespace
}  // namespace karuneo::engine::test
