/*
 * Wraps a connection to the engine's services manager for backup, restore, validation and the list
 * of attached databases. Each action builds an SPB describing itself, starts it through
 * Impl::start and, because it asks for verbose output, reads the service's text until nothing more
 * comes; that text arrives in CP932 and is returned as UTF-8 lines. Impl owns the service
 * interface and detaches it when closed or destroyed.
 */
#include "db/services.h"

#include "core/cp932.h"
#include "db/fb_internal.h"

namespace karuneo::db {

using namespace Firebird;

// service is null after close, and require turns any later use into a Misuse error instead of a
// call on a dead interface.
struct Services::Impl {
    IService* service = nullptr;

    ~Impl() { closeQuietly(); }

    void closeQuietly() noexcept {
        if (!service) return;
        // When detach fails, release still drops the interface reference; service is cleared
        // either way, so closing twice does nothing.
        if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { service->detach(st); })) service->release();
        service = nullptr;
    }

    IService* require() const {
        if (!service) fb::Misuse("the services manager is not connected");
        return service;
    }

    // The SPB must stay alive during the call, as start reads its buffer directly.
    void start(fb::Xpb& spb) {
        IService* svc = require();
        fb::Call([&](ThrowStatusWrapper* st) { svc->start(st, spb.length(), spb.buffer()); });
    }

    // Reads the service's text output to its end and splits it into lines.
    std::vector<std::string> readOutput() {
        // Each query asks for all output available so far; the answer is a series of items (tag,
        // 2-byte length, bytes) ending with isc_info_end.
        IService* svc = require();
        const unsigned char items[] = {isc_info_svc_to_eof};
        std::string text;
        std::vector<unsigned char> buffer(32768);
        while (true) {
            fb::Call([&](ThrowStatusWrapper* st) {
                svc->query(st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                           buffer.data());
            });
            // The loop ends only when one answer holds neither text nor a not-ready marker; a
            // backup typically answers with text several times and then with an empty text item,
            // which stops it.
            bool gotText = false, notReady = false;
            const unsigned char* p = buffer.data();
            const unsigned char* end = p + buffer.size();
            while (p < end && *p != isc_info_end) {
                unsigned char item = *p++;
                if (item == isc_info_svc_to_eof || item == isc_info_svc_line) {
                    // isc_portable_integer reads the little-endian length whatever the host's byte
                    // order.
                    auto len = static_cast<size_t>(isc_portable_integer(p, 2));
                    p += 2;
                    text.append(reinterpret_cast<const char*>(p), len);
                    p += len;
                    gotText = gotText || len > 0;
                } else if (item == isc_info_truncated) {
                    gotText = true;  // more to come
                    break;
                } else if (item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
                    notReady = true;
                } else {
                    fb::Misuse("services manager: unexpected answer item " + std::to_string(item));
                }
            }
            if (!gotText && !notReady) break;
        }
        std::vector<std::string> lines;
        size_t start = 0;
        // Example: "a\r\nb\n" gives ["a", "b"]; an empty line in the middle is kept, while the
        // final newline adds no empty line.
        while (start < text.size()) {
            size_t nl = text.find('\n', start);
            if (nl == std::string::npos) nl = text.size();
            std::string line = text.substr(start, nl - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(Cp932ToUtf8(line, false));
            start = nl + 1;
        }
        return lines;
    }
};

Services::Services(const std::string& host, const std::string& user, const std::string& password)
    : impl_(std::make_unique<Impl>()) {
    // An empty host gives "service_mgr"; host "srv" gives "srv:service_mgr".
    std::string name = host.empty() ? "service_mgr" : host + ":service_mgr";
    fb::Xpb spb(IXpbBuilder::SPB_ATTACH);
    // Asks for UTF-8 file names on this connection, both in the SPBs sent and in the names
    // returned, which attachedDatabases relies on.
    spb.tag(isc_spb_utf8_filename);
    // An empty user name or password is left out of the SPB entirely.
    if (!user.empty()) spb.str(isc_spb_user_name, user);
    if (!password.empty()) spb.str(isc_spb_password, password);
    impl_->service = fb::Call([&](ThrowStatusWrapper* st) {
        return fb::Provider()->attachServiceManager(st, name.c_str(), spb.length(), spb.buffer());
    });
}

Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

