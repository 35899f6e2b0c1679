#include "incometax/ippan_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace karuneo::incometax {
namespace {

constexpr int X = kNotWritten;

// The copy tables as the printed statement numbers its lines: the index of the output element
// for each line, 99 for subtotals and computed lines.
TEST(IppanLayoutTest, ProfitAndLossCopyTableSkipsComputedLines) {
    std::vector<int> expected = {0, 1, 2, X, 3, X, X};
    for (int i = 4; i <= 27; ++i) expected.push_back(i);  // lines 8-31
    for (int v : {X, X, 28, 29, 30, X, 31, 32, 33, 34, X, X, X}) expected.push_back(v);
    ASSERT_EQ(expected.size(), 44u);
    EXPECT_EQ(CopyTable(kSonekiAmounts, 44), expected);
}

TEST(IppanLayoutTest, ManufacturingCopyTableSkipsComputedLines) {
    std::vector<int> expected = {0, 1, X, 2, X};
    for (int i = 3; i <= 17; ++i) expected.push_back(i);  // lines 6-20
    for (int v : {X, X, 18, X, 19}) expected.push_back(v);
    ASSERT_EQ(expected.size(), 25u);
    EXPECT_EQ(CopyTable(kSeizoAmounts, 25), expected);
}

TEST(IppanLayoutTest, BalanceSheetHas47AssetAnd46LiabilityElements) {
    const auto& all = TaisyakuAmounts();
    ASSERT_EQ(all.size(), 93u);
    std::vector<std::string> assets, liabilities;
    for (const auto& e : all) (e.side == TTaisyakuSide::Sisan ? assets : liabilities).push_back(e.element);
    ASSERT_EQ(assets.size(), 47u);
    ASSERT_EQ(liabilities.size(), 46u);
    EXPECT_EQ(assets.front(), "GENKIN_KISYU");
    EXPECT_EQ(assets[1], "GENKIN_KIMATU");
    EXPECT_EQ(assets.back(), "JIGYOUNUSIKASI_KIMATU");
    EXPECT_EQ(liabilities.front(), "SIHARAITEGATA_KISYU");
    EXPECT_EQ(liabilities.back(), "KOUJYOMAESYOTOKUKINNGAKU_KIMATU");
    // Lines with only a closing balance.
    for (const char* name :
         {"JIGYOUNUSIKASI_KISYU", "JIGYOUNUSIKARI_KISYU", "KOUJYOMAESYOTOKUKINNGAKU_KISYU"}) {
        for (const auto& e : all) EXPECT_NE(e.element, name);
    }
    // Every line 1-24 of both sides is written, none twice for the same balance.
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& e : all)
        EXPECT_TRUE(seen.insert({static_cast<int>(e.side), e.line, static_cast<int>(e.zan)}).second)
            << e.element;
    std::set<std::string> names;
    for (const auto& e : all) EXPECT_TRUE(names.insert(e.element).second) << e.element;
}

TEST(IppanLayoutTest, SpareLineNamesAreTheSpareLines) {
    // Profit and loss: expense spares 25-30, reversal spares 35-36, transfer spares 40-41.
    std::vector<int> lines;
    for (const auto& e : kSonekiNames) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{25, 26, 27, 28, 29, 30, 35, 36, 40, 41}));
    lines.clear();
    for (const auto& e : kSeizoNames) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19}));
    // Balance sheet: assets 17-23, liabilities 7-13 and 15-21 (line 14 is the bad-debt reserve).
    std::vector<std::pair<bool, int>> bs;
    for (const auto& e : kTaisyakuNames) bs.push_back({e.side == TTaisyakuSide::Sisan, e.line});
    std::vector<std::pair<bool, int>> expected;
    for (int l = 17; l <= 23; ++l) expected.push_back({true, l});
    for (int l = 7; l <= 13; ++l) expected.push_back({false, l});
    for (int l = 15; l <= 21; ++l) expected.push_back({false, l});
    EXPECT_EQ(bs, expected);
    EXPECT_EQ(kTaisyakuNames.back().element, "FUSAISIHON_YOBI14_KAMOKU");
}

}  // namespace
}  // namespace karuneo::incometax
