// The in-memory balance table of one report: balance lines (accounts, statement lines or totals)
// and the parallel sort entries that give their display order.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/engine_error.h"

namespace karuneo::engine {

// The four period arrays hold the current year's period k (0 to 16) at element 32 + k and the
// previous year's period p (1 to 16) at element 16 + p: element 32 is both the previous year's
// last period and this year's opening.
inline constexpr int kPeriodSlots = 52;
inline constexpr int kCurrentBase = 32;
inline constexpr int kPreviousBase = 16;
// Breakdown entries keep 49 slots with the same current-year indexing.
inline constexpr int kBreakdownSlots = 49;

// Lines 0 to 50 are reserved for totals; account and statement lines start here.
inline constexpr int kFirstAccountLine = 51;

// Sort key of an empty entry: the single byte 0xDF, which sorts after every ASCII code.
inline const std::string kEmptySortKey = "\xDF";

// The account part of a line: codes, name and the debit/credit class.
struct TKMKREC {
    std::string KCODE;
    std::string USERCODE;
    std::string GROUPM1;
    std::string GROUPM2;
    std::string KNAME;
    int TAISHAKU = 0;  // 1 to 4; 1 and 4 debit-natured
    std::string BSPL;  // "B" or "P"
};

// One sub-account breakdown of a line.
struct THOJOUTIWAKE {
    std::string HCODE;
    std::string HNAME;
    Amount RangeOpen, RangeDebit, RangeCredit, RangeClose, RangeRatio;
    Amount KAISIZAN;
    std::array<Amount, kBreakdownSlots> Kar{}, Kas{}, Net{}, Zan{};
    Amount KAISIZAN2;
};

struct TBALANCE {
    TKMKREC KMK;
    Amount KAISIZAN;  // opening balance of the year by nature
    Amount KISHU0;    // opening of the fiscal year when the books start during it
    int HOJCNT = 0;
    std::vector<THOJOUTIWAKE> HOJ;
    int MSTREC = 0;      // statement line number; 0 on totals
    int SUBREC = 0;      // position within the statement group; 0 on totals
    int TotalCount = 0;  // on totals: lines added into it
    Amount RangeOpen, RangeDebit, RangeCredit, RangeClose;
    Amount RangeRatio;  // percent with one decimal
    Amount PriorAmount;
    std::array<Amount, kPeriodSlots> Kar{}, Kas{}, Net{}, Zan{};
    Amount KAISIZAN2;  // second copy of KAISIZAN
};

struct TQSORT {
    std::string key;  // compared byte by byte
    int index = 0;
};

// Whether a debit/credit class is debit-natured (1 and 4).
inline bool IsDebitNature(int taishaku) { return taishaku == 1 || taishaku == 4; }
// Whether a line of this class adds (1, 3) or subtracts (2, 4) when collected into a total.
inline bool AddsToTotal(int taishaku) { return taishaku == 1 || taishaku == 3; }
// A movement by nature: debit - credit for classes 1 and 4, credit - debit otherwise.
inline Amount ByNature(int taishaku, Amount debit, Amount credit) {
    return IsDebitNature(taishaku) ? debit - credit : credit - debit;
}

// Lines of the balance table of the general total layout: 500. The business-type layout (a
// medical corporation's, decided with the data kind: TDM::BusinessTypeLayout) is not produced by
// this program, so for it this throws ENotSupported.
int GetBalanceLineCount(bool businessType);

// Clears lines 0..lastIndex (the breakdown arrays are left as they are) and resets their sort
// entries to the empty key and their own index.
void ClearBalances(std::vector<TBALANCE>& lines, int lastIndex, std::vector<TQSORT>& sort);

// Thrown for a report form, scope or layout that this program does not produce.
class ENotSupported : public EEngineError {
public:
    using EEngineError::EEngineError;
};

}  // namespace karuneo::engine
