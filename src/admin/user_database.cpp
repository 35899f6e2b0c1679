#include "admin/user_database.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "admin/admin_error.h"
#include "admin/book_tables.h"
#include "admin/database_file.h"
#include "admin/journal_generator.h"
#include "admin/schema_text.h"
#include "admin/settings_rows.h"
#include "core/ini_file.h"
#include "core/login_defaults.h"
#include "core/unique_fd.h"
#include "db/database_error.h"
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
            if constexpr (std::is_same_v<T, std::monostate>)
                st.setNull(name);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                st.setInt64(name, x);
            else if constexpr (std::is_same_v<T, std::string>)
                st.setString(name, x);
            else if constexpr (std::is_same_v<T, Amount>)
                st.setAmount(name, x);
            else
                st.setDate(name, x.value);
        },
        v);
}

using SchemaMap = std::map<std::string, std::set<std::string>>;

// Inserts rows of one table: the columns the schema has, the others left out (and named once in
// `skipped`). Names come from the fixed tables of this program, never from outside input.
class TableInserter {
public:
    TableInserter(db::Database& database, db::Transaction& tr, const std::string& table,
                  const std::vector<std::string>& columns, const SchemaMap& schema,
                  std::vector<std::string>& skipped)
        : database_(database), tr_(tr), table_(table), columns_(columns) {
        auto it = schema.find(table);
        if (it == schema.end()) {
            missingTable_ = true;
            return;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!it->second.count(columns[i])) {
                skipped.push_back(table + "." + columns[i]);
                continue;
            }
            used_.push_back(i);
        }
    }

    // False when the schema has no such table.
    bool tableExists() const { return !missingTable_; }

    // Inserts one row; false (nothing inserted) when the table or every column of it is missing.
    bool insert(const std::vector<Value>& row) {
        if (missingTable_ || used_.empty()) return false;
        if (!st_) {
            std::string cols, params;
            for (std::size_t i : used_) {
                cols += (cols.empty() ? "" : ",") + columns_[i];
                params += (params.empty() ? ":" : ",:") + columns_[i];
            }
            st_.emplace(database_, tr_, "INSERT INTO " + table_ + " (" + cols + ") VALUES (" + params + ")");
        }
        for (std::size_t i : used_) Bind(*st_, columns_[i], row[i]);
        st_->execute();
        return true;
    }

private:
    db::Database& database_;
    db::Transaction& tr_;
    std::string table_;
    const std::vector<std::string>& columns_;
    std::vector<std::size_t> used_;
    std::optional<db::Statement> st_;  // prepared at the first row
    bool missingTable_ = false;
};

std::int64_t InsertTable(db::Database& database, db::Transaction& tr, const Table& table,
                         const SchemaMap& schema, std::vector<std::string>& skipped) {
    TableInserter inserter(database, tr, table.name, table.columns, schema, skipped);
    if (!inserter.tableExists()) {
        if (!table.rows.empty()) skipped.push_back(table.name);
        return 0;
    }
    std::int64_t written = 0;
    for (const auto& row : table.rows) written += inserter.insert(row) ? 1 : 0;
    return written;
}

// An exclusive lock on a folder for as long as it lives: one creator of a data set at a time.
// Where the file system has no locks the creation goes on without one.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ && ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            throw EAdminError("another process is creating a data set in " + folder.string());
    }

private:
    UniqueFd fd_;
};

