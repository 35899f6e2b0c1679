/*
 * Checks how source rows become balance lines and sort entries. FillBalanceRows puts each row on
 * the next account line with net and running balances per period, for the current year and, in the
 * two-year report, the previous one; StatementSortKey moves profit-and-loss groups by statement
 * line; SortBalanceKeys orders the sort entries; RekeyStatementTotals gives totals statement keys
 * and names. The last test runs fill, re-key, sort and pcBalanceSheet_Calcu in the order a load
 * does and checks the totals. Each test starts from a fresh BalanceTable.
 */
#include "engine/trial_balance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/balance_calc.h"
#include "engine/engine_fixture.h"

namespace karuneo::engine::test {
namespace {

// BSPL is B for a group below "4000" compared as text, and naming the line L plus MSTREC lets
// tests tell lines apart.
TSourceRow Source(const char* g1, const char* g2, int mstrec, int subrec, int taishaku,
                  std::int64_t kaisizan) {
    TSourceRow r;
    r.GROUPM1 = g1;
    r.GROUPM2 = g2;
    r.MSTREC = mstrec;
    r.SUBREC = subrec;
    r.TAISHAKU = taishaku;
    r.KAISIZAN = Yen(kaisizan);
    r.KNAME = std::string("L") + std::to_string(mstrec);
    r.BSPL = std::string(g1) < "4000" ? "B" : "P";
    r.KCODE = r.USERCODE = "-";
    return r;
}

// Data type 2, code type 1 and four cost headings; kaisino is 1 unless a test passes another
// value, as the fourth-month test passes 4.
TLoadSettings General(int kaisino = 1) {
    TLoadSettings s;
    s.dataType = 2;
    s.codeType = 1;
    s.kaisino = kaisino;
    s.costHeadings = {"材料費", "労務費", "外注費", "経費"};
    return s;
}

TEST(FillBalanceRows, LinesCarryTheSourceWithBalancesPerPeriod) {
    BalanceTable t;
    TSourceRow cash = Source("1100", "1110", 1, 1, 1, 1000);
    cash.KAR[1] = Yen(300);
    cash.KAS[2] = Yen(50);
    cash.KAR[16] = Yen(5);
    TSourceRow payable = Source("2100", "2110", 20, 2, 3, 400);
    payable.KAS[1] = Yen(30);
    payable.KAR[3] = Yen(10);
    // Account rows fill lines from 51 on; the 9900 row takes no line, so the payable row lands on
    // 52, which is returned as the last line used.
    const int last = FillBalanceRows(t.lines, 499, t.sort,
                                     {cash, Source("9900", "9900", 2, 1, 1, 77), payable}, 10, General());
    ASSERT_EQ(last, 52) << "the 9900 row is skipped";
    const TBALANCE& c = t.lines[51];
    EXPECT_EQ(c.KMK.KNAME, "L1");
    EXPECT_EQ(c.MSTREC, 1);
    EXPECT_EQ(c.KAISIZAN2, Yen(1000));
    EXPECT_EQ(c.Net[kCurrentBase], Yen(1000));
    EXPECT_EQ(c.Zan[kCurrentBase + 1], Yen(1300));
    EXPECT_EQ(c.Net[kCurrentBase + 2], Yen(-50));
    // Running balance: 1000 opening + 300 debit in period 1 - 50 credit in period 2 + 5 debit in
    // period 16 = 1255.
    EXPECT_EQ(c.Zan[kCurrentBase + 16], Yen(1255));
    const TBALANCE& p = t.lines[52];
    EXPECT_EQ(p.Net[kCurrentBase + 1], Yen(30)) << "credit-natured: credit - debit";
    // With TAISHAKU 3 the signs flip: 400 + 30 credit - 10 debit = 420.
    EXPECT_EQ(p.Zan[kCurrentBase + 16], Yen(420));
    // The key is GROUPM1 followed by SUBREC in two digits, here 1100 and 01.
    EXPECT_EQ(t.sort[51].key, "110001");
    EXPECT_EQ(t.sort[52].key, "210002");
    EXPECT_EQ(t.sort[52].index, 52);
}

TEST(FillBalanceRows, BooksStartingInTheFourthMonthTakeFourPeriodsBeforeTheStart) {
    BalanceTable t;
    TSourceRow r = Source("1100", "1110", 1, 1, 1, 900);
    r.KISHU0 = Yen(100);
    for (int j = 1; j <= 5; ++j) r.ZANP[j] = Yen(10 * j);
    r.KAR[5] = Yen(1);
    // With kaisino 4 the opening is KISHU0 (100), not KAISIZAN (900), and ZANP 1 to 4 become the
    // nets of periods 1 to 4: 100 + 10 + 20 + 30 + 40 = 200 by period 4; period 5 goes back to KAR
    // and KAS.
    FillBalanceRows(t.lines, 499, t.sort, {r}, 10, General(4));
    const TBALANCE& b = t.lines[51];
    EXPECT_EQ(b.KISHU0, Yen(100));
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(b.Net[kCurrentBase + j], Yen(10 * j)) << j;
    EXPECT_EQ(b.Zan[kCurrentBase + 1], Yen(110));
    EXPECT_EQ(b.Zan[kCurrentBase + 4], Yen(200));
    EXPECT_EQ(b.Net[kCurrentBase + 5], Yen(1)) << "ZANP05 lies after the start and is not used";
}

TEST(FillBalanceRows, TwoYearReportFillsThePreviousYear) {
    BalanceTable t;
    TSourceRow r = Source("1100", "1110", 1, 1, 1, 0);
    r.KISHU1 = Yen(500);
    for (int nn = 0; nn <= 15; ++nn) r.ZANM[nn] = Yen(nn + 1);  // previous period 16 - nn
    // Report 30 fills the previous year from KISHU1 and ZANM in reverse, ZANM[nn] feeding period
    // 16 - nn: period 1 gets 16 and balances 516, and period 16 ends at 500 + (1 + ... + 16) =
    // 636.
    FillBalanceRows(t.lines, 499, t.sort, {r}, 30, General());
    const TBALANCE& b = t.lines[51];
    EXPECT_EQ(b.Net[kPreviousBase + 1], Yen(16));
    EXPECT_EQ(b.Net[kPreviousBase + 16], Yen(1));
    EXPECT_EQ(b.Zan[kPreviousBase + 1], Yen(516));
    EXPECT_EQ(b.Zan[kPreviousBase + 16], Yen(500 + 136));
}

TEST(FillBalanceRows, RefusesMoreRowsThanLines) {
    BalanceTable t;
    std::vector<TSourceRow> rows(3, Source("1100", "1110", 1, 1, 1, 0));
    EXPECT_THROW(FillBalanceRows(t.lines, 52, t.sort, rows, 10, General()), std::length_error);
}

TEST(StatementSortKey, GroupsMoveBetweenOperatingAndNonOperatingByLineNumber) {
    const struct {
        int dataType, codeType;
        const char* group;
        int mstrec;
        const char* moved;
    } cases[] = {
        {2, 1, "6100", 98, "7200"},  {2, 1, "6100", 97, "6100"},  {2, 1, "7200", 97, "6100"},
        {2, 1, "4100", 99, "7100"},  {2, 1, "7100", 10, "4100"},  {2, 1, "7100", 98, "7100"},
        {2, 2, "6100", 64, "7200"},  {2, 2, "7200", 63, "6100"},  {2, 2, "4100", 99, "4100"},
        {2, 4, "6100", 79, "7200"},  {2, 4, "7100", 78, "4100"},  {2, 4, "4100", 78, "4100"},
        {1, 1, "6100", 120, "6100"}, {2, 1, "1100", 120, "1100"},
    };
    for (const auto& c : cases) {
        TLoadSettings s;
        s.dataType = c.dataType;
        s.codeType = c.codeType;
        std::string g = c.group;
        // The group is passed by reference and rewritten, and the key is built from the rewritten
        // group plus SUBREC 5 as "05".
        const std::string key = StatementSortKey(g, c.mstrec, 5, s);
        EXPECT_EQ(g, c.moved) << c.group << " on " << c.mstrec << " code type " << c.codeType;
        EXPECT_EQ(key, std::string(c.moved) + "05");
    }
}

TEST(SortBalanceKeys, OrdersByBytesWithEmptyEntriesLast) {
    std::vector<TQSORT> sort = {{"610001", 0},      {kEmptySortKey, 1}, {"110/", 2},   {"110001", 3},
                                {kEmptySortKey, 4}, {"1100", 5},        {"720001", 6}, {"140-", 7}};
    // Sorts the inclusive range 0 to 7 by key bytes, carrying each index with its key; '/' and '-'
    // come before the digits and a key precedes its own extensions, so 1100 precedes 110001.
    SortBalanceKeys(sort, 0, 7);
    std::vector<std::string> keys;
    for (const TQSORT& e : sort) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"110/", "1100", "110001", "140-", "610001", "720001",
                                              kEmptySortKey, kEmptySortKey}));
    EXPECT_EQ(sort[0].index, 2) << "'/' sorts before the digits";
    EXPECT_EQ(sort[1].index, 5);

    // A larger table with many equal keys: sorted, and the indexes stay a permutation.
    std::mt19937 rng(7);
    std::vector<TQSORT> big(500);
    for (int i = 0; i < 500; ++i) {
        big[i] = {rng() % 3 == 0 ? kEmptySortKey : std::to_string(1000 + rng() % 90), i};
    }
    SortBalanceKeys(big, 0, 499);
    // The check uses plain string <, so kEmptySortKey must also compare above every numeric key.
    EXPECT_TRUE(std::is_sorted(big.begin(), big.end(), [](auto& a, auto& b) { return a.key < b.key; }));
    std::vector<int> idx;
    for (const TQSORT& e : big) idx.push_back(e.index);
    std::sort(idx.begin(), idx.end());
    // After sorting the indexes are exactly 0 to 499, so no entry was lost or duplicated.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(idx[i], i);
}

