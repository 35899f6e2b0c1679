// What the placement and computed-line steps of the three statements share: the sign rules, the
// walk over the engine's balance lines, the rows that carry closing balances only, the storing of
// statement-item rows, and the totals rows.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/balance.h"
#include "statements/depreciation.h"
#include "statements/kessansyo_records.h"

namespace karuneo::statements {

// One row of the statement item table.
struct TExterksRow {
    int Rec = 0;
    std::string KGroup;
    int SubRec = 0;
    Amount KishuZan;   // AO_KISHUZAN
    Amount KimatuZan;  // AO_KIMATUZAN
};

// Sign rule A keeps the amounts of debit/credit classes 1 and 3 and negates those of 2 and 4;
// rule B does the opposite (for lines printed against their nature, such as closing stock).
inline Amount SignA(const engine::TBALANCE& b, Amount v) {
    return (b.KMK.TAISHAKU == 2 || b.KMK.TAISHAKU == 4) ? -v : v;
}
inline Amount SignB(const engine::TBALANCE& b, Amount v) {
    return (b.KMK.TAISHAKU == 1 || b.KMK.TAISHAKU == 3) ? -v : v;
}

// Calls `place` with every balance line the sort order visits (entries 0..count-1), skipping
// empty slots and entries that point outside `lines`.
template <typename Place>
void ForEachSortedLine(const std::vector<engine::TBALANCE>& lines, const std::vector<engine::TQSORT>& sort,
                       int count, Place place) {
    const int n = std::min<int>(count, static_cast<int>(sort.size()));
    for (int i = 0; i < n; ++i) {
        const engine::TQSORT& s = sort[static_cast<std::size_t>(i)];
        if (s.key == engine::kEmptySortKey) continue;
        if (s.index < 0 || s.index >= static_cast<int>(lines.size())) continue;
        place(lines[static_cast<std::size_t>(s.index)]);
    }
}

// Drawings, contributions and income before the deduction carry closing balances only; the
// balance sheets of all three statements keep them on the same rows.
template <typename Rec>
void ClearYearEndOnlyOpenings(Rec& rec) {
    rec.Sisan[ippan::kSisanJigyonusiKasi].KishuZan = Amount();
    rec.Fusai[ippan::kFusaiJigyonusiKari].KishuZan = Amount();
    rec.Fusai[ippan::kFusaiKoujoMae].KishuZan = Amount();
}

// A statement-item row on a balance-sheet row or a profit-and-loss line: its item number, and
// with `manual` (a statement kept by hand) its amounts, replacing what the account pass placed.
template <typename Row, typename Item>
void StoreBalanceRow(Row* row, const Item& x, bool manual) {
    if (row == nullptr) return;
    row->Rec = x.Rec;
    if (manual) {
        row->KishuZan = x.KishuZan;
        row->KimatuZan = x.KimatuZan;
    }
}
template <typename Item>
void StoreLine(TSonekiKeisansyoRec* line, const Item& x, bool manual) {
    if (line == nullptr) return;
    line->Rec = x.Rec;
    if (manual) line->Kingaku = x.KimatuZan;
}

// Row 25 of both balance-sheet sides: the sums of rows 1-24.
template <typename Rec>
void BalanceSheetTotals(Rec& rec) {
    auto totals = [](auto& table) {
        Amount open, close;
        for (int i = 1; i < ippan::kBalanceTotal; ++i) {
            open += table[i].KishuZan;
            close += table[i].KimatuZan;
        }
        table[ippan::kBalanceTotal].KishuZan = open;
        table[ippan::kBalanceTotal].KimatuZan = close;
    };
    totals(rec.Sisan);
    totals(rec.Fusai);
}

// Wage or family-employee rows 1..persons: each row's total, and row persons + 1 as the sums.
template <typename Table>
void SumPayRows(Table& table, int persons) {
    auto& t = table[persons + 1];
    t.Tukisuu = 0;
    t.Kyuuyo = t.Shouyo = t.Goukei = t.Gensen = Amount();
    for (int i = 1; i <= persons; ++i) {
        auto& r = table[i];
        r.Goukei = r.Kyuuyo + r.Shouyo;
        t.Tukisuu += r.Tukisuu;
        t.Kyuuyo += r.Kyuuyo;
        t.Shouyo += r.Shouyo;
        t.Goukei += r.Goukei;
        t.Gensen += r.Gensen;
    }
}

}  // namespace karuneo::statements
