// The generated books as the rows of the user database's tables, in the order they are written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "admin/books.h"

namespace karuneo::admin {

// Major, minor and patch of the data version written into ACCVERSION.
inline constexpr int kDataVersion[3] = {8, 1, 0};

// Every table of the books; the journal table ("SIWAKE") has rows only for the journal kept in
// books.entries (none when it went to a JournalSink: see JournalRows).
std::vector<Table> BooksToTables(const Books& books);

// The rows of the journal table made as the journal comes, the same rows BooksToTables makes
// from a kept journal: entries of the periods before the books begin are left out (the database
// holds them as openings), the others numbered on from 1 across calls.
class JournalRows {
public:
    JournalRows(const Chart& chart, const GenerateOptions& options);
    static const char* TableName() { return "SIWAKE"; }
    static const std::vector<std::string>& Columns();
    // Calls `row` with each row of these entries, in order.
    void Add(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines,
             const std::function<void(const std::vector<Value>&)>& row);

private:
    const Chart& chart_;
    int before_;  // last period before the books begin
    std::int64_t row_ = 0;
    std::int64_t number_ = 0;
};

}  // namespace karuneo::admin