// Gives the complete database its real name, never over an existing file, and makes the new
// name durable.
void PublishWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            throw EAdminError("cannot rename " + from.string() + ": " + std::strerror(errno));
        // A file system without that rename: a hard link refuses an existing name just as well.
        if (::link(from.c_str(), to.c_str()) != 0)
            throw EAdminError("cannot rename " + from.string() + ": " + std::strerror(errno));
        ::unlink(from.c_str());
    }
    if (const UniqueFd dir(::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir)
        ::fsync(dir.get());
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
    const std::string entries = std::to_string(static_cast<int>(books.entryCount));
    const std::string version = std::to_string(kDataVersion[0]) + "." + std::to_string(kDataVersion[1]) +
                                "." + std::to_string(kDataVersion[2]);
    // Both sections in one rewrite of the file.
    IniFile(iniFile).replaceSections(
        {{"DATASTS", {{"STATUS", "1"}, {"SHARE_STATUS", "1"}, {"UPDATE_LOCK", "0"}}},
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

namespace {

// Fills the new database in its one transaction and gives the books the information file is
// written from (which must outlive the call).
using FillDatabase =
    std::function<const Books&(db::Database&, db::Transaction&, const SchemaMap&, UserDatabaseResult&)>;

UserDatabaseResult MakeUserDatabase(const UserDatabaseOptions& options, const FillDatabase& fill) {
    MakeDatabaseFolder(options.folder, "user database");
    std::error_code ec;
    const fs::path file = options.folder / options.fileName;
    // The database is built under a name of its own and takes its real name only when complete:
    // a creator that is killed leaves no half-made database in the way of the next attempt, which
    // removes the leftover. The folder's lock keeps two creators from sharing that name.
    FolderLock lock(options.folder);
    if (fs::exists(fs::symlink_status(file, ec))) throw EAdminError(file.string() + " already exists");
    const fs::path building = options.folder / ("." + options.fileName + ".creating");
    fs::remove(building, ec);

    UserDatabaseResult result;
    result.file = file;
    result.infoFile = fs::path(file).replace_extension(".ini");
    bool infoWritten = false;
    try {
        const Books* books = nullptr;
        CreateDatabaseFile(building, options.login, schema::UserSchemaSql(),
                           [&](db::Database& database, db::Transaction& tr) {
                               const auto schemaColumns = SchemaColumns(database, tr);
                               books = &fill(database, tr, schemaColumns, result);
                           });
        infoWritten = true;
        WriteDataInformationFile(result.infoFile, *books);
        PublishWithoutReplacing(building, file);
    } catch (const db::EDatabaseError& e) {
        CleanUpFailedCreation(building, infoWritten ? result.infoFile : fs::path());
        throw db::EDatabaseError(
            file.string() + ": " + e.what() + " (Firebird code " + std::to_string(e.gdsCode()) + ")",
            e.gdsCode(), e.sqlCode(), e.sqlState());
    } catch (const std::exception& e) {
        CleanUpFailedCreation(building, infoWritten ? result.infoFile : fs::path());
        throw EAdminError(file.string() + ": " + e.what());
    }
    return result;
}

// Writes the journal into its table as the generator hands it over.
class JournalWriter : public JournalSink {
public:
    JournalWriter(db::Database& database, db::Transaction& tr, const GenerateOptions& options,
                  const SchemaMap& schema, std::vector<std::string>& skipped)
        : rows_(ChartOf(options.kind, options.edgeCases), options),
          inserter_(database, tr, JournalRows::TableName(), JournalRows::Columns(), schema, skipped) {}

    void Take(const std::vector<JournalEntry>& entries, const std::vector<JournalLine>& lines) override {
        rows_.Add(entries, lines,
                  [&](const std::vector<Value>& row) { written_ += inserter_.insert(row) ? 1 : 0; });
    }

    std::int64_t written() const { return written_; }

private:
    JournalRows rows_;
    TableInserter inserter_;
    std::int64_t written_ = 0;
};

}  // namespace

UserDatabaseResult CreateUserDatabase(const UserDatabaseOptions& options, const Books& books) {
    if (!books.chart) throw std::logic_error("books without a chart");
    return MakeUserDatabase(options,
                            [&](db::Database& database, db::Transaction& tr, const SchemaMap& schema,
                                UserDatabaseResult& result) -> const Books& {
                                for (const Table& table : BooksToTables(books))
                                    result.rowsWritten +=
                                        InsertTable(database, tr, table, schema, result.skipped);
                                return books;
                            });
}

UserDatabaseResult CreateUserDatabase(const UserDatabaseOptions& options, const GenerateOptions& generate) {
    std::optional<Books> books;
    return MakeUserDatabase(options,
                            [&](db::Database& database, db::Transaction& tr, const SchemaMap& schema,
                                UserDatabaseResult& result) -> const Books& {
                                // The journal's rows go in as each month is generated; the other tables,
                                // small, after it. The journal table reports its missing columns when its
                                // turn comes among the tables, as it does when the whole book is written at
                                // once.
                                std::vector<std::string> journalSkipped;
                                JournalWriter journal(database, tr, generate, schema, journalSkipped);
                                books = GenerateBooks(generate, journal);
                                result.rowsWritten += journal.written();
                                for (const Table& table : BooksToTables(*books))
                                    result.rowsWritten +=
                                        InsertTable(database, tr, table, schema, result.skipped);
                                return *books;
                            });
}

UserDatabaseResult CreateUserDatabase(const fs::path& folder, const Books& books) {
    UserDatabaseOptions options;
    options.folder = folder;
    // The owner is the login the programs use, so that they may read what is made here.
    options.login = WithDefaultLogin<db::ConnectParams>();
    return CreateUserDatabase(options, books);
}

}  // namespace karuneo::admin
