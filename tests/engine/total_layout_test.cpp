/*
 * Checks the layout of total lines: which total collects each account group, that total indexes
 * are distinct and lie below the account lines, how ApplyTotalNames names total lines and fills
 * their sort entries, and how ProfitName words a profit line. The TotalNames fixture rebuilds its
 * 500-line balance and sort vectors in apply, clears them and then applies its row table, so a
 * test must call apply before reading lines or sort.
 */
#include "engine/total_layout.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

namespace karuneo::engine::test {
namespace {

// Groups are compared as text, so "1000A" falls under 1120 though "1000" falls nowhere. A group
// equal to a total's own code is not collected by that total: 1120 goes nowhere and 5830 goes up
// to 5900. The empty group goes nowhere.
TEST(TotalLayout, AccountGroupsFallIntoTheirTotalStrictly) {
    const struct {
        const char* groupm2;
        const char* total;  // nullptr: collected nowhere
    } cases[] = {
        {"1110", "1120"},  {"1120", nullptr}, {"1150", "1180"},  {"1000", nullptr}, {"1000A", "1120"},
        {"1900", nullptr}, {"1910", "2180"},  {"3340", nullptr}, {"3350", nullptr}, {"3390", "3480"},
        {"5685", "5688"},  {"5700", "5780"},  {"5810", "5830"},  {"5830", "5900"},  {"5850", "5900"},
        {"5899", "5900"},  {"8300", "8400"},  {"8400", nullptr}, {"9000", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        // -1 means no collecting total, the same answer TotalIndex gives for an unknown code such
        // as 9999.
        EXPECT_EQ(CollectingTotalIndex(c.groupm2), c.total ? TotalIndex(c.total) : -1) << c.groupm2;
    }
    // Indexes do not follow code order: 5688 sits at 46, after 8400 at 45.
    EXPECT_EQ(TotalIndex("5688"), 46);
    EXPECT_EQ(TotalIndex("8400"), 45);
    EXPECT_EQ(TotalIndex("9999"), -1);
}

TEST(TotalLayout, IndexesAreDistinctTotalLines) {
    // One flag per line below kFirstAccountLine; the asserts catch an index outside 1 to
    // kFirstAccountLine - 1 before it subscripts the vector, and a second use of an index fails.
    std::vector<bool> used(kFirstAccountLine, false);
    for (const TTotalDef& t : GeneralTotals()) {
        ASSERT_GT(t.index, 0);
        ASSERT_LT(t.index, kFirstAccountLine);
        EXPECT_FALSE(used[t.index]) << t.code;
        used[t.index] = true;
    }
}

// Rows given only a code, index and name get KESKUBUN 0, no statement text and use 0.
TTotalNameRow Row(const char* code, int arraynum, const char* name, int keskubun = 0, const char* kessan = "",
                  int kessanUse = 0) {
    TTotalNameRow r;
    r.KGROUP = code;
    r.ARRAYNUM = arraynum;
    r.PLUSNAME = name;
    r.KESKUBUN = keskubun;
    r.KESSAN_TEXT = kessan;
    r.KESSAN_USE = kessanUse;
    return r;
}

class TotalNames : public ::testing::Test {
protected:
    // Both vectors are reset to 500 blank entries and cleared through index 499, so each call
    // starts clean whatever an earlier call left.
    void apply(int reportClass, int reportCode) {
        lines.assign(500, TBALANCE{});
        sort.assign(500, TQSORT{});
        ClearBalances(lines, 499, sort);
        ApplyTotalNames(lines, sort, rows, reportClass, reportCode);
    }
    // The rows cover a plain total, totals whose statement text is in use, 5250 and 5880, rows
    // with KESKUBUN 1 and 2, and index 60, which lies outside the total lines.
    std::vector<TTotalNameRow> rows = {
        Row("1180", 2, "当座資産計"),
        Row("1390", 5, "流動資産計", 0, "流動資産", 1),
        Row("1580", 6, "有形固定資産計", 0, "有形固定資産", 1),
        Row("1900", 11, "資産の部合計", 0, "資産の部", 1),
        Row("3280", 19, "資本剰余金計", 0, "資本剰余金", 1),
        Row("5250", 29, "当期製造原価"),
        Row("5880", 35, "製造原価"),
        Row("7180", 39, "営業外収益", 2),
        Row("7280", 40, "営業外費用", 1),
        Row("9000", 60, "範囲外"),
    };
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> sort;
};

// For statements 1390 gets its text in 【】, 1580 in （）, 3280 as it is, while index 11 keeps its row
// name and 5250 takes the name of 5880; GROUPM1 and GROUPM2 take the row's code.
TEST_F(TotalNames, StatementHeadingsAndSortEntries) {
    apply(kReportClassStatements, kReportCodeStatements);
    EXPECT_EQ(lines[5].KMK.KNAME, "【流動資産】");
    EXPECT_EQ(lines[6].KMK.KNAME, "（有形固定資産）");
    EXPECT_EQ(lines[19].KMK.KNAME, "資本剰余金");
    EXPECT_EQ(lines[11].KMK.KNAME, "資産の部合計") << "index 11 keeps its own name";
    EXPECT_EQ(lines[29].KMK.KNAME, "製造原価") << "5250 is named after 5880";
    EXPECT_EQ(lines[5].KMK.GROUPM1, "1390");
    EXPECT_EQ(lines[5].KMK.GROUPM2, "1390");
    EXPECT_EQ(lines[5].KMK.BSPL, "B");
    EXPECT_EQ(lines[40].KMK.BSPL, "P");
    EXPECT_EQ(sort[40].key, "7280");
    // Class 2 rows are named but stay out of the order.
    EXPECT_EQ(lines[39].KMK.KNAME, "営業外収益");
    EXPECT_EQ(lines[39].KMK.GROUPM2, "7180");
    EXPECT_EQ(sort[39].key, kEmptySortKey);
    // Current-asset sub-totals are hidden from the statements.
    EXPECT_EQ(sort[2].key, kEmptySortKey);
    EXPECT_EQ(lines[2].KMK.GROUPM2, "");
    EXPECT_EQ(lines[2].KMK.KNAME, "当座資産計");
    // A row outside the total lines is ignored.
    EXPECT_EQ(lines[60].KMK.KNAME, "");
}

// Outside statements names stay plain, and the class 2 report keys 1180 and 7180 but leaves the
// class 1 row 7280 empty.
TEST_F(TotalNames, OtherReportsKeepPlainNamesAndEveryTotal) {
    apply(2, kReportCodeFixedForm);
    EXPECT_EQ(lines[5].KMK.KNAME, "流動資産計");
    EXPECT_EQ(sort[2].key, "1180");
    EXPECT_EQ(sort[39].key, "7180");
    EXPECT_EQ(sort[40].key, kEmptySortKey) << "a class 1 row in a class 2 report";
}

// Without a row the fallback name comes back. With the third field 1 the sign chooses the profit
// or loss name, zero counting as profit, and plus appends 金額; with 0 the profit name returns
// unchanged even for -3.
TEST(ProfitName, ChoosesByModifyAndSign) {
    const TProfitNameRow modify{"営業利益", "営業損失", 1};
    const TProfitNameRow fixed{"経常利益", "経常損失", 0};
    const struct {
        std::optional<TProfitNameRow> row;
        std::int64_t amount;
        bool plus;
        const char* name;
    } cases[] = {
        {std::nullopt, -5, true, "現在"},   {modify, 0, false, "営業利益"},
        {modify, -1, false, "営業損失"},    {modify, 3, true, "営業利益金額"},
        {modify, -3, true, "営業損失金額"}, {fixed, -3, true, "経常利益"},
    };
    for (const auto& c : cases) {
        // Only the sign of the raw amount, and whether it is zero, decides among these cases.
        EXPECT_EQ(ProfitName(c.row, "現在", Amount::fromRaw(c.amount), c.plus), c.name) << c.name;
    }
}

}  // namespace
}  // namespace karuneo::engine::test
