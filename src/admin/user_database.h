// Writing generated books into a new user database ("qxacc.fdb") and its folder's information
// file ("qxacc.ini").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/books.h"
#include "db/database.h"

namespace karuneo::admin {

struct UserDatabaseOptions {
    std::filesystem::path folder;        // the data folder; created when missing
    std::string fileName = "qxacc.fdb";  // AppInfo "DataFile"
    db::ConnectParams login;             // user and password of the database owner
};

struct UserDatabaseResult {
    std::filesystem::path file;
    std::filesystem::path infoFile;
    std::int64_t rowsWritten = 0;
    // "TABLE.COLUMN" (or "TABLE") of generated values the schema has no place for; they are
    // left out rather than failing the whole data set.
    std::vector<std::string> skipped;
};

// Creates folder/qxacc.fdb (page size 16384, default character set SJIS_0208), runs the user
// schema, inserts every table of the books in one transaction and writes folder/qxacc.ini.
// Refuses to overwrite an existing database, and a second creator in the same folder at the same
// time. The database is built as folder/.qxacc.fdb.creating and renamed to its name only once it
// is complete and its information file written, so a killed creation leaves nothing that blocks
// the next one (which removes the leftover). On any failure what this attempt made is removed and
// the error names the file (a db::EDatabaseError keeps its Firebird code and also shows it).
UserDatabaseResult CreateUserDatabase(const UserDatabaseOptions& options, const Books& books);
UserDatabaseResult CreateUserDatabase(const std::filesystem::path& folder, const Books& books);
// The database CreateUserDatabase(options, GenerateBooks(generate)) makes, with the journal written
// month by month as it is generated: the book is never held whole, so memory stays flat however
// many entries it has.
UserDatabaseResult CreateUserDatabase(const UserDatabaseOptions& options, const GenerateOptions& generate);

// Writes the data folder information file beside a user database made from these books.
void WriteDataInformationFile(const std::filesystem::path& iniFile, const Books& books);

}  // namespace karuneo::admin
