#include "admin/user_database.h"

#include "core/login_defaults.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "admin/book_tables.h"
#include "admin/schema_text.h"
#include "admin/settings_rows.h"
#include "core/ini_file.h"
#include "db/database_error.h"
#include "db/script.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::admin {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Columns of every user table, by table name.
std::map<std::string, std::set<std::string>> SchemaColumns(db::Database& database, db::Transaction& tr) {
    db::Statement st(database, tr,
                     "SELECT RDB$RELATION_NAME, RDB$FIELD_NAME FROM RDB$RELATION_FIELDS "
                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    std::map<std::string, std::set<std::string>> out;
    st.open();
    while (st.fetch()) out[Trim(st.field(0u).asString())].insert(Trim(st.field(1u).asString()));
    return out;
}

void Bind(db::Statement& st, const std::string& name, const Value& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) st.setNull(name);
            else if constexpr (std::is_same_v<T, std::int64_t>) st.setInt64(name, x);
            else if constexpr (std::is_same_v<T, std::string>) st.setString(name, x);
            else if constexpr (std::is_same_v<T, Amount>) st.setAmount(name, x);
            else st.setDate(name, x.value);
        },
        v);
}

std::int64_t InsertTable(db::Database& database, db::Transaction& tr, const Table& table,
                         const std::map<std::string, std::set<std::string>>& schema,
                         std::vector<std::string>& skipped) {
    auto it = schema.find(table.name);
    if (it == schema.end()) {
        if (!table.rows.empty()) skipped.push_back(table.name);
        return 0;
    }
    std::vector<std::size_t> used;
    std::string cols, params;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (!it->second.count(table.columns[i])) {
            skipped.push_back(table.name + "." + table.columns[i]);
            continue;
        }
        used.push_back(i);
        cols += (cols.empty() ? "" : ",") + table.columns[i];
        params += (params.empty() ? ":" : ",:") + table.columns[i];
    }
    if (table.rows.empty() || used.empty()) return 0;
    // Names come from the fixed tables of this program, never from outside input.
    db::Statement st(database, tr, "INSERT INTO " + table.name + " (" + cols + ") VALUES (" + params + ")");
    for (const auto& row : table.rows) {
        for (std::size_t i : used) Bind(st, table.columns[i], row[i]);
        st.execute();
    }
    return static_cast<std::int64_t>(table.rows.size());
}

// An exclusive lock on a folder for as long as it lives: one creator of a data set at a time.
// Where the file system has no locks the creation goes on without one.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd_);
            throw std::runtime_error("another process is creating a data set in " + folder.string());
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Gives the complete database its real name, never over an existing file, and makes the new
// name durable.
void PublishWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            throw std::runtime_error("cannot rename " + from.string() + ": " + std::strerror(errno));
        // A file system without that rename: a hard link refuses an existing name just as well.
        if (::link(from.c_str(), to.c_str()) != 0)
            throw std::runtime_error("cannot rename " + from.string() + ": " + std::strerror(errno));
        ::unlink(from.c_str());
    }
    int dir = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// After a failure nothing of this attempt stays: the database being built and the information
// file when this attempt wrote it (empty: it did not).
void CleanUpFailedCreation(const fs::path& building, const fs::path& infoFile) {
    std::error_code ec;
    fs::remove(building, ec);
    if (!infoFile.empty()) fs::remove(infoFile, ec);
}

const Value& Setting(const Books& books, const std::string& column) {
    const Table& t = books.basicSettings;
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i] == column) return t.rows.at(0)[i];
    throw std::logic_error("basic setting " + column + " is not generated");
}

}  // namespace

