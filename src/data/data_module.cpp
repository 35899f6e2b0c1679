// The data module's connections: system, user and file-manager databases, the registration of an
// opened data set in its folder's information file, and the data-damage notification.
#include "data/data_module.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "data/data_info.h"
#include "data/error_report.h"
#include "data/messages.h"
#include "data/settings.h"
#include "data/system_def.h"
#include "db/database_error.h"
#include "db/statement.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAccDefConnectFailed = "システムデータベースの接続処理に失敗しました。";
constexpr const char* kAccDatConnectFailedHeadline = "ユーザーデータベースの接続処理に失敗しました。";
constexpr const char* kAccDatConnectFailed =
    "ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
    "使用中の可能性がありますので接続パスを確認して下さい。";
constexpr const char* kDropFailed =
    "ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。";

constexpr const char* kColonInFolderText =
    "フォルダ名に「:」が含まれているため、データベースを開くことができません。\r"
    "フォルダ名から「:」を除いてから、もう一度選択して下さい。";
constexpr const char* kNotUtf8FolderText =
    "フォルダ名に文字として読めないバイト（UTF-8 でない名前）が含まれているため、"
    "データベースを開くことができません。\r"
    "フォルダ名を変更してから、もう一度選択して下さい。";

// The reason a database in `folder` cannot be opened by any name, with `headline` in front; empty
// when it can. The client library would take a ":" for a host separator or refuse a name that is
// not UTF-8, and report only a network error or an invalid connection string.
std::string unopenableFolderText(const std::string& folder, const std::string& file, const char* headline) {
    switch (db::CheckDatabasePath((fs::path(folder) / file).string())) {
        case db::DatabasePathProblem::None:
            return {};
        case db::DatabasePathProblem::Colon:
            return std::string(headline) + "\r" + kColonInFolderText;
        case db::DatabasePathProblem::NotUtf8:
            return std::string(headline) + "\r" + kNotUtf8FolderText;
    }
    return {};
}

const std::string& orCurrentHost(const TSystemDef& env, const std::string& host) {
    return host.empty() ? env.HostName : host;
}

// The information of the open user database with the status of a folder that this program has
// (2, in use, with the signed-in operator) or has released (1, without operator).
void setStatus(const TSystemDef& env, TDataInfomationRec& rec, int status) {
    rec.Status = static_cast<decltype(rec.Status)>(status);
    if (status == 1) {
        rec.OpCode = 0;
        rec.OpName.clear();
    } else {
        rec.OpCode = env.Operator.code;
        rec.OpName = env.Operator.name;
    }
}

}  // namespace

TDM::TDM(TAppContext& app) : app_(app) {}

TDM::~TDM() {
    // What the layers above kept for the connection goes first: a kept statement must not outlive
    // its attachment. Transactions roll back and the databases detach in their own destructors;
    // nothing here may throw.
    Caches.Clear();
}

std::string TDM::DatabaseName(const std::string& host, const std::string& folder,
                              const std::string& file) const {
    std::string path = (fs::path(folder) / file).string();
    if (Env().InstallMode != 0 && host != "127.0.0.1" && !host.empty()) return host + ":" + path;
    return path;
}

db::ConnectParams TDM::ConnectionParams() const {
    db::ConnectParams p;
    p.user = Env().DbUser;
    p.password = Env().DbPassword;
    p.lcCtype = "SJIS_0208";
    return p;
}

bool TDM::fnAccDefConnected(const std::string& host, bool report) {
    if (IBDatabaseDEF.connected()) return true;
    const std::string& folder = Env().SysDataDir;
    if (std::string refusal = unopenableFolderText(folder, AppInfo().Zaimu.DataDefFile, kAccDefConnectFailed);
        !refusal.empty()) {
        if (!report) throw EDataError(refusal);
        ShowErrorDetail(*this, refusal, RepairUtf8(folder), DialogType::Error);
        return false;
    }
    try {
        IBDatabaseDEF.connect(
            DatabaseName(orCurrentHost(Env(), host), Env().SysDataDir, AppInfo().Zaimu.DataDefFile),
            ConnectionParams());
        return true;
    } catch (const db::EDatabaseError& e) {
        if (!report) throw;
        ShowFbError(*this, e, "TDM.fnAccDefConnected", kAccDefConnectFailed, false);
    } catch (const std::exception& e) {
        if (!report) throw;
        ShowErrorDetail(*this, kAccDefConnectFailed, e.what(), DialogType::Error);
    }
    return false;
}

