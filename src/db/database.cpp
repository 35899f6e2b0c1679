/*
 * Creates, attaches, detaches and drops Firebird attachments through the process-wide provider,
 * and keeps the state shared with bound transactions and statements in a shared Impl. Each open
 * builds a parameter buffer with FillDpb and calls the provider through fb::CallOn with the
 * database name. Before any detach or drop, releaseDependents unprepares live statements, frees
 * the cached idle ones and rolls back transactions. While attached, recycle keeps a finished
 * statement in idleStatements, keyed by its SQL, for reuse. Free functions cover path checks,
 * forced writes, client-library shutdown and its version.
 */
#include "db/database.h"

#include <algorithm>

#include "db/fb_internal.h"

namespace karuneo::db {

using namespace Firebird;

namespace {

// "host:path" names a server; a local path has no colon before its first slash.
bool IsRemoteName(const std::string& name) {
    auto colon = name.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    auto slash = name.find('/');
    // "srv:/d/a.fdb" has its colon at 3 and its slash at 4, so it is remote; "/d/x:y.fdb" has its
    // slash first, so it is local; ":x" with a leading colon is local.
    return slash == std::string::npos || colon < slash;
}

void FillDpb(fb::Xpb& dpb, const std::string& name, const ConnectParams& params, bool creating) {
    dpb.integer(isc_dpb_sql_dialect, 3);
    dpb.tag(isc_dpb_utf8_filename);
    if (!params.user.empty()) dpb.str(isc_dpb_user_name, params.user);
    if (!params.password.empty()) dpb.str(isc_dpb_password, params.password);
    if (!params.lcCtype.empty()) dpb.str(isc_dpb_lc_ctype, params.lcCtype);
    // Only a local name is pinned to the embedded engine; a remote name keeps the default
    // providers.
    if (params.embeddedOnly && !IsRemoteName(name)) dpb.str(isc_dpb_config, "Providers=Engine12");
    // An unset optional adds no tag, so the database keeps its current forced-writes setting.
    if (params.forcedWrites) dpb.integer(isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
    if (creating) {
        if (params.pageSize > 0) dpb.integer(isc_dpb_page_size, params.pageSize);
        if (!params.defaultCharset.empty()) dpb.str(isc_dpb_set_db_charset, params.defaultCharset);
    }
}

// Well-formed UTF-8 as the client library's converter takes it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p++;
        if (c < 0x80) continue;
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
        // C0, C1 and F5..FF never start a sequence and fall to the final branch.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // E0 needs A0+ and F0 needs 90+ to refuse overlong forms; ED stops at 9F to refuse
            // surrogates; F4 stops at 8F to cap at U+10FFFF. For example, E3 81 82 passes with two
            // continuations.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text fails here.
        if (end - p < more) return false;
        if (*p < low || *p > high) return false;
        for (int i = 1; i < more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += more;
    }
    return true;
}

}  // namespace

DatabasePathProblem CheckDatabasePath(const std::string& path) {
    // A path with both faults reports Colon.
    if (path.find(':') != std::string::npos) return DatabasePathProblem::Colon;
    if (!IsUtf8(path)) return DatabasePathProblem::NotUtf8;
    return DatabasePathProblem::None;
}

Database::Impl::~Impl() {
    // Normally empty: a detach or a close frees the idle statements while attached.
    idleStatements.clear();
}

void Database::Impl::releaseDependents() noexcept {
    for (auto* st : statements) st->unprepare();
    idleStatements.clear();  // each one frees its prepared handle
    for (auto* tr : transactions) tr->rollbackQuietly();
}

void Database::Impl::recycle(std::unique_ptr<Statement::Impl> statement) noexcept {
    // A statement without a handle, or one arriving after the connection closed, is not kept; its
    // unique_ptr destroys it on return.
    if (!statement || !statement->handle || !attachment) return;  // destroyed here, freeing its handle
    statement->resetForReuse();
    statement->unregister();
    // The kept statement holds no reference to this object (no cycle) and no transaction; both
    // are given again when it is handed out.
    statement->db.reset();
    statement->tr.reset();
    try {
        // When the same SQL is already cached, try_emplace leaves the argument unmoved, so this
        // later statement is freed on return and the earlier one stays.
        idleStatements.try_emplace(statement->sql, std::move(statement));
    } catch (...) {
        // Out of memory for the entry: the statement is simply freed.
    }
}

void Database::Impl::closeQuietly() noexcept {
    if (!attachment) return;
    releaseDependents();
    // When detach fails, for example on a lost connection, the interface is released instead.
    if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { attachment->detach(st); })) {
        attachment->release();
    }
    // Cleared on both paths, so a second call returns at once.
    attachment = nullptr;
}

