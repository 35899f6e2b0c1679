// The server's services manager: backup, restore, validation and the list of attached databases.
// "service_mgr" (an empty host) uses the embedded engine of this process; a host name talks TCP
// to that server's services manager ("host:service_mgr").
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace karuneo::db {

struct BackupOptions {
    bool ignoreLimbo = true;
    bool noGarbageCollection = true;
    bool nonTransportable = true;
};

struct RestoreOptions {
    bool replace = true;  // replace an existing file (a missing one is created)
    int pageSize = 16384;
    int pageBuffers = 4096;
    bool deactivateIndexes = false;
};

class Services {
public:
    // Connects to the services manager with "user_name=" and "password=" only.
    Services(const std::string& host, const std::string& user, const std::string& password);
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Each returns the verbose output, one UTF-8 string per line, read to the end.
    std::vector<std::string> backup(const std::string& database, const std::string& backupFile,
                                    const BackupOptions& options = {});
    std::vector<std::string> restore(const std::string& backupFile, const std::string& database,
                                     const RestoreOptions& options = {});
    // Full validation with checksums ignored; needs exclusive access to the file. A sound file
    // gives no lines. Damage may arrive as lines or as EDatabaseError (code 335740952).
    std::vector<std::string> validate(const std::string& database);
    // The files of the databases attached on the server (info_svr_db_info; needs SYSDBA on a
    // server, and the embedded engine sees only this process).
    std::vector<std::string> attachedDatabases();

    void close() noexcept;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace karuneo::db