bool TDM::fnFileManConnected(const std::string& host) {
    if (IBFileMan.connected()) return true;
    try {
        const std::string& h = orCurrentHost(Env(), host);
        const int mode = Env().InstallMode;
        if (!ServerFileExists((fs::path(Env().SysDataDir) / kFileManFile).string(), mode)) return false;
        IBFileMan.connect(DatabaseName(h, Env().SysDataDir, kFileManFile), ConnectionParams());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDM::fnAccDatConnected(const std::string& host, const std::string& dataFolder, bool registerFlag) {
    const std::string h = orCurrentHost(Env(), host);
    const std::string folder = dataFolder.empty() ? Env().DataPath : dataFolder;
    try {
        // Always start from a closed connection, even for the same data set: the caller expects a
        // fresh attachment (and the reconnection after a lost server relies on it).
        Caches.Clear();
        IBDatabaseDAT.detach();
        datHost_.clear();
        datFolder_.clear();
        // The reason is the folder's name, not the data: said as such, and no damage check.
        if (std::string refusal =
                unopenableFolderText(folder, AppInfo().Zaimu.DataFile, kAccDatConnectFailedHeadline);
            !refusal.empty()) {
            ShowErrorDetail(*this, refusal, RepairUtf8(folder), DialogType::Error);
            return false;
        }
        IBDatabaseDAT.connect(DatabaseName(h, folder, AppInfo().Zaimu.DataFile), ConnectionParams());
        datHost_ = h;
        datFolder_ = folder;
        if (registerFlag) {
            TDataInfomationRec rec;
            if (GetDataInfoRec(*this, rec)) {
                setStatus(Env(), rec, 2);
                if (Env().InstallMode == 0) WriteIniFile(app_, folder, std::string(), rec, &Warnings);
            }
        }
        return true;
    } catch (const db::EDatabaseError& e) {
        closeFailedDat();
        ShowFbError(*this, e, "TDM.fnAccDatConnected", kAccDatConnectFailed, false);
        // Neither a missing file nor a connection that broke says anything about the data.
        if (e.gdsCode() != db::kGdsIoError && !e.IsConnectionLost()) NotifyDataDamage(h, folder, false, true);
    } catch (const std::exception& e) {
        closeFailedDat();
        ShowErrorDetail(*this, kAccDatConnectFailed, e.what(), DialogType::Error);
    }
    return false;
}

bool TDM::AccDatDisconnect(const std::string& dataFolder, bool registerFlag, bool listUpdate) {
    std::string folder = dataFolder;
    if (folder.empty()) folder = datFolder_.empty() ? Env().DataPath : datFolder_;
    if ((registerFlag || listUpdate) && IBDatabaseDAT.connected()) {
        TDataInfomationRec rec;
        if (GetDataInfoRec(*this, rec)) {
            setStatus(Env(), rec, 1);
            if (registerFlag && Env().InstallMode == 0) {
                try {
                    WriteIniFile(app_, folder, std::string(), rec, &Warnings);
                } catch (const std::exception& e) {
                    ShowErrorDetail(*this, "データ情報ファイルの書き込みに失敗しました。", e.what(),
                                    DialogType::Error);
                }
            }
            if (listUpdate && DataListUpdateHook) DataListUpdateHook(folder, rec);
        }
    }
    Caches.Clear();
    IBDatabaseDAT.forceClose();
    Reports.DataVersion.clear();
    datHost_.clear();
    datFolder_.clear();
    return true;
}

bool TDM::AccDatDropDatabase(const std::string& host, const std::string& dataFolder) {
    if (dataFolder.empty()) return false;
    const std::string& h = orCurrentHost(Env(), host);
    // Unlike the connections, dropping always names the host in client mode.
    std::string name = (fs::path(dataFolder) / AppInfo().Zaimu.DataFile).string();
    if (Env().InstallMode != 0) name = h + ":" + name;
    try {
        db::Database target;
        target.connect(name, ConnectionParams());
        target.drop();
        return true;
    } catch (const std::exception& e) {
        ReportFailure(*this, e, "TDM.AccDatDropDatabase", kDropFailed);
    }
    return false;
}

void TDM::closeFailedDat() noexcept {
    // A connection whose registration failed is not left open behind a failure; the folder's
    // information file was not marked, so there is nothing to release.
    Caches.Clear();
    IBDatabaseDAT.forceClose();
    datHost_.clear();
    datFolder_.clear();
}

int TDM::NotifyDataDamage(const std::string& host, const std::string& folder, bool force, bool quiet) {
    if (!DataCheckHook) return 1;
    if (!force && dataDamageCheckSetting() != 1) return 1;
    return DataCheckHook(host, folder, quiet);
}

int TDM::dataDamageCheckSetting() {
    // Stored for the whole installation under the operator group's reserved code 9999; the
    // default is on, and a missing row is created with it as the suite would.
    if (!IBDatabaseDEF.connected()) return 1;
    return funcGetSysReg(*this, "データ破損チェック区", TSettingType::Seisu, "1",
                         InstallationSettingsCode(Env()))
        .asInt();
}

}  // namespace karuneo::data
