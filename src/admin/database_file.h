// Making a new database file of the suite: the folder it goes in, and the file with its schema
// and first rows, as the suite's installer makes both of its databases.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "db/transaction.h"

namespace karuneo::admin {

// Creates `folder` (and its parents) when missing. `what` names the database in the errors
// ("no folder given for the <what>").
void MakeDatabaseFolder(const std::filesystem::path& folder, const std::string& what);

// Fills a new database in its one transaction, after its schema has run.
using FillNewDatabase = std::function<void(db::Database&, db::Transaction&)>;

// Creates `file` owned by `login` (page size 16384, default character set SJIS_0208), runs
// `schemaSql`, then `fill` in one read-committed transaction, detaches and switches forced writes
// on. They are off while it is made: the schema's many DDL commits run several times faster.
// Throws what failed; the file, when it was made, is left for the caller to remove.
void CreateDatabaseFile(const std::filesystem::path& file, const db::ConnectParams& login,
                        std::string_view schemaSql, const FillNewDatabase& fill = {});

}  // namespace karuneo::admin
