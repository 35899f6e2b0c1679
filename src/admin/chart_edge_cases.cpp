// The charts of books with edge cases: each sole proprietor's chart with a few accounts that
// real offices keep and the plain charts avoid. Their trial-balance groups fall on the lines a
// profit total collects itself (5850 into 5900, 6190 into 6200, 7290 into 7300, 8285 into 8290),
// and they print on spare lines of the statement; the general chart also names a spare line of
// the manufacturing cost.
#include <vector>

#include "admin/chart.h"

namespace karuneo::admin {
namespace {

using R = Role;

struct Extras {
    std::vector<StatementLine> lines;
    std::vector<ChartAccount> accounts;
};

// clang-format off
Extras GeneralExtras() {
    return {
        {
            {58, "6100", 22, ""},   // spare expense line 5
            {59, "6100", 23, ""},   // spare expense line 6
            {103, "7200", 4, ""},   // spare transfer line 2 (line 102 is spare transfer line 1)
            {122, "5700", 6, ""},   // spare manufacturing line 1
        },
        {
            // KCODE   USER   name            GROUPM1 GROUPM2 BP  DAC EXT  tax  role        share
            {"6320", "632", "棚卸減耗損",     "6100", "5850", 'P', 1, 58,  810, R::Expense, 10},
            {"6330", "633", "販売促進費",     "6100", "6190", 'P', 1, 59,  511, R::Expense, 30},
            {"7230", "723", "雑損失",         "7200", "7290", 'P', 1, 102, 810, R::Expense, 30},
            {"7240", "724", "固定資産除却損", "7200", "8285", 'P', 1, 103, 810, R::Expense, 30},
            {"5760", "576", "製造消耗品費",   "5700", "5700", 'P', 1, 122, 511, R::Expense, 20},
        },
    };
}

Extras RealEstateExtras() {
    return {
        {{37, "6100", 12, ""}},  // spare expense line 5
        {{"6220", "622", "貸倒損失", "6100", "8285", 'P', 1, 37, 810, R::Expense, 20}},
    };
}

Extras AgricultureExtras() {
    return {
        {
            {51, "6100", 21, ""},  // spare expense line 3
            {52, "6100", 22, ""},  // spare expense line 4
            {82, "7200", 3, ""},   // spare transfer line 1
            {83, "7200", 4, ""},   // spare transfer line 2
        },
        {
            {"6310", "631", "資材減耗損",     "6100", "5850", 'P', 1, 51, 810, R::Expense, 10},
            {"6320", "632", "販売促進費",     "6100", "6190", 'P', 1, 52, 511, R::Expense, 20},
            {"7230", "723", "雑損失",         "7200", "7290", 'P', 1, 82, 810, R::Expense, 15},
            {"7240", "724", "固定資産除却損", "7200", "8285", 'P', 1, 83, 810, R::Expense, 15},
        },
    };
}
// clang-format on

// A chart that owns its tables: the plain chart's rows followed by the extras.
struct OwnedChart {
    std::vector<ChartAccount> accounts;
    std::vector<StatementLine> lines;
    Chart chart;

    OwnedChart(const Chart& base, Extras extras)
        : accounts(base.accounts.begin(), base.accounts.end()),
          lines(base.lines.begin(), base.lines.end()),
          chart(base) {
        accounts.insert(accounts.end(), extras.accounts.begin(), extras.accounts.end());
        lines.insert(lines.end(), extras.lines.begin(), extras.lines.end());
        chart.accounts = accounts;
        chart.lines = lines;
    }
    OwnedChart(const OwnedChart&) = delete;
    OwnedChart& operator=(const OwnedChart&) = delete;
};

}  // namespace

const Chart& ChartOf(BooksKind kind, bool edgeCases) {
    if (!edgeCases) return ChartOf(kind);
    static const OwnedChart general(ChartOf(BooksKind::General), GeneralExtras());
    static const OwnedChart realEstate(ChartOf(BooksKind::RealEstate), RealEstateExtras());
    static const OwnedChart agriculture(ChartOf(BooksKind::Agriculture), AgricultureExtras());
    switch (kind) {
        case BooksKind::General:
            return general.chart;
        case BooksKind::RealEstate:
            return realEstate.chart;
        case BooksKind::Agriculture:
            return agriculture.chart;
        case BooksKind::Corporate:
            break;
    }
    return ChartOf(kind);
}

}  // namespace karuneo::admin
