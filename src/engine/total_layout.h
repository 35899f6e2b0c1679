// The total lines of the general layout: their codes, fixed indexes, the group-code ranges they
// collect and the cascade that forms one total from others; and the reading of their names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/balance.h"

namespace karuneo::data {
class TDM;
}
namespace karuneo::db {
class Statement;
}

namespace karuneo::engine {

// One total of the general layout. Account lines whose GROUPM2 lies strictly between `lower`
// and `upper` (compared as byte strings) are collected into it; a total with no range collects
// nothing. The first matching row wins, which is what makes 5830..5899 go to 5900.
struct TTotalDef {
    const char* code;
    int index;
    const char* lower;  // nullptr: collects nothing
    const char* upper;
};

// The rows in collecting order.
const std::vector<TTotalDef>& GeneralTotals();
// Index of a total code; -1 when the layout has no such total.
int TotalIndex(const std::string& code);
// Index of the total that collects an account line of this GROUPM2; -1 for none.
int CollectingTotalIndex(const std::string& groupm2);

// One step of the cascade: target = sum of sign * term. A profit step gives open, close and
// prior by the formula, debit 0 and credit = close - open; other steps apply the formula to all
// five range values.
struct TCascadeTerm {
    int sign;
    const char* code;
};
struct TCascadeStep {
    const char* target;
    std::vector<TCascadeTerm> terms;
    bool profit = false;
};
// The steps before the capital section, and after it (the capital section differs between
// sole-proprietor and corporate data and is computed in code).
const std::vector<TCascadeStep>& CascadeBeforeCapital();
const std::vector<TCascadeStep>& CascadeAfterCapital();

// Report codes and classes.
inline constexpr int kReportClassStatements = 1;
inline constexpr int kReportCodeStatements = 10;
inline constexpr int kReportCodeFixedForm = 20;
inline constexpr int kReportCodeTwoYear = 30;

// One row of ACCTOTALNAME as the engine reads it.
struct TTotalNameRow {
    std::string KGROUP;
    int KESKUBUN = 0;
    int ARRAYNUM = 0;
    std::string PLUSNAME;
    std::string MINUSNAME;
    int MODIFY = 0;
    std::string KESSAN_TEXT;
    int KESSAN_USE = 0;
};

// Places the total names of `rows` (in KGROUP order) on the total lines and enters the totals of
// the report's class into the sort array. Rows whose ARRAYNUM is not a total line (0 to 50) are
// ignored. The lines and sort entries must have been cleared.
void ApplyTotalNames(std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort,
                     const std::vector<TTotalNameRow>& rows, int reportClass, int reportCode);

// Reads "SELECT * FROM ACCTOTALNAME ORDER BY KGROUP " through a statement bound to the caller's
// transaction. Database errors are passed on.
std::vector<TTotalNameRow> ReadTotalNameRows(db::Statement& query);

// Reads the total names through `query` and applies them.
void LoadTotalNames(db::Statement& query, std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort,
                    int reportClass, int reportCode);

// The name-changing columns of one total.
struct TProfitNameRow {
    std::string PLUSNAME;
    std::string MINUSNAME;
    int MODIFY = 0;
};
// The name of a total for an amount: no row keeps the current name; MODIFY 1 gives PLUSNAME for
// an amount >= 0 and MINUSNAME below, each followed by "金額" when `kingakuPlus`; any other
// MODIFY gives PLUSNAME.
std::string ProfitName(const std::optional<TProfitNameRow>& row, const std::string& currentName,
                       Amount amount, bool kingakuPlus);
// Reads the total's row through `query` (bound to a transaction the caller manages; its SQL is set
// here, with the code as a parameter) and applies ProfitName. Database errors are passed on.
std::string GetProfitName(db::Statement& query, const std::string& totalCode, const std::string& currentName,
                          Amount amount, bool kingakuPlus);

}  // namespace karuneo::engine
