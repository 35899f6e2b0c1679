// Deterministic, balanced books for a client data set.
#pragma once

#include <cstdint>
#include <vector>

#include "admin/books.h"

namespace karuneo::admin {

// Receives the journal of the year as it is generated, a month at a time (the year-end postings
// of period 16 last), so that a writer need not hold the whole book.
class JournalSink {
public:
    virtual ~JournalSink() = default;
    // The entries of the next stretch of the year, numbered on from the last call's; each one's
    // firstLine indexes `lines` of this call.
    virtual void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) = 0;
};

// Generates the books of one fiscal year: basic settings, the previous year (as per-period
// totals only), opening balances rolled forward from it, the journal of the year with its
// year-end postings in period 16, the per-account and per-tax-class aggregates computed from
// the journal, and the statement tables. The same options always give the same books.
// With options.empty only the settings and the chart are filled.
Books GenerateBooks(const GenerateOptions& options);
// The same books with the journal of the year handed to `sink` month by month instead of kept in
// books.entries and books.lines, which stay empty; neither year's journal is ever held whole.
// Everything else, the entry counts included, is what GenerateBooks(options) gives.
Books GenerateBooks(const GenerateOptions& options, JournalSink& sink);
Books GenerateBooks(BooksKind kind, int year, std::uint64_t seed, int journalCount, bool empty = false);

// Consumption-tax rate in percent for a journal date: 3 before 1997-04-01, 5 before
// 2014-04-01, 8 from then on (the rate table of the books holds no later rate).
int TaxRateOn(Date date);
// Period number (MNUM) of month m (1 to 12) of the fiscal year.
int PeriodOfMonth(int month);

}  // namespace karuneo::admin
