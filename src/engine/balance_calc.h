// The range computation over a loaded balance table: each line's opening balance, debits, credits
// and closing balance for a range of period numbers, the totals and their cascade, the names of
// the profit totals and the composition ratios.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/balance.h"

namespace karuneo::engine {

// Kinds of range: 1 = periods 1-4, 2 = 5-8, 3 = 9-12, 4 = 13-16, 5 = 1-8, 6 = 9-16; -1, 0 and 7
// use the given periods.
inline constexpr int kKindGiven = -1;

// The client settings the computation depends on.
struct TCalcSettings {
    int dataType = 2;           // 1 corporate, 2 individual
    int kaisino = 1;            // month of the fiscal year in which the books begin
    bool billsOffset = false;   // corporate bills-receivable offset lines 48 and 49
    bool businessType = false;  // a medical corporation's business-type layout (refused)
};

// One profit total to be named by its closing amount.
struct TProfitNameRequest {
    std::string code;
    std::string name;  // in: the current name; out: the name to show
    Amount close;
};

// Names the profit totals. The database implementation reads all of them in one transaction.
class TProfitNamer {
public:
    virtual ~TProfitNamer() = default;
    virtual void NameProfits(std::vector<TProfitNameRequest>& requests) = 0;
};

// Per mille rounded half away from zero, as a percentage with one decimal.
double RoundPercent(double x);

// Computes lines 0..lastLine for periods from..to (after the kind's presets). `namer` may be
// null: the profit totals then keep their names. `retainedEarnings` (may be null) are the
// corporate retained-earnings period amounts of the load, cleared for a mid-year start.
// A first period below 1 for kind 0 leaves the range values cleared and returns the notice the
// caller shows ("期間番号は「1～16」です。 [from-to]"); otherwise the result is empty. Throws
// EEngineError for any other range outside 1 to 16 and ENotSupported for the business-type
// layout. Shows nothing itself.
[[nodiscard]] std::string pcBalanceSheet_Calcu(std::vector<TBALANCE>& lines, int lastLine, int zeroOpening,
                                               int kind, int from, int to, const TCalcSettings& settings,
                                               TProfitNamer* namer,
                                               std::array<Amount, 17>* retainedEarnings = nullptr);

}  // namespace karuneo::engine
