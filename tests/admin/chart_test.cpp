// The charts put every account on a statement line of its kind, where the readers look for it.
#include "admin/chart.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace karuneo::admin {
namespace {

// Every chart test iterates over these four kinds, so a BooksKind left out of this array escapes
// all of the checks below.
constexpr BooksKind kAllKinds[] = {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture,
                                   BooksKind::Corporate};

// The trial balance moves a sole proprietor's line between operating and non-operating groups
// by its statement line number; an account must end up in the group of its line.
std::string MovedGroup(BooksKind kind, std::string g, int rec) {
    switch (kind) {
        case BooksKind::General:
            if (rec > 97 && g == "4100") g = "7100";
            if (rec > 97 && g == "6100") g = "7200";
            if (rec < 98 && g == "7100") g = "4100";
            if (rec < 98 && g == "7200") g = "6100";
            break;
        case BooksKind::RealEstate:
            // Only the 6100/7200 pair moves for real-estate books, so an account in 4100 is
            // accepted on any line number.
            if (rec > 63 && g == "6100") g = "7200";
            if (rec < 64 && g == "7200") g = "6100";
            break;
        case BooksKind::Agriculture:
            if (rec > 78 && g == "4100") g = "7100";
            if (rec > 78 && g == "6100") g = "7200";
            if (rec < 79 && g == "7100") g = "4100";
            if (rec < 79 && g == "7200") g = "6100";
            break;
        // Corporate books have no group move, so every group comes back as given and only the
        // kgroup equality in the test below applies.
        case BooksKind::Corporate:
            break;
    }
    return g;
}

// For every kind, account codes are unique and at most six characters long. A group 9900 account
// must carry no line (ext1ks 0). Every other account's line must exist and share its group, and
// that group must come back unchanged from MovedGroup. bpflg must be 'B' below group "4000" and
// 'P' from there up.
TEST(Chart, EveryAccountSitsOnALineOfItsGroupEvenAfterTheGroupMove) {
    for (BooksKind kind : kAllKinds) {
        const Chart& chart = ChartOf(kind);
        std::set<std::string> codes;
        for (const ChartAccount& a : chart.accounts) {
            // std::set::insert sets second to false when the code is already present, which is how
            // a duplicate is flagged.
            EXPECT_TRUE(codes.insert(std::string(a.kcode)).second) << "duplicate " << a.kcode;
            EXPECT_LE(a.kcode.size(), 6u);
            if (a.groupm1 == "9900") {
                EXPECT_EQ(a.ext1ks, 0) << a.name;
                continue;
            }
            // ext1ks is used as the line's rec number. chart.line returns null when no line
            // carries it, and ASSERT_NE then ends the whole test before the pointer is
            // dereferenced.
            const StatementLine* line = chart.line(a.ext1ks);
            ASSERT_NE(line, nullptr) << BooksKindName(kind) << " " << a.name;
            EXPECT_EQ(line->kgroup, a.groupm1) << a.name;
            // Together with the kgroup equality above, this ties an account's group to its line's
            // number as well as to the line's group.
            EXPECT_EQ(MovedGroup(kind, std::string(a.groupm1), line->rec), a.groupm1)
                << a.name << " on " << line->rec;
            // The four-digit group codes compare as strings: "3900" < "4000" gives 'B', while
            // "4100" and "9000" give 'P'.
            EXPECT_EQ(a.bpflg, a.groupm1 < "4000" ? 'B' : 'P') << a.name;
        }
    }
}

// Within each kind, rec numbers must be unique, each (kgroup, subrec) pair may appear only once,
// and subrec must be positive. This makes a line addressable both by number and by group position,
// as the coverage test below relies on.
TEST(Chart, LinesAreUniqueByNumberAndByGroupPosition) {
    for (BooksKind kind : kAllKinds) {
        const Chart& chart = ChartOf(kind);
        std::set<int> recs;
        std::set<std::pair<std::string, int>> places;
        for (const StatementLine& l : chart.lines) {
            EXPECT_TRUE(recs.insert(l.rec).second) << BooksKindName(kind) << " line " << l.rec;
            EXPECT_TRUE(places.insert({std::string(l.kgroup), l.subrec}).second)
                << l.kgroup << "/" << l.subrec;
            EXPECT_GT(l.subrec, 0);
        }
    }
}

// Lines the statements fill from the books: each must exist and carry at least one account.
TEST(Chart, CoversTheStatementLinesTheReadersFill) {
    // One group of one kind, with the subrec positions inside it that must exist and hold an
    // account.
    struct Need {
        BooksKind kind;
        const char* group;
        std::vector<int> subrecs;
    };
    const Need needs[] = {
        {BooksKind::General, "1100", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24}},
        {BooksKind::General, "2100", {1, 2, 3, 4, 5, 6, 14, 22, 23}},
        {BooksKind::General, "4100", {1, 2, 3}},
        {BooksKind::General, "5100", {1}},
        {BooksKind::General, "5200", {1}},
        {BooksKind::General, "5300", {1}},
        {BooksKind::General, "6100", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24}},
        {BooksKind::General, "7100", {1}},
        {BooksKind::General, "7200", {1, 2}},
        {BooksKind::General, "5510", {1}},
        {BooksKind::General, "5520", {1}},
        {BooksKind::General, "5530", {1}},
        {BooksKind::General, "5600", {1}},
        {BooksKind::General, "5700", {1, 2, 3, 4, 5, 14}},
        {BooksKind::General, "5810", {1}},
        {BooksKind::General, "5820", {1}},
        {BooksKind::RealEstate, "1100", {1, 2, 3, 6, 11, 12, 13, 15, 16, 17, 24}},
        {BooksKind::RealEstate, "2100", {1, 2, 3, 22, 23}},
        {BooksKind::RealEstate, "4100", {1, 2, 3}},
        {BooksKind::RealEstate, "6100", {1, 2, 3, 4, 5, 6, 7, 13}},
        {BooksKind::RealEstate, "7200", {1}},
        {BooksKind::Agriculture, "1100", {1, 2, 3, 5, 8, 11, 14, 15, 16, 17, 24}},
        {BooksKind::Agriculture, "2100", {1, 2, 3, 14, 22, 23}},
        {BooksKind::Agriculture, "4100", {1, 2, 3}},
        {BooksKind::Agriculture, "5100", {1}},
        {BooksKind::Agriculture, "5300", {1}},
        {BooksKind::Agriculture, "6100", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23}},
        {BooksKind::Agriculture, "6110", {1}},
        {BooksKind::Agriculture, "6120", {1}},
        {BooksKind::Agriculture, "6130", {1}},
        {BooksKind::Agriculture, "7100", {1}},
        {BooksKind::Agriculture, "7200", {1, 2}},
    };
    // The inner scan keeps the last match, but the uniqueness test above allows at most one line
    // per (kgroup, subrec). A missing line aborts the whole test, so later needs are reported only
    // once it exists.
    for (const Need& need : needs) {
        const Chart& chart = ChartOf(need.kind);
        for (int subrec : need.subrecs) {
            const StatementLine* found = nullptr;
            for (const StatementLine& l : chart.lines)
                if (l.kgroup == need.group && l.subrec == subrec) found = &l;
            ASSERT_NE(found, nullptr) << BooksKindName(need.kind) << " " << need.group << "/" << subrec;
            bool hasAccount = false;
            // An account belongs to the line when its ext1ks equals the line's rec. The |= keeps
            // scanning, but a single match is enough.
            for (const ChartAccount& a : chart.accounts) hasAccount |= a.ext1ks == found->rec;
            EXPECT_TRUE(hasAccount) << BooksKindName(need.kind) << " " << need.group << "/" << subrec;
        }
    }
}

