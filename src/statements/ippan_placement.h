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

namespace karuneo::statements {

// Places every visited balance line (sort entries 0..count-1, empty slots skipped) into `rec`.
// Line numbers for which the record has no room are ignored.
void PlaceIppanBalances(TKojinKessansyoRec& rec, const std::vector<engine::TBALANCE>& lines,
                        const std::vector<engine::TQSORT>& sort, int count);

// Drawings, contributions and income before the deduction carry closing balances only.
void ClearYearEndOnlyOpenings(TKojinKessansyoRec& rec);

// One row of the statement item table.
struct TExterksRow {
    int Rec = 0;
    std::string KGroup;
    int SubRec = 0;
    Amount KishuZan;   // AO_KISHUZAN
    Amount KimatuZan;  // AO_KIMATUZAN
};

// Stores the item number of the row's line; with `manual`, also the row's amounts, replacing what
// the account pass placed (names stay).
void ApplyIppanExterks(TKojinKessansyoRec& rec, const TExterksRow& row, bool manual);

// The bad-debt lump-sum limit: receivables × rate percent, taken to 1/10000 yen and then to whole
// yen by `hasuu` (0 truncate, 2 away from zero, otherwise half away from zero).
Amount BadDebtLimit(Amount receivables, double ratePercent, int hasuu);

// Derives the computed lines. `depreciation` and `smallAssets` feed the depreciation totals row;
// `genkaUse` 0 clears the manufacturing lines after the cost of sales has used them.
void CalcIppan(TKojinKessansyoRec& rec, const TGenkaSyokyakuRecArray& depreciation,
               const TGenkaSyokyakuRecArray& smallAssets, int genkaUse);

}  // namespace karuneo::statements
