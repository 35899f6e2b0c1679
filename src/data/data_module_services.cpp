// The data module's server services: who has a database attached, validation, backup and
// restore, and the path form used to compare database files.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <utility>

#include "data/data_module.h"
#include "data/error_report.h"
#include "data/system_def.h"
#include "db/database_error.h"
#include "db/services.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The services manager of the embedded engine (local) or of a named server.
db::Services openServices(const TSystemDef& def, TProtocol protocol, const std::string& server) {
    return db::Services(protocol == TProtocol::Local ? std::string() : server, def.DbUser, def.DbPassword);
}

// Reconnects a database object that was open before a service needed it closed. A reconnection
// that fails is reported at once: the database stays closed and the user must know why.
class ReopenAfter {
public:
    ReopenAfter(TDM& dm, db::Database& database, db::ConnectParams login, bool close)
        : dm_(dm), db_(database), login_(std::move(login)) {
        if (close && db_.connected()) {
            name_ = db_.name();
            db_.detach();
        }
    }
    ~ReopenAfter() {
        if (name_.empty()) return;
        try {
            db_.connect(name_, login_);
        } catch (const std::exception& e) {
            try {
                ReportFailure(dm_, e, "TDM.ReopenAfter", "データベースへの再接続に失敗しました。");
            } catch (const std::exception& reportFailed) {
                // A destructor cannot pass it on; standard error is the last place left to tell.
                std::cerr << "データベースへの再接続に失敗しました。" << e.what() << " / "
                          << reportFailed.what() << '\n';
            }
        }
    }
    ReopenAfter(const ReopenAfter&) = delete;
    ReopenAfter& operator=(const ReopenAfter&) = delete;

private:
    TDM& dm_;
    db::Database& db_;
    db::ConnectParams login_;
    std::string name_;
};

}  // namespace

std::string TDM::GetDbComparePath(const std::string& path, int installMode) {
    if (installMode != 0) {
        // The server-side conversion procedure is not part of the system database yet.
        ShowErrorDetail(*this, "サーバーからのファイル名の変換(LongToShort)に失敗しました。",
                        "クライアントモードのファイル名変換 (LONGTOSHORTFILENAME) はまだ利用できません。",
                        DialogType::Error);
        return path;
    }
    // Canonical first: on a case-sensitive file system a lower-cased path may name nothing.
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return lower(path);
    return lower(canonical.string());
}

bool TDM::AccDatInConnection(int kind, const std::string& host, bool noDisconnect,
                             const std::string& folder) {
    const TSystemDef& def = Env();
    const std::string& file = kind == 0 ? AppInfo().Zaimu.DataDefFile : AppInfo().Zaimu.DataFile;
    const std::string h = host.empty() ? def.HostName : host;
    const int mode = def.InstallMode;
    try {
        const std::string wanted = GetDbComparePath((fs::path(folder) / file).string(), mode);
        const bool tcp = mode != 0 && !h.empty() && h != "127.0.0.1";
        db::Database& own = kind == 0 ? IBDatabaseDEF : IBDatabaseDAT;
        // Statements kept for the user database go before it may be closed.
        if (kind != 0 && !noDisconnect) Caches.Clear();
        ReopenAfter reopen(*this, own, ConnectionParams(), !noDisconnect);
        db::Services services = openServices(Env(), tcp ? TProtocol::Tcp : TProtocol::Local, h);
        const std::vector<std::string> attached = services.attachedDatabases();
        services.close();
        return std::any_of(attached.begin(), attached.end(),
                           [&](const std::string& name) { return GetDbComparePath(name, mode) == wanted; });
    } catch (const std::exception& e) {
        ReportFailure(*this, e, "TDM.AccDatInConnection", "データベースの使用情報の取得に失敗しました。");
    }
    return false;
}

bool TDM::ValidateAccDat(TProtocol protocol, const std::string& host, const std::string& databaseFile) {
    // Validation needs the file to itself.
    Caches.Clear();
    ReopenAfter reopen(*this, IBDatabaseDAT, ConnectionParams(), true);
    try {
        db::Services services = openServices(Env(), protocol, host);
        const std::vector<std::string> lines = services.validate(databaseFile);
        services.close();
        return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find_first_not_of(" \t\r\n") == std::string::npos;
        });
    } catch (const db::EDatabaseError& e) {
        // A file that cannot be opened at all is not called damaged here.
        return e.gdsCode() == db::kGdsBadCharset || e.gdsCode() == db::kGdsIoError;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDM::BackupFDB(TProtocol protocol, const std::string& serverName, bool inPlace,
                    const std::string& backupFile, const std::string& databaseFile) {
    static const char* kFailed = "データベースのバックアップに失敗しました。";
    try {
        db::Services services = openServices(Env(), protocol, serverName);
        const int mode = Env().InstallMode;
        if (inPlace) {
            services.backup(databaseFile, backupFile);
        } else {
            // Written beside the database first, so a failed backup never destroys the previous one.
            fs::path temp = fs::path(databaseFile).parent_path() / AppInfo().Zaimu.DataBackupFile;
            temp.replace_extension(".fb_");
            services.backup(databaseFile, temp.string());
            if (ServerFileExists(backupFile, mode)) ServerDeleteFile(backupFile, false, mode);
            if (!ServerMoveFile(temp.string(), backupFile, mode))
                throw EDataError("データベースバックアップファイルのMoveに失敗しました。");
        }
        return true;
    } catch (const std::exception& e) {
        ReportFailure(*this, e, "TDM.BackupFDB", kFailed);
    }
    return false;
}

bool TDM::RestoreFDB(TProtocol protocol, const std::string& serverName, bool indexFlag,
                     const std::string& backupFile, const std::string& databaseFile) {
    static const char* kFailed = "データベースのリストアに失敗しました。";
    bool ok = false;
    try {
        db::Services services = openServices(Env(), protocol, serverName);
        db::RestoreOptions options;
        options.replace = true;
        options.pageBuffers = 4096;
        options.pageSize = 16384;
        options.deactivateIndexes = !indexFlag;
        services.restore(backupFile, databaseFile, options);
        services.close();
        ok = true;
        const std::string& userFile = AppInfo().Zaimu.DataFile;
        if (!userFile.empty() && databaseFile.find(userFile) != std::string::npos) {
            std::string host = protocol == TProtocol::Local ? std::string() : serverName;
            if (Env().InstallMode != 0 && host.empty()) host = "127.0.0.1";
            // A restored data set is opened by nobody: the records of earlier sessions go.
            if (!fnAccDatConnected(host, fs::path(databaseFile).parent_path().string(), false)) {
                ok = false;
            } else {
                db::TransactionScope scope(IBTransactionDAT);
                db::Statement st(IBDatabaseDAT, IBTransactionDAT, "DELETE FROM OPINF");
                st.execute();
                scope.commit();
            }
        }
    } catch (const db::EDatabaseError& e) {
        ShowFbError(*this, e, "TDM.RestoreFDB", kFailed);
        ok = false;
    } catch (const std::exception& e) {
        ShowErrorDetail(*this, kFailed, e.what(), DialogType::Error);
        ok = false;
    }
    AccDatDisconnect();
    return ok;
}

}  // namespace karuneo::data