void Services::close() noexcept {
    if (impl_) impl_->closeQuietly();
}

std::vector<std::string> Services::backup(const std::string& database, const std::string& backupFile,
                                          const BackupOptions& options) {
    fb::Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.str(isc_spb_dbname, database);
    spb.str(isc_spb_bkp_file, backupFile);
    spb.tag(isc_spb_verbose);
    // The three options are combined into one isc_spb_options item; with the default BackupOptions
    // all three flags are set.
    int flags = 0;
    if (options.ignoreLimbo) flags |= isc_spb_bkp_ignore_limbo;
    if (options.noGarbageCollection) flags |= isc_spb_bkp_no_garbage_collect;
    if (options.nonTransportable) flags |= isc_spb_bkp_non_transportable;
    spb.integer(isc_spb_options, flags);
    impl_->start(spb);
    return impl_->readOutput();
}

std::vector<std::string> Services::restore(const std::string& backupFile, const std::string& database,
                                           const RestoreOptions& options) {
    fb::Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    spb.str(isc_spb_bkp_file, backupFile);
    spb.str(isc_spb_dbname, database);
    // A page-buffer count or page size of zero or less leaves its item out of the SPB.
    if (options.pageBuffers > 0) spb.integer(isc_spb_res_buffers, options.pageBuffers);
    if (options.pageSize > 0) spb.integer(isc_spb_res_page_size, options.pageSize);
    spb.tag(isc_spb_verbose);
    // Exactly one of replace and create is sent, chosen by options.replace; index deactivation is
    // added on top.
    int flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.deactivateIndexes) flags |= isc_spb_res_deactivate_idx;
    spb.integer(isc_spb_options, flags);
    impl_->start(spb);
    return impl_->readOutput();
}

std::vector<std::string> Services::validate(const std::string& database) {
    fb::Xpb spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.str(isc_spb_dbname, database);
    // Validation runs as a repair action carrying only check flags; the verbose lines it produces
    // describe what was found.
    spb.integer(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db |
                                     isc_spb_rpr_ignore_checksum);
    impl_->start(spb);
    return impl_->readOutput();
}

std::vector<std::string> Services::attachedDatabases() {
    // One query without polling: a truncated answer is reported as an error, not retried.
    IService* svc = impl_->require();
    const unsigned char items[] = {isc_info_svc_svr_db_info};
    std::vector<unsigned char> buffer(32000);  // the length travels as 16 bits
    fb::Call([&](ThrowStatusWrapper* st) {
        svc->query(st, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()), buffer.data());
    });
    std::vector<std::string> names;
    const unsigned char* p = buffer.data();
    const unsigned char* end = p + buffer.size();
    while (p < end && *p != isc_info_end) {
        unsigned char item = *p++;
        if (item == isc_info_truncated) fb::Misuse("services manager: list of attached databases truncated");
        if (item != isc_info_svc_svr_db_info)
            fb::Misuse("services manager: unexpected answer item " + std::to_string(item));
        // Inside the server-database cluster, items follow until isc_info_flag_end.
        while (p < end && *p != isc_info_flag_end) {
            unsigned char tag = *p++;
            // Counts are four-byte integers; a name has a two-byte length.
            if (tag == isc_spb_num_att || tag == isc_spb_num_db) {
                p += 4;
            } else if (tag == isc_spb_dbname) {
                auto len = static_cast<size_t>(isc_portable_integer(p, 2));
                p += 2;
                // UTF-8 already: the attachment asked for UTF-8 file names.
                names.emplace_back(reinterpret_cast<const char*>(p), len);
                p += len;
            } else {
                fb::Misuse("services manager: unexpected database information tag " + std::to_string(tag));
            }
        }
        // Steps over the end-of-cluster flag to reach the next top-level item.
        if (p < end) ++p;  // isc_info_flag_end
    }
    return names;
}

}  // namespace karuneo::db