IAttachment* Database::Impl::requireAttachment() const {
    if (!attachment) fb::Misuse("the database is not connected");
    return attachment;
}

Database::Database() : impl_(std::make_shared<Impl>()) {}

Database::~Database() {
    if (impl_) impl_->closeQuietly();
}

Database::Database(Database&& other) noexcept = default;

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // A connected target is closed before it takes the other's state; a self-move changes
        // nothing.
        if (impl_) impl_->closeQuietly();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

Database Database::create(const std::string& name, const ConnectParams& params) {
    Database db;
    fb::Xpb dpb(IXpbBuilder::DPB);
    FillDpb(dpb, name, params, true);
    db.impl_->attachment = fb::CallOn(name, [&](ThrowStatusWrapper* st) {
        return fb::Provider()->createDatabase(st, name.c_str(), dpb.length(), dpb.buffer());
    });
    // Set only after creation succeeded; a failed create throws and leaves the local object
    // unattached.
    db.impl_->name = name;
    return db;
}

Database Database::attach(const std::string& name, const ConnectParams& params) {
    Database db;
    db.connect(name, params);
    return db;
}

void Database::connect(const std::string& name, const ConnectParams& params) {
    // A moved-from object gets a fresh Impl. Reusing the same Impl keeps bound transactions,
    // statements and the stop token attached to the new connection.
    if (!impl_) impl_ = std::make_shared<Impl>();
    detach();
    fb::Xpb dpb(IXpbBuilder::DPB);
    FillDpb(dpb, name, params, false);
    impl_->attachment = fb::CallOn(name, [&](ThrowStatusWrapper* st) {
        return fb::Provider()->attachDatabase(st, name.c_str(), dpb.length(), dpb.buffer());
    });
    // On a failed attach this still holds the previous name.
    impl_->name = name;
}

void Database::detach() {
    if (!impl_ || !impl_->attachment) return;
    impl_->releaseDependents();
    fb::CallOn(impl_->name, [&](ThrowStatusWrapper* st) { impl_->attachment->detach(st); });
    impl_->attachment = nullptr;  // a successful detach releases the object
}

void Database::drop() {
    // Covers a moved-from object; requireAttachment covers one that is not attached.
    if (!impl_) fb::Misuse("the database is not connected");
    IAttachment* att = impl_->requireAttachment();
    impl_->releaseDependents();
    fb::CallOn(impl_->name, [&](ThrowStatusWrapper* st) { att->dropDatabase(st); });
    impl_->attachment = nullptr;
}

void Database::forceClose() noexcept {
    if (impl_) impl_->closeQuietly();
}

bool Database::connected() const { return impl_ && impl_->attachment; }

const std::string& Database::name() const {
    static const std::string empty;
    // A static empty string gives a moved-from object a reference to return.
    return impl_ ? impl_->name : empty;
}

std::uint64_t Database::transactionsStarted() const { return impl_ ? impl_->transactionsStarted : 0; }

void ShutdownClientLibrary() noexcept { fb_shutdown(0, fb_shutrsn_app_stopped); }

namespace {

// Under fb_shut_confirmation, returning 1 refuses the shutdown. Only the signal reason is refused;
// every other reason is confirmed.
int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

void RefuseShutdownOnSignals() {
    ISC_STATUS_ARRAY status{};
    // status[1] is the first error code of the vector.
    if (fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr) != 0)
        throw EDatabaseError("cannot register the shutdown confirmation", static_cast<long>(status[1]));
}

std::string ClientLibraryVersion() {
    const unsigned version = fb::Master()->getUtilInterface()->getClientVersion();
    // The library copies a short constant text; the buffer is far larger than any it has had.
    char build[256] = {};
    isc_get_client_version(build);
    build[sizeof build - 1] = '\0';
    // The packed version has the major number in the high byte: 0x0300 gives 3 and 0, so "3.0".
    return std::to_string(version >> 8) + "." + std::to_string(version & 0xff) + " (" + build + ")";
}

void Database::setStopToken(const TStopToken* token) {
    if (!impl_) impl_ = std::make_shared<Impl>();
    // Stored on the Impl, so it survives reconnections.
    impl_->stop = token;
}

void EnableForcedWrites(const std::string& name, ConnectParams params) {
    // Taken by value, so the caller's parameters keep their forcedWrites.
    params.forcedWrites = true;
    Database db = Database::attach(name, params);
    // Unlike the destructor, detach throws if the detach fails.
    db.detach();
}

}  // namespace karuneo::db