// The five listed groups must have dac 2. Group 1100 and groups from "5000" up must have dac 1,
// except 7100, which needs 3. Every other group, such as 2100, 4100 or another 1xxx, needs 3.
// Group 9900 is skipped first, because it would otherwise fall into the "5000" range.
TEST(Chart, StatementSignsShowBalancesAsPositive) {
    // The readers negate classes 2 and 4 on most lines and classes 1 and 3 on closing stocks.
    for (BooksKind kind : kAllKinds) {
        for (const ChartAccount& a : ChartOf(kind).accounts) {
            if (a.groupm1 == "9900") continue;
            const std::string g(a.groupm1);
            if (g == "5300" || g == "5530" || g == "5820" || g == "6120" || g == "6130")
                EXPECT_EQ(a.dac, 2) << a.name;
            else if (g == "1100" || g >= "5000")
                EXPECT_EQ(a.dac, g == "7100" ? 3 : 1) << a.name;
            else
                EXPECT_EQ(a.dac, 3) << a.name;
        }
    }
}

// The list of total group codes is taken from General's totals only and applied to every kind. No
// account's groupm2, other than 9900 and 3340, may equal one of those codes.
TEST(Chart, TrialBalanceGroupsFallInsideATotalRange) {
    std::set<std::string> totalCodes;
    for (const TotalName& t : TotalNamesOf(BooksKind::General)) totalCodes.insert(std::string(t.kgroup));
    for (BooksKind kind : kAllKinds)
        for (const ChartAccount& a : ChartOf(kind).accounts) {
            if (a.groupm2 == "9900" || a.groupm2 == "3340") continue;
            EXPECT_FALSE(totalCodes.count(std::string(a.groupm2))) << a.name << " " << a.groupm2;
        }
}

