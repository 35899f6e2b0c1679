// A client's generated books, held in memory before they are written into a user database.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "admin/books_kind.h"
#include "admin/chart.h"
#include "core/amount.h"
#include "core/date.h"

namespace karuneo::admin {

struct GenerateOptions {
    BooksKind kind = BooksKind::General;
    int year = 2023;  // calendar year of the fiscal year (sole proprietors: Jan-Dec)
    std::uint64_t seed = 1;
    int journalCount = 1000;  // day-to-day entries; payroll, rent and year-end postings come on top
    bool empty = false;       // settings and chart only
    int assetCount = 0;       // fixed assets in the register; 0: the kind's own few
    int propertyCount = 0;    // real-estate properties let; 0: six to ten
    // Books that also hold what real offices keep and the plain generator avoids: a mid-year
    // start, accounts on the lines a total collects, an old asset of long life, a lease.
    bool edgeCases = false;
    // Month of the fiscal year in which the books begin (KAISINO, 1 to 12); 0 for the kind's own:
    // the first month, or the seventh with edgeCases. The year is simulated whole either way; a
    // later start keeps the months before it as openings, as the suite does.
    int startMonth = 0;
};

// The month the books begin in, by the rule of GenerateOptions::startMonth.
inline int StartMonthOf(const GenerateOptions& o) {
    if (o.startMonth >= 1 && o.startMonth <= 12) return o.startMonth;
    return o.edgeCases ? 7 : 1;
}

// A value of one database column; Timestamp keeps dates apart from plain numbers.
struct Timestamp {
    Date value = 0;
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};
using Value = std::variant<std::monostate, std::int64_t, std::string, Amount, Timestamp>;

// Rows of one table, columns named as in the user schema.
struct Table {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

enum Side { kDebit = 1, kCredit = 2 };

// One side of a journal entry on one account. net + tax is what the line moves.
struct JournalLine {
    int account = 0;  // index into the chart's accounts
    Side side = kDebit;
    Amount net;
    Amount tax;
    int taxCode = 810;
    int taxRate = 0;  // percent; 0 when the line carries no tax
};

struct JournalEntry {
    int number = 0;  // 1-based, in date order
    Date date = 0;
    int period = 1;  // MNUM 1 to 16
    std::string memo;
    int firstLine = 0;  // into Books::lines
    int lineCount = 0;
};

// Debit and credit movement of one account in one period, split into net and tax parts.
struct Movement {
    Amount karNuk, karTax, kasNuk, kasTax;
};

// Tax parts of one period by class: 1 output (sales side), 2 input (purchase side).
struct TaxTotal {
    int period = 1;
    int kkubun = 1;
    Amount karNuk, karTax, kasNuk, kasTax;
};

struct Books {
    GenerateOptions options;
    const Chart* chart = nullptr;
    Date kishu = 0;   // first day of the fiscal year
    Date kimatu = 0;  // last day

    // ACCDEF1, one row; ACCREG rows; ACCTOTALNAME; ACCDEF2 as in the chart.
    Table basicSettings;
    Table clientSettings;

    // The whole fiscal year, also for books that begin after its first month: the database
    // keeps the periods before the start as openings (see BooksToTables). Empty when the
    // journal went to a JournalSink.
    std::vector<JournalEntry> entries;
    std::vector<JournalLine> lines;
    // Entries of the year, and those of them from the month the books begin in (the ones the
    // journal table holds); counted also when the journal went to a JournalSink.
    std::int64_t entryCount = 0;
    std::int64_t entriesFromStart = 0;

    // Per account (index into the chart): opening balance by nature (KAMOKU_SZ.KAISIZAN).
    std::vector<Amount> opening;
    // Per account: opening balance of the previous year (KAMOKU_SZ.KISHU1).
    std::vector<Amount> previousOpening;
    // Per account, periods 0..16 (0 unused): KAMOKU_MS.
    std::vector<std::vector<Movement>> movements;
    // KAMOKU_TAX: periods with tax, class 1 and 2.
    std::vector<TaxTotal> taxTotals;
    // Per account, previous-year period 1..16 as MNUM -15..0: net and tax by nature (KAMOKU_PZ).
    std::vector<std::vector<Movement>> previousYear;

    // Blue-return statement tables (AO_*) and the fixed-asset register (KS_SISAN).
    std::vector<Table> statementTables;
};

// Balance of an account's movement by its nature (debit-natured classes 1 and 4: debit - credit).
Amount ByNature(int dac, Amount debit, Amount credit);

}  // namespace karuneo::admin