TEST(RekeyStatementTotals, StatementLayoutKeysAndNames) {
    BalanceTable t;
    t.total("3280").KMK.KNAME = "資本剰余金";
    // In report 10 total keys end in '/' or '-', so 1390 becomes 110/ and sorts ahead of every 110
    // account key; 3270 also gets its statement name, GROUPM1 and BSPL.
    RekeyStatementTotals(t.lines, t.sort, 10, General());
    EXPECT_EQ(t.sort[TotalIndex("1390")].key, "110/");
    EXPECT_EQ(t.sort[TotalIndex("1790")].key, "140-");
    EXPECT_EQ(t.sort[TotalIndex("8280")].key, "820/");
    EXPECT_EQ(t.sort[TotalIndex("3270")].key, "322/");
    EXPECT_EQ(t.total("3270").KMK.KNAME, "その他資本剰余金");
    EXPECT_EQ(t.total("3270").KMK.GROUPM1, "3270");
    EXPECT_EQ(t.total("3270").KMK.BSPL, "B");
    // 5688 and 5780 are named after the third and fourth cost headings of General, in 【】.
    EXPECT_EQ(t.sort[TotalIndex("5688")].key, "565/");
    EXPECT_EQ(t.total("5688").KMK.KNAME, "【外注費】");
    EXPECT_EQ(t.total("5780").KMK.KNAME, "【経費】");

    BalanceTable two;
    // The two-year report 30 keeps 3270 keyed by its code but still re-keys 3680.
    RekeyStatementTotals(two.lines, two.sort, 30, General());
    EXPECT_EQ(two.sort[TotalIndex("3270")].key, "3270") << "the two-year report leaves 3270 alone";
    EXPECT_EQ(two.sort[TotalIndex("3680")].key, "360/");

    BalanceTable fixed;
    TLoadSettings s = General();
    s.totalNames = {{"5580", "材料費計"}, {"5680", "労務費計"}};
    // Report 20 with totalNames sets the listed names and keeps 5580 and 1390 keyed by code, while
    // 3680 is re-keyed as in the other reports.
    RekeyStatementTotals(fixed.lines, fixed.sort, 20, s);
    EXPECT_EQ(fixed.total("5580").KMK.KNAME, "材料費計");
    EXPECT_EQ(fixed.sort[TotalIndex("5580")].key, "5580");
    EXPECT_EQ(fixed.sort[TotalIndex("3680")].key, "360/");
    EXPECT_EQ(fixed.sort[TotalIndex("1390")].key, "1390");
}