void WriteDataInformationFile(const fs::path& iniFile, const Books& books) {
    auto text = [&](const char* c) { return std::get<std::string>(Setting(books, c)); };
    auto number = [&](const char* c) {
        return std::to_string(static_cast<int>(std::get<std::int64_t>(Setting(books, c))));
    };
    auto date = [&](const char* c) { return DateText(std::get<Timestamp>(Setting(books, c)).value); };
    const std::string entries = std::to_string(static_cast<int>(books.entries.size()));
    const std::string version = std::to_string(kDataVersion[0]) + "." + std::to_string(kDataVersion[1]) + "." +
                                std::to_string(kDataVersion[2]);
    // Both sections in one rewrite of the file.
    IniFile(iniFile).replaceSections({{"DATASTS", {{"STATUS", "1"}, {"SHARE_STATUS", "1"}, {"UPDATE_LOCK", "0"}}},
                                      {"DATAINFO",
                                       {{"DATALISTNAME", text("ENTTEXT")},
                                        {"CODE", ""},
                                        {"DATAKBN", number("DATATYPE")},
                                        {"CODEKBN", number("CODETYPE")},
                                        {"SHOUGOU", text("SHOUGOU")},
                                        {"KANA", text("SKANA")},
                                        {"NENDO", number("NENDO")},
                                        {"KISHU", date("KISHU")},
                                        {"KIMATU", date("KIMATU")},
                                        {"TANTO", number("TANTOU")},
                                        {"SITEN", number("SITEN")},
                                        {"SITENCNT", "1"},
                                        {"BUMON", number("BUMON")},
                                        {"BUMONCNT", "0"},
                                        {"SIWAKE", entries},
                                        {"TOTALSIWAKE", entries},
                                        {"VERSION1", version},
                                        {"VERSION2", version},
                                        {"GASSANKBN", "0"},
                                        {"USEMYNUMBER", "0"}}}});
}

UserDatabaseResult CreateUserDatabase(const UserDatabaseOptions& options, const Books& books) {
    if (options.folder.empty()) throw std::runtime_error("no folder given for the user database");
    if (!books.chart) throw std::logic_error("books without a chart");
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    if (ec) throw std::runtime_error("cannot create folder " + options.folder.string() + ": " + ec.message());
    const fs::path file = options.folder / options.fileName;
    // The database is built under a name of its own and takes its real name only when complete:
    // a creator that is killed leaves no half-made database in the way of the next attempt, which
    // removes the leftover. The folder's lock keeps two creators from sharing that name.
    FolderLock lock(options.folder);
    if (fs::exists(fs::symlink_status(file, ec))) throw std::runtime_error(file.string() + " already exists");
    const fs::path building = options.folder / ("." + options.fileName + ".creating");
    fs::remove(building, ec);

    db::ConnectParams params = options.login;
    params.pageSize = 16384;
    params.forcedWrites = false;  // switched on once the database is complete
    params.defaultCharset = "SJIS_0208";
    UserDatabaseResult result;
    result.file = file;
    result.infoFile = fs::path(file).replace_extension(".ini");
    bool infoWritten = false;
    try {
        db::Database database = db::Database::create(building.string(), params);
        try {
            db::ExecuteScript(database, schema::UserSchemaSql());
            db::Transaction tr(database, db::TransactionKind::ReadCommitted);
            tr.start();
            const auto schemaColumns = SchemaColumns(database, tr);
            for (const Table& table : BooksToTables(books))
                result.rowsWritten += InsertTable(database, tr, table, schemaColumns, result.skipped);
            tr.commit();
        } catch (...) {
            database.forceClose();
            throw;
        }
        database.detach();
        db::EnableForcedWrites(building.string(), options.login);
        infoWritten = true;
        WriteDataInformationFile(result.infoFile, books);
        PublishWithoutReplacing(building, file);
    } catch (const db::DatabaseError& e) {
        CleanUpFailedCreation(building, infoWritten ? result.infoFile : fs::path());
        throw db::DatabaseError(file.string() + ": " + e.what() + " (Firebird code " + std::to_string(e.gdsCode()) + ")",
                                e.gdsCode(), e.sqlCode(), e.sqlState());
    } catch (const std::exception& e) {
        CleanUpFailedCreation(building, infoWritten ? result.infoFile : fs::path());
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return result;
}

UserDatabaseResult CreateUserDatabase(const fs::path& folder, const Books& books) {
    UserDatabaseOptions options;
    options.folder = folder;
    // The owner is the login the programs use, so that they may read what is made here.
    options.login.user = DefaultDbUser();
    options.login.password = DefaultDbPassword();
    return CreateUserDatabase(options, books);
}

}  // namespace karuneo::admin
