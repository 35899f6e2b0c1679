/*
 * Implements Transaction and TransactionScope over Firebird transaction handles. Each Impl
 * registers itself in its database's `transactions` list and takes itself out again when
 * destroyed. Before a commit or rollback ends a transaction, the cursors of that database's
 * statements bound to this Impl are closed. start() builds a transaction parameter block from the
 * kind. A scope starts the transaction only when it is inactive, and ends it only when it started
 * it.
 */
#include "db/transaction.h"

#include <algorithm>

#include "db/fb_internal.h"

namespace karuneo::db {

using namespace Firebird;

// Rolls back before leaving the list, while `db` is still usable by closeCursors.
Transaction::Impl::~Impl() {
    rollbackQuietly();
    if (db) std::erase(db->transactions, this);
}

// Only statements whose `tr` is this Impl are touched, and statements on other transactions keep
// their cursors.
void Transaction::Impl::closeCursors() noexcept {
    if (!db) return;
    for (auto* st : db->statements) {
        if (st->tr.get() == this) st->closeCursor();
    }
}

void Transaction::Impl::rollbackQuietly() noexcept {
    if (!handle) return;
    closeCursors();
    // When CallQuietly returns false, the handle is released instead. Either way it is cleared
    // below, so active() becomes false.
    if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { handle->rollback(st); })) handle->release();
    handle = nullptr;
}

// fb::Misuse is called before the database pointer is stored or anything is registered.
Transaction::Transaction(Database& db, TransactionKind kind) : impl_(std::make_shared<Impl>()) {
    if (!db.impl()) fb::Misuse("a transaction needs a database object that was not moved from");
    impl_->db = db.impl();
    impl_->kind = kind;
    impl_->db->transactions.push_back(impl_.get());
}

// A moved-from object has a null impl_. Only the rollback happens here, because the Impl can
// outlive this object through impl() and it unregisters in its own destructor.
Transaction::~Transaction() {
    if (impl_) impl_->rollbackQuietly();
}

Transaction::Transaction(Transaction&&) noexcept = default;

// This object's own active transaction is rolled back before it takes over the other's Impl.
Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        if (impl_) impl_->rollbackQuietly();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

TransactionKind Transaction::kind() const { return impl_->kind; }

void Transaction::rollbackQuietly() noexcept {
    if (impl_) impl_->rollbackQuietly();
}

// When commit() throws, the handle is still set, so the rollback can run.
void Transaction::commitQuietly() noexcept {
    if (!active()) return;
    try {
        commit();
    } catch (...) {
        rollbackQuietly();
    }
}

bool Transaction::active() const { return impl_ && impl_->handle; }

// Stable is the only kind that adds no nowait tag. The started counter grows only after
// startTransaction returns.
void Transaction::start() {
    if (active()) fb::Misuse("the transaction is already active");
    IAttachment* att = impl_->db->requireAttachment();
    fb::Xpb tpb(IXpbBuilder::TPB);
    switch (impl_->kind) {
        case TransactionKind::ReadCommitted:
            tpb.tag(isc_tpb_read_committed).tag(isc_tpb_rec_version).tag(isc_tpb_nowait);
            break;
        case TransactionKind::Snapshot:
            tpb.tag(isc_tpb_concurrency).tag(isc_tpb_nowait);
            break;
        case TransactionKind::ReadOnlySnapshot:
            tpb.tag(isc_tpb_concurrency).tag(isc_tpb_read).tag(isc_tpb_nowait);
            break;
        case TransactionKind::Stable:
            tpb.tag(isc_tpb_write).tag(isc_tpb_consistency);
            break;
    }
    impl_->handle = fb::CallOn(impl_->db->name, [&](ThrowStatusWrapper* st) {
        return att->startTransaction(st, tpb.length(), tpb.buffer());
    });
    ++impl_->db->transactionsStarted;
}

void Transaction::commit() {
    if (!active()) fb::Misuse("commit: the transaction is not active");
    impl_->closeCursors();
    // The handle is cleared only when the call returns, so after a throwing commit the transaction
    // stays active and can still be rolled back.
    fb::CallOn(impl_->db->name, [&](ThrowStatusWrapper* st) { impl_->handle->commit(st); });
    impl_->handle = nullptr;  // a successful commit releases the object
}

void Transaction::rollback() {
    if (!active()) fb::Misuse("rollback: the transaction is not active");
    impl_->closeCursors();
    fb::CallOn(impl_->db->name, [&](ThrowStatusWrapper* st) { impl_->handle->rollback(st); });
    impl_->handle = nullptr;
}

// Unlike commit(), this closes no cursors and keeps the handle.
void Transaction::commitRetaining() {
    if (!active()) fb::Misuse("commit: the transaction is not active");
    fb::CallOn(impl_->db->name, [&](ThrowStatusWrapper* st) { impl_->handle->commitRetaining(st); });
}

// owns_ becomes true only when this scope started the transaction, so a scope on an already active
// transaction never ends it.
TransactionScope::TransactionScope(Transaction& tr) : tr_(tr) {
    if (!tr_.active()) {
        tr_.start();
        owns_ = true;
    }
}

TransactionScope::~TransactionScope() { rollbackQuietly(); }

// owns_ is cleared even when nothing was committed, so the destructor then does no rollback.
void TransactionScope::commit() {
    if (owns_ && tr_.active()) tr_.commit();
    owns_ = false;
}

void TransactionScope::rollback() {
    if (owns_ && tr_.active()) tr_.rollback();
    owns_ = false;
}

void TransactionScope::rollbackQuietly() noexcept {
    // This goes through the Impl directly, so a moved-from Transaction with a null impl is
    // skipped.
    if (owns_ && tr_.impl()) tr_.impl()->rollbackQuietly();
    owns_ = false;
}

void TransactionScope::commitQuietly() noexcept {
    if (owns_) tr_.commitQuietly();
    owns_ = false;
}

}  // namespace karuneo::db