// Fill, re-key, sort and compute together, as a load does: a sole proprietor's expense on
// statement line 98 belongs to the non-operating section.
TEST(TrialBalanceFill, NonOperatingExpenseSortsAfterOperatingOnes) {
    BalanceTable t;
    TSourceRow wages = Source("6100", "6110", 97, 13, 1, 0);
    wages.KAR[2] = Yen(100);
    TSourceRow family = Source("6100", "7210", 98, 1, 1, 0);
    family.KAR[2] = Yen(40);
    const int last = FillBalanceRows(t.lines, 499, t.sort, {family, wages}, 10, General());
    RekeyStatementTotals(t.lines, t.sort, 10, General());
    // The range 0 to last takes in the total lines below 51 and both account lines, so totals and
    // accounts are ordered together.
    SortBalanceKeys(t.sort, 0, last);
    auto position = [&](int line) {
        for (int i = 0; i <= last; ++i)
            if (t.sort[i].index == line) return i;
        return -1;
    };
    EXPECT_EQ(t.lines[51].KMK.GROUPM1, "7200");
    EXPECT_EQ(t.lines[52].KMK.GROUPM1, "6100");
    // A total's statement key ends in "/", which sorts just before the digits of its group's lines.
    EXPECT_GT(position(52), position(TotalIndex("6180")));
    EXPECT_LT(position(52), position(TotalIndex("7180")));
    EXPECT_GT(position(51), position(TotalIndex("7280")));
    // An empty result means no error; periods 1 to 16 are summed, giving 100 under 6180, 40 under
    // 7280 and -140 for both expenses under 8400.
    EXPECT_EQ(pcBalanceSheet_Calcu(t.lines, last, 0, kKindGiven, 1, 16, TCalcSettings{}, nullptr), "");
    EXPECT_EQ(t.total("6180").RangeClose, Yen(100));
    EXPECT_EQ(t.total("7280").RangeClose, Yen(40));
    EXPECT_EQ(t.total("8400").RangeClose, Yen(-140));
}

}  // namespace
}  // namespace karuneo::engine::test
