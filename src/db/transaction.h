// Transactions bound to one Database object (RAII, move-only): an active transaction is rolled
// back when the object goes away.
#pragma once

#include <memory>

namespace karuneo::db {

class Database;

enum class TransactionKind {
    ReadCommitted,  // read_committed + rec_version + nowait: the default of every connection
    Snapshot,       // concurrency + nowait: a stable view for reports
    // concurrency + read + nowait: one stable view for a whole read that writes nothing; any
    // write in it fails
    ReadOnlySnapshot,
    Stable,  // write + consistency: table-level protection
};

class Transaction {
public:
    Transaction(Database& db, TransactionKind kind = TransactionKind::ReadCommitted);
    ~Transaction();  // rolls back when active, never throws
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    TransactionKind kind() const;
    bool active() const;

    // Errors when already active or when the database is not connected.
    void start();
    // Open cursors of statements on this transaction are closed first.
    void commit();
    void rollback();
    // Rolls back when active and ignores every error: for the path that already handles a
    // failure and must not replace it by another.
    void rollbackQuietly() noexcept;
    // Commits when active; when the commit fails, rolls back. Ignores every error.
    void commitQuietly() noexcept;
    // Commits and keeps the transaction (and its context) open.
    void commitRetaining();

    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

// "Start only when not active; end only what I started." Every operation that reads or writes
// through a shared transaction uses it:
//
//     TransactionScope scope(tr);
//     ... statements on tr ...
//     scope.commit();   // commits only when this scope started tr
//
// A scope that started the transaction and is left without commit() or rollback() rolls back.
class TransactionScope {
public:
    explicit TransactionScope(Transaction& tr);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Whether this scope started the transaction.
    bool owns() const { return owns_; }
    void commit();
    void rollback();
    // Rolls back what this scope started, ignoring errors (for catch blocks).
    void rollbackQuietly() noexcept;
    // Commits what this scope started, and rolls it back when the commit fails, ignoring errors
    // (for the catch blocks of readers, which keep what they read rather than undo it).
    void commitQuietly() noexcept;

private:
    Transaction& tr_;
    bool owns_ = false;
};

}  // namespace karuneo::db
