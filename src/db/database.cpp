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
    return slash == std::string::npos || colon < slash;
}

void FillDpb(fb::Xpb& dpb, const std::string& name, const ConnectParams& params, bool creating) {
    dpb.integer(isc_dpb_sql_dialect, 3);
    dpb.tag(isc_dpb_utf8_filename);
    if (!params.user.empty()) dpb.str(isc_dpb_user_name, params.user);
    if (!params.password.empty()) dpb.str(isc_dpb_password, params.password);
    if (!params.lcCtype.empty()) dpb.str(isc_dpb_lc_ctype, params.lcCtype);
    if (params.embeddedOnly && !IsRemoteName(name)) dpb.str(isc_dpb_config, "Providers=Engine12");
    if (params.forcedWrites) dpb.integer(isc_dpb_force_write, *params.forcedWrites ? 1 : 0);
    if (creating) {
        if (params.pageSize > 0) dpb.integer(isc_dpb_page_size, params.pageSize);
        if (!params.defaultCharset.empty()) dpb.str(isc_dpb_set_db_charset, params.defaultCharset);
    }
}

}  // namespace

void Database::Impl::releaseDependents() noexcept {
    for (auto* st : statements) st->unprepare();
    for (auto* tr : transactions) tr->rollbackQuietly();
}

void Database::Impl::closeQuietly() noexcept {
    if (!attachment) return;
    releaseDependents();
    if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { attachment->detach(st); })) {
        attachment->release();
    }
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
        if (impl_) impl_->closeQuietly();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

Database Database::create(const std::string& name, const ConnectParams& params) {
    Database db;
    fb::Xpb dpb(IXpbBuilder::DPB);
    FillDpb(dpb, name, params, true);
    db.impl_->attachment = fb::Call([&](ThrowStatusWrapper* st) {
        return fb::Provider()->createDatabase(st, name.c_str(), dpb.length(), dpb.buffer());
    });
    db.impl_->name = name;
    return db;
}

Database Database::attach(const std::string& name, const ConnectParams& params) {
    Database db;
    db.connect(name, params);
    return db;
}

void Database::connect(const std::string& name, const ConnectParams& params) {
    if (!impl_) impl_ = std::make_shared<Impl>();
    detach();
    fb::Xpb dpb(IXpbBuilder::DPB);
    FillDpb(dpb, name, params, false);
    impl_->attachment = fb::Call([&](ThrowStatusWrapper* st) {
        return fb::Provider()->attachDatabase(st, name.c_str(), dpb.length(), dpb.buffer());
    });
    impl_->name = name;
}

void Database::detach() {
    if (!impl_ || !impl_->attachment) return;
    impl_->releaseDependents();
    fb::Call([&](ThrowStatusWrapper* st) { impl_->attachment->detach(st); });
    impl_->attachment = nullptr;  // a successful detach releases the object
}

void Database::drop() {
    if (!impl_) fb::Misuse("the database is not connected");
    IAttachment* att = impl_->requireAttachment();
    impl_->releaseDependents();
    fb::Call([&](ThrowStatusWrapper* st) { att->dropDatabase(st); });
    impl_->attachment = nullptr;
}

void Database::forceClose() noexcept {
    if (impl_) impl_->closeQuietly();
}

bool Database::connected() const { return impl_ && impl_->attachment; }

const std::string& Database::name() const {
    static const std::string empty;
    return impl_ ? impl_->name : empty;
}

void ShutdownClientLibrary() noexcept { fb_shutdown(0, fb_shutrsn_app_stopped); }

namespace {

int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

void RefuseShutdownOnSignals() {
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr) != 0)
        throw DatabaseError("cannot register the shutdown confirmation", static_cast<long>(status[1]));
}

void Database::setStopToken(const TStopToken* token) {
    if (!impl_) impl_ = std::make_shared<Impl>();
    impl_->stop = token;
}

void EnableForcedWrites(const std::string& name, ConnectParams params) {
    params.forcedWrites = true;
    Database db = Database::attach(name, params);
    db.detach();
}

}  // namespace karuneo::db
