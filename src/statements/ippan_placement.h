// The general statement's pure steps: placing the engine's balance lines into the record, storing
// the statement-item rows, and deriving the computed lines. No database access here, so each step
// can be exercised over hand-made lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/balance.h"
#include "statements/kessansyo_records.h"
#include "statements/placement_common.h"

namespace karuneo::statements {

// Places every visited balance line (sort entries 0..count-1, empty slots skipped) into `rec`.
// Line numbers for which the record has no room are ignored.
void PlaceIppanBalances(TKojinKessansyoRec& rec, const std::vector<engine::TBALANCE>& lines,
                        const std::vector<engine::TQSORT>& sort, int count);

// Stores the item number of the row's line; with `manual`, also the row's amounts, replacing what
// the account pass placed (names stay).
void ApplyIppanExterks(TKojinKessansyoRec& rec, const TExterksRow& row, bool manual);

// The bad-debt lump-sum limit: receivables × rate percent, taken to 1/10000 yen and then to whole
// yen by `hasuu` (0 truncate, 2 away from zero, otherwise half away from zero).
Amount BadDebtLimit(Amount receivables, double ratePercent, int hasuu);

// The blue-return special deduction of a general or agriculture statement. Koujo7 is the income
// before the deduction floored at 0; the deduction chosen by KoujoKubun (0: 650,000 yen, 1:
// 100,000 yen) is what the real-estate statement (Koujo6) left of its ceiling, at most Koujo7.
// A stored Koujo6 below 0 counts as nothing used: the deduction never exceeds its ceiling.
// Sets `line` to it for choices 0 and 1; any other choice leaves `line` as it is.
template <typename Rec>
void CalcAoiroKoujo(Rec& rec, Amount koujoMae, Amount& line) {
    rec.Koujo7 = koujoMae < Amount() ? Amount() : koujoMae;
    rec.Koujo65Zumi = rec.Koujo65 = rec.Koujo10Zumi = rec.Koujo10 = Amount();
    auto deduction = [&rec](Amount ceiling, Amount& used, Amount& applied) {
        used = rec.Koujo6 >= ceiling ? ceiling : rec.Koujo6;
        if (used < Amount()) used = Amount();
        applied = ceiling - used;
        if (rec.Koujo7 <= applied) applied = rec.Koujo7;
    };
    if (rec.KoujoKubun == 0) {
        deduction(Amount::fromYen(650000), rec.Koujo65Zumi, rec.Koujo65);
        line = rec.Koujo65;
    } else if (rec.KoujoKubun == 1) {
        deduction(Amount::fromYen(100000), rec.Koujo10Zumi, rec.Koujo10);
        line = rec.Koujo10;
    }
}

// Derives the computed lines. `depreciation` and `smallAssets` feed the depreciation totals row;
// `genkaUse` 0 clears the manufacturing lines after the cost of sales has used them.
void CalcIppan(TKojinKessansyoRec& rec, const TGenkaSyokyakuRecArray& depreciation,
               const TGenkaSyokyakuRecArray& smallAssets, int genkaUse);

}  // namespace karuneo::statements
