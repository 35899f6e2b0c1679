// Checks of the openings of books that begin during the fiscal year. The year is made whole from
// the fiscal-year openings (KISHU0) and the movements of the periods before the books (ZANPnn):
// what the stored data cannot explain that way is said in a warning of the run, never silently.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/amount.h"
#include "engine/trial_balance.h"

namespace karuneo::db {
class Database;
class Transaction;
}  // namespace karuneo::db

namespace karuneo::engine {

// One note for every line of the balance source whose opening at the start of the books is not
// the fiscal-year opening plus the movements of the `periodsBefore` periods before them: that part
// is missing from the monthly amounts, and a tax-exclusive statement cannot take its tax out.
std::vector<std::string> OpeningDetailNotes(const std::vector<TSourceRow>& rows, int periodsBefore);

// The note for the tax carried in with the openings when the tax accounts did not receive all of
// it: `carried` is that tax as the accounts stored it (debit-signed), `received` what the tax
// totals of the periods before the books hold for the tax accounts (debit-signed). None when equal.
std::optional<std::string> CarriedTaxNote(Amount carried, Amount received);

// Reads `carried` and `received` of CarriedTaxNote from the user database, in the caller's
// transaction, for books whose first `periodsBefore` periods lie before them. Database errors are
// passed on.
std::optional<std::string> CheckCarriedTax(db::Database& database, db::Transaction& tr, int periodsBefore);

}  // namespace karuneo::engine
