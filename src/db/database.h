// A connection to one Firebird database (RAII, move-only).
//
// Names: "folder/file.fdb" opens the file with the embedded engine of this process;
// "host:folder/file.fdb" talks TCP to the Firebird server on that host. Names are UTF-8; the
// first connection of the process switches a non-UTF-8 LC_CTYPE to UTF-8 so that the engine can
// convert them to file-system names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace karuneo {
class TStopToken;
}

namespace karuneo::db {

struct ConnectParams {
    std::string user;
    std::string password;
    std::string lcCtype = "SJIS_0208";
    // Only for Database::create: page size in bytes, 0 for the engine's default.
    int pageSize = 0;
    // Only for Database::create: the default character set of the new database.
    std::string defaultCharset = "SJIS_0208";
    // Embedded access to a file that a running server holds is silently routed through that
    // server (and then the password is checked). With this set, a local name uses the embedded
    // engine only, and such a file fails with the engine's lock error instead. Off by default, so
    // that a local name works whether or not a server holds the file.
    bool embeddedOnly = false;
    // When set, switches the database's forced (synchronous) writes on or off as it is created or
    // attached. Creating a database with many DDL commits is several times faster with them off;
    // callers that do so switch them back on when the database is complete (EnableForcedWrites).
    std::optional<bool> forcedWrites;
};

class Transaction;
class Statement;

class Database {
public:
    Database();
    ~Database();  // detaches, ignoring errors
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new database file (SQL dialect 3) and stays attached to it.
    static Database create(const std::string& name, const ConnectParams& params);
    // Attaches an existing database.
    static Database attach(const std::string& name, const ConnectParams& params);

    // From now on every open and fetch of a statement on this connection first throws
    // EStopRequested (core/stop_token.h) once `token` asks for a stop; nullptr ends that. The
    // token must outlive its use here. Kept across reconnections.
    void setStopToken(const TStopToken* token);

    // Attaches this object (closing a previous connection first). Transactions and statements
    // bound to this object stay bound to it across reconnections.
    void connect(const std::string& name, const ConnectParams& params);
    // Rolls back the transactions bound to this object that are still active, releases their
    // prepared statements and detaches. Does nothing when not connected.
    void detach();
    // Deletes the database file; the object is disconnected afterwards.
    void drop();
    // Detaches and ignores every error (for clean-up paths and lost connections).
    void forceClose() noexcept;

    bool connected() const;
    // The name given to create/attach/connect; empty when never connected.
    const std::string& name() const;
    // How many transactions were started on this object's connections. Every start rewrites the
    // database's header page, so a run's count is worth watching.
    std::uint64_t transactionsStarted() const;

    // Internal state shared with the transactions and statements bound to this database.
    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

// Why the client library cannot be given a database file's path (the path alone, without
// "host:"). It takes the first ":" of a name for the end of a host name, even after a "/" and
// even behind a symbolic link, which it resolves before it looks (a server given such a path after
// "host:" refuses it as an unavailable database); and it converts every name from UTF-8, so a path
// with bytes that are not UTF-8 is refused. Neither can be opened by any name.
enum class DatabasePathProblem { None, Colon, NotUtf8 };
DatabasePathProblem CheckDatabasePath(const std::string& path);

// Attaches the database alone, switches forced writes on and detaches: the last step of making a
// database whose creation ran with them off.
void EnableForcedWrites(const std::string& name, ConnectParams params);

// Releases the client library's threads and the embedded engine; call once at process exit,
// after every Database is closed.
void ShutdownClientLibrary() noexcept;

// The client library handles SIGINT and SIGTERM itself by shutting the engine down, which cuts
// every attachment under the code that is using it. A program that ends its run on those
// signals by itself (platform/stop_signals.h) calls this once at start: such a shutdown is then
// refused, and the attachments stay usable until the program has released the data set as at a
// normal end. ShutdownClientLibrary is not affected.
void RefuseShutdownOnSignals();

// The client library's version as it answers: its major and minor number, then its build text,
// for example "3.0 (LI-V6.3.11.33637 Firebird 3.0)".
std::string ClientLibraryVersion();

}  // namespace karuneo::db
