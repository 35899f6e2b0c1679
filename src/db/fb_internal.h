// Internal to the database layer: the Firebird interfaces and the state behind the public
// handles. Only files of this folder include it.
#pragma once

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/stop_token.h"
#include "db/database.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::db::fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
Firebird::IProvider* Provider();

// The EDatabaseError of a failed call: codes, SQLSTATE and the formatted text as UTF-8.
EDatabaseError ErrorFrom(const Firebird::IStatus* status);

// A status object for one call, disposed on scope exit.
class Status {
public:
    Status() : wrapper_(Master()->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

// Runs `f(status)` and turns a Firebird exception into a EDatabaseError.
template <class F>
auto Call(F&& f) {
    Status status;
    try {
        return f(status.get());
    } catch (const Firebird::FbException& e) {
        throw ErrorFrom(e.getStatus());
    }
}

// As Call, for a call on one database: the error carries that database's name.
template <class F>
auto CallOn(const std::string& databaseName, F&& f) {
    Status status;
    try {
        return f(status.get());
    } catch (const Firebird::FbException& e) {
        EDatabaseError error = ErrorFrom(e.getStatus());
        error.setDatabaseName(databaseName);
        throw error;
    }
}

// As Call, but swallows every failure; true when it succeeded.
template <class F>
bool CallQuietly(F&& f) noexcept {
    try {
        Status status;
        f(status.get());
        return true;
    } catch (...) {
        return false;
    }
}

// A builder for DPB, TPB and SPB blocks.
class Xpb {
public:
    Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;
    Xpb& tag(unsigned char t);
    Xpb& str(unsigned char t, const std::string& value);
    Xpb& integer(unsigned char t, int value);
    unsigned length();
    const unsigned char* buffer();

private:
    Firebird::IXpbBuilder* builder_;
};

[[noreturn]] void Misuse(const std::string& message);

// Days between the engine's day 0 (1858-11-17) and the program's (1899-12-30).
inline constexpr int kDateOffset = 15018;
inline constexpr std::int64_t kTimeUnitsPerDay = 864000000;  // 1/10000 seconds

}  // namespace karuneo::db::fb

namespace karuneo::db {

struct Database::Impl {
    Firebird::IAttachment* attachment = nullptr;
    std::string name;
    const TStopToken* stop = nullptr;  // looked at before statements open and fetch
    std::vector<Transaction::Impl*> transactions;
    std::uint64_t transactionsStarted = 0;
    std::vector<Statement::Impl*> statements;
    // Prepared statements of this attachment that nobody uses, at most one per SQL text, for
    // Statement::Reused. An entry is taken out while a Statement holds it, so no two users ever
    // share one; entries hold no reference to this object, and they are freed before the
    // attachment is detached.
    std::unordered_map<std::string, std::unique_ptr<Statement::Impl>> idleStatements;

    ~Impl();
    // Closes cursors, releases prepared statements (the idle ones too) and rolls back active
    // transactions.
    void releaseDependents() noexcept;
    void closeQuietly() noexcept;
    Firebird::IAttachment* requireAttachment() const;
    // Keeps a statement's prepared state for the next Statement::Reused of the same text, or
    // frees it when one of that text is already kept or the attachment is gone.
    void recycle(std::unique_ptr<Statement::Impl> statement) noexcept;
};

struct Transaction::Impl {
    std::shared_ptr<Database::Impl> db;
    TransactionKind kind = TransactionKind::ReadCommitted;
    Firebird::ITransaction* handle = nullptr;

    ~Impl();
    void closeCursors() noexcept;
    void rollbackQuietly() noexcept;
};

// Hash of names for look-ups by std::string_view without a temporary string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Metadata of one column or parameter, read once after prepare.
struct ColumnInfo {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Logical value of a parameter; mapped to the message type at execution.
struct ParamValue {
    enum class Kind { Null, Text, Integer, Double, Amount, Date, Bool } kind = Kind::Null;
    std::string text;  // CP932
    std::int64_t integer = 0;
    double real = 0;
    bool boolean = false;
};

struct Statement::Impl {
    std::shared_ptr<Database::Impl> db;
    std::shared_ptr<Transaction::Impl> tr;
    std::string sql;
    TranslatedSql translated;
    std::vector<std::string> uniqueNames;
    std::vector<ParamValue> values;  // one per unique name
    std::vector<unsigned> positionToValue;

    Firebird::IStatement* handle = nullptr;
    unsigned type = 0;
    Firebird::IMessageMetadata* inDeclared = nullptr;
    std::vector<ColumnInfo> inDeclaredColumns;
    Firebird::IMessageMetadata* inMeta = nullptr;  // the message actually sent
    std::vector<ColumnInfo> inColumns;
    std::vector<std::uint64_t> inSignature;
    std::vector<unsigned char> inBuffer;

    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<ColumnInfo> outColumns;
    std::vector<unsigned char> outBuffer;
    std::vector<std::string> outNames;  // upper-cased aliases
    // Index of each alias (the first column of a repeated one), built once per prepare so that
    // reading a field by name costs one hash look-up.
    std::unordered_map<std::string, unsigned, NameHash, std::equal_to<>> outIndex;

    Firebird::IResultSet* cursor = nullptr;
    bool pendingProcedureRow = false;  // EXECUTE PROCEDURE opened: fetch returns its row once
    bool rowValid = false;
    std::uint64_t affected = 0;
    bool reusable = false;  // from Statement::Reused: its prepared state goes back to the attachment

    ~Impl();
    // Translates the text and resets the parameters; prepares when the transaction is active.
    void assignSql(std::string_view text);
    // Back to the state of a freshly prepared statement: no cursor, no row, every parameter NULL.
    void resetForReuse() noexcept;
    std::optional<unsigned> findOutput(std::string_view name) const;
    void registerWith();
    void unregister() noexcept;
    void closeCursor() noexcept;
    void unprepare() noexcept;  // releases the handle and metadata
    void ensurePrepared();
    Firebird::ITransaction* requireTransaction() const;
    void buildInput();
    unsigned valueIndex(std::string_view name) const;
};

}  // namespace karuneo::db