// Each system account's kcode must resolve through findCode, which returns a negative index when
// absent, to a chart account with the same name. Four names are required for every kind.
// Sole-proprietor kinds also need the owner set, and other kinds the company set.
TEST(Chart, SystemAccountsNameAccountsOfTheChart) {
    for (BooksKind kind : kAllKinds) {
        const Chart& chart = ChartOf(kind);
        std::set<std::string> names;
        for (const SystemAccount& s : chart.systemAccounts) {
            names.insert(std::string(s.name));
            const int a = chart.findCode(s.kcode);
            ASSERT_GE(a, 0) << s.name;
            EXPECT_EQ(chart.accounts[static_cast<std::size_t>(a)].name, s.name);
        }
        for (const char* n : {"現金", "仮払消費税", "仮受消費税", "諸口"}) EXPECT_TRUE(names.count(n)) << n;
        const std::set<std::string> owner = {"事業主貸", "事業主借", "元入金"};
        const std::set<std::string> company = {"繰越利益剰余金", "受取手形", "割引手形", "裏書手形"};
        for (const auto& n : IsSoleProprietor(kind) ? owner : company) EXPECT_TRUE(names.count(n)) << n;
    }
}

// Maps a total's kgroup to its expected arraynum and plusname. An empty name, as for 5688, means
// only the index is checked.
TEST(Chart, TotalsHaveTheirIndexesAndNames) {
    const std::map<std::string, std::pair<int, std::string>> expected = {
        {"1180", {2, "当座資産計"}},
        {"1390", {5, "流動資産計"}},
        {"1900", {11, "資産の部合計"}},
        {"2800", {15, "負債の部合計"}},
        {"3900", {27, "負債純資産の部合計"}},
        {"4800", {28, "純売上高"}},
        {"5688", {46, ""}},
        {"5880", {35, "当期製造原価"}},
        {"6180", {37, "販売費・一般管理費"}},
        {"8290", {44, "税引前当期純利益"}},
    };
    for (BooksKind kind : kAllKinds) {
        const std::vector<TotalName> totals = TotalNamesOf(kind);
        // Every kind must yield exactly 46 totals, each with a distinct arraynum and a non-empty
        // plusname. Totals missing from the map get only those two checks.
        EXPECT_EQ(totals.size(), 46u);
        std::set<int> indexes;
        for (const TotalName& t : totals) {
            EXPECT_TRUE(indexes.insert(t.arraynum).second) << t.kgroup;
            EXPECT_FALSE(t.plusname.empty()) << t.kgroup;
            auto it = expected.find(std::string(t.kgroup));
            if (it == expected.end()) continue;
            EXPECT_EQ(t.arraynum, it->second.first) << t.kgroup;
            if (!it->second.second.empty()) {
                EXPECT_EQ(t.plusname, it->second.second) << t.kgroup;
            }
        }
        for (const TotalName& t : totals) {
            // Only the plusname of 8400 depends on whether the kind is a sole proprietor. The
            // minusname of 5900 is the same for every kind.
            if (t.kgroup == "8400") {
                EXPECT_EQ(t.plusname, IsSoleProprietor(kind) ? "青色申告特別控除前" : "当期純利益");
            }
            if (t.kgroup == "5900") {
                EXPECT_EQ(t.minusname, "売上総損失");
            }
        }
    }
}

}  // namespace
}  // namespace karuneo::admin
