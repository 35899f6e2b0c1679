// Loading the balance table from the user database: the total names, one line per statement line
// with its opening balance and the movement of the 16 periods, the statement layout's keys and
// the sort order. The database read (rows of the balance source) is kept apart from the filling,
// which is pure.
#pragma once

#include <array>
#include <map>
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

// Report forms: only the financial statements are produced.
inline constexpr int kFormTrialBalance = 0;
inline constexpr int kFormA4 = 1;
inline constexpr int kFormA3 = 2;
inline constexpr int kFormStatements = 4;

// Scope of a report: only the whole data set is produced.
inline constexpr int kScopeWhole = 0;

struct TReportParams {
    int form = kFormStatements;
    int reportClass = 1;  // ACCTOTALNAME.KESKUBUN
    int reportCode = 10;  // 10 statements, 20 fixed-form statements, 30 two-year statements
    int taxMode = 0;      // 1 tax-exclusive, anything else tax-inclusive
    int previousYear = 0;
    int scope = kScopeWhole;
};

// The client settings the load depends on, filled by the caller.
struct TLoadSettings {
    int dataType = 2;  // 1 corporate, 2 individual
    int codeType = 1;  // 1 general, 2 real estate, 4 agriculture
    int kaisino = 1;   // month of the fiscal year in which the books begin
    // Cost headings GENKA_HWORD3, GENKA_HWORD4, GENKA_HWORD6, GENKA_HWORD5 for totals 5580, 5680,
    // 5688 and 5780 of the statement layout.
    std::array<std::string, 4> costHeadings;
    // Names of totals 5580, 5680, 5688, 5780 by code, for the fixed-form layout.
    std::map<std::string, std::string> totalNames;
    bool billsOffset = false;
    bool businessType = false;  // a medical corporation's business-type layout (refused)
};

// One row of "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ".
struct TSourceRow {
    std::string GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL;
    int MSTREC = 0;
    int SUBREC = 0;
    int TAISHAKU = 0;
    Amount KAISIZAN;
    std::array<Amount, 17> KAR{}, KAS{};  // index = period 1 to 16
    Amount KISHU1;
    std::array<Amount, 16> ZANM{};  // index nn of ZANMnn (previous-year period 16 - nn)
    Amount KISHU0;
    std::array<Amount, 16> ZANP{};  // index jj of ZANPjj, 1 to 15
};

inline constexpr const char* kBalanceSourceSql = "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ";

// Positions of the balance source's columns in its prepared statement; those read only by the
// two-year report or for books starting during the year are looked up when needed.
struct TSourceColumns {
    unsigned GROUPM1 = 0, GROUPM2 = 0, MSTREC = 0, SUBREC = 0, USERCODE = 0, KCODE = 0, KNAME = 0, BSPL = 0,
             TAISHAKU = 0, KAISIZAN = 0;
    std::array<unsigned, 17> KAR{}, KAS{};
    // Throws db::EDatabaseError when a column is missing.
    static TSourceColumns Of(db::Statement& query);
};

// Reads the rows of the balance source through `query` (bound to the caller's transaction).
// ZANM and KISHU1 are read for the two-year report, ZANP01..ZANPnn for `periodsBefore` > 0.
// Database errors are passed on.
std::vector<TSourceRow> ReadBalanceSource(db::Statement& query, int taxMode, int previousYear, bool twoYear,
                                          int periodsBefore);
// The same through a statement already holding kBalanceSourceSql and its column positions; the
// rows replace the contents of `rows`, whose storage is reused.
void ReadBalanceSourceInto(db::Statement& query, const TSourceColumns& columns, int taxMode, int previousYear,
                           bool twoYear, int periodsBefore, std::vector<TSourceRow>& rows);

// Fills lines from index 51 with the source rows (statement variant) and gives each its sort
// entry; returns the index of the last line filled (50 when none). Throws std::length_error when
// the rows do not fit below lastLine.
int FillBalanceRows(std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                    const std::vector<TSourceRow>& rows, int reportCode, const TLoadSettings& settings);

// The sort key of a statement line: GROUPM1 (moved between operating and non-operating groups by
// the statement line number for sole-proprietor data) followed by SUBREC as two digits. Moves
// `groupm1` in place.
std::string StatementSortKey(std::string& groupm1, int mstrec, int subrec, const TLoadSettings& settings);

// Re-keys and renames total lines for the statement layouts of report codes 10, 20 and 30.
void RekeyStatementTotals(std::vector<TBALANCE>& lines, std::vector<TQSORT>& sort, int reportCode,
                          const TLoadSettings& settings);

// Sorts sort entries first..last by key, byte by byte; equal keys keep no particular order.
void SortBalanceKeys(std::vector<TQSORT>& sort, int first, int last);

// What a load yields besides the arrays.
struct TBalanceLoad {
    int lastFilled = kFirstAccountLine - 1;
    // Corporate retained-earnings period amounts (index = period; 0 unused).
    std::array<Amount, 17> retainedEarnings{};
};

// Loads the whole table through the snapshot transaction of the user database. The statements and
// the total names are kept between loads on the same connection (TBalanceLoadCache); the names are
// read again whenever ACCTOTALNAME or the connection changed. For books that begin during the year,
// openings the stored data cannot explain go to the run's warnings (TDM::Warnings). Report forms other
// than the financial statements, scopes other than the whole data set, the business-type layout
// and the corporate bills-offset lines throw ENotSupported. Any failure (a database error among
// them) rolls the load's transaction back, forgets what was kept and is passed on; the caller
// reports it. Shows nothing itself.
void LoadTrialBalance(data::TDM& dm, std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                      int lastEntry, const TReportParams& params, const TLoadSettings& settings,
                      TBalanceLoad* result = nullptr);

// The load made by the statements: form 4, class 1, report code = selector * 10. The business
// division serves only the business-type layout, which is refused.
void LoadKessanBalance(data::TDM& dm, std::vector<TBALANCE>& lines, int lastLine, std::vector<TQSORT>& sort,
                       int previousYear, int jigyoKbn, int taxMode, int selector, int lastEntry,
                       const TLoadSettings& settings, TBalanceLoad* result = nullptr);

}  // namespace karuneo::engine
