/*
 * Creates the folder for a database and a new database file in it. The file is made with a fixed
 * page size, a fixed character set and forced writes off; the schema script and the optional fill
 * run inside one read-committed transaction, and forced writes go on only after the connection has
 * detached.
 */
#include "admin/database_file.h"

#include <stdexcept>
#include <system_error>

#include "admin/admin_error.h"
#include "db/script.h"

namespace karuneo::admin {

namespace fs = std::filesystem;

void MakeDatabaseFolder(const fs::path& folder, const std::string& what) {
    if (folder.empty()) throw EAdminError("no folder given for the " + what);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw EAdminError("cannot create folder " + folder.string() + ": " + ec.message());
}

void CreateDatabaseFile(const fs::path& file, const db::ConnectParams& login, std::string_view schemaSql,
                        const FillNewDatabase& fill) {
    db::ConnectParams params = login;
    params.pageSize = 16384;
    params.forcedWrites = false;  // switched on once the database is complete
    params.defaultCharset = "SJIS_0208";
    db::Database database = db::Database::create(file.string(), params);
    try {
        db::ExecuteScript(database, schemaSql);
        db::Transaction tr(database, db::TransactionKind::ReadCommitted);
        tr.start();
        if (fill) fill(database, tr);
        tr.commit();
    } catch (...) {
        // On any failure the connection is closed before the error is rethrown; the file itself is
        // left in place.
        database.forceClose();
        throw;
    }
    database.detach();
    // Uses the caller's login rather than the altered parameters, and runs only after the detach
    // has released the file.
    db::EnableForcedWrites(file.string(), login);
}

}  // namespace karuneo::admin
