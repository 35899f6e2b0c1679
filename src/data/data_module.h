// TDM: the data module, one data-set session. It owns every connection to the suite's databases
// and their transactions, the settings read from them (the client's basic settings, the operator's
// defaults), the state of its error reports, the caches the layers above keep for its connection,
// and the operations that the other layers call. It reads the identity, the environment and the
// message interface from the application context it is made in. Two sessions are independent:
// each may run on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/date.h"
#include "core/run_warnings.h"
#include "data/acc_info.h"
#include "data/app_context.h"
#include "data/data_error.h"
#include "data/report_state.h"
#include "data/session_cache.h"
#include "data/settings.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

struct TDataInfomationRec;

// One row of the era table as the system database holds it (newest first when loaded).
struct TGengoRow {
    std::string name;
    std::string sign;
    Date startDate = 0;
    int startYear = 0;
};

// How a service reaches the database server: the embedded engine of this process, or TCP.
enum class TProtocol { Local, Tcp };

// A data type or code type that this program cannot handle; the text is the user message.
class EDataKindError : public EDataError {
public:
    using EDataError::EDataError;
};

// The journal counts of one branch (or of all): live entries, changed or deleted ones, both.
struct TSiwakeCount {
    std::int64_t live = 0;
    std::int64_t changed = 0;
    std::int64_t sum = 0;
};

// The data verification that the link program registers: (host, data folder, quiet) -> result
// (1 = sound). Without one, every check answers 1.
using DataCheckHookFn = std::function<int(const std::string& host, const std::string& folder, bool quiet)>;

// Rewrites the data list row of a folder from the data information of the user database that is
// being closed. The data list lives above this layer and registers itself with the session;
// until it does, the list-update flag of AccDatDisconnect updates nothing.
using DataListUpdateHookFn =
    std::function<void(const std::string& dataFolder, const TDataInfomationRec& info)>;

// Name of the file-manager database in the system folder.
inline constexpr const char* kFileManFile = "qxfileman.fdb";
// Colour of a branch whose settings name none (hexadecimal FFAF80).
inline constexpr int kDefaultSisetuColor = 16756608;

class TDM {
public:
    explicit TDM(TAppContext& app);
    // Forgets the caches, then closes every connection.
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // --- The application context ------------------------------------------------------------
    TAppContext& App() const { return app_; }
    const TAppInfoRec& AppInfo() const { return app_.AppInfo; }
    TSystemDef& Env() const { return app_.Env; }
    TMessages& Messages() const { return app_.Messages(); }

    // --- What the session read and keeps -------------------------------------------------------
    // The basic settings of the open client data set (fnGetAccInfo).
    TACCINF AccInf;
    // The signed-in operator's defaults (fnGetSysDef).
    TSysDefRec SysDef;
    // The state of this session's database error reports.
    TReportState Reports;
    // What the layers above keep for the user database's connection; forgotten before it closes.
    TSessionCache Caches;
    // Values the data module had to store or read in another form (a client name the
    // information file cannot hold as it is); the program shows them at the end of the run.
    TRunWarnings Warnings;
    // The program's data verification and data-list update (see the types above).
    DataCheckHookFn DataCheckHook;
    DataListUpdateHookFn DataListUpdateHook;

    // --- Connections and transactions -------------------------------------------------------
    db::Database IBDatabaseDEF;  // system database
    db::Transaction IBTransactionDEF{IBDatabaseDEF, db::TransactionKind::ReadCommitted};
    db::Database IBDatabaseDAT;  // user database of the current client data set
    db::Transaction IBTransactionDAT{IBDatabaseDAT, db::TransactionKind::ReadCommitted};
    // The reading phase of an export runs every read of the user database in this one read-only
    // snapshot: the balances and the schedules come from the same state of the books. Being
    // read-only, it ends without the second header-page write a read-write snapshot costs.
    db::Transaction IBTransactionDATSS{IBDatabaseDAT, db::TransactionKind::ReadOnlySnapshot};
    db::Transaction IBTransactionDATStable{IBDatabaseDAT, db::TransactionKind::Stable};
    db::Transaction IBTransactionDAT_Thread{IBDatabaseDAT, db::TransactionKind::ReadCommitted};
    db::Database IBFileMan;  // file-manager database
    db::Transaction IBTransFileMan{IBFileMan, db::TransactionKind::ReadCommitted};

    // Basic settings of the open client that the data module itself branches on; filled by the
    // basic-settings reader.
    int DataType = 0;
    int CodeType = 0;

    // The branch chosen by GetOpeDefSisetu: its code (a single blank for the whole company),
    // business class and colour.
    std::string CurrentSCode = " ";
    int CurrentJigyoKbn = 1;
    int CurrentSisetuColor = kDefaultSisetuColor;

    // The total lines of a medical corporation's business-type layout, which the engine refuses;
    // decided with the data kind (fnIsMbData).
    bool BusinessTypeLayout = false;

    // --- Connections ---------------------------------------------------------------------------
    // Host arguments: empty = the run-time environment's host. Folder arguments: empty = the
    // run-time environment's data path.
    bool fnAccDefConnected(const std::string& host = {}, bool report = true);
    bool fnFileManConnected(const std::string& host = {});
    bool fnAccDatConnected(const std::string& host = {}, const std::string& dataFolder = {},
                           bool registerFlag = false);
    bool AccDatDisconnect(const std::string& dataFolder = {}, bool registerFlag = false,
                          bool listUpdate = false);
    bool AccDatDropDatabase(const std::string& host, const std::string& dataFolder);

    // The connection string of a database file in a folder, by the connection rules: a client
    // of a server other than 127.0.0.1 prefixes "host:"; without a host the file is opened locally.
    std::string DatabaseName(const std::string& host, const std::string& folder,
                             const std::string& file) const;
    // The three connection parameters from the run-time environment.
    db::ConnectParams ConnectionParams() const;

    // The host and folder of the open user database (empty when none was opened).
    const std::string& DatHost() const { return datHost_; }
    const std::string& DatFolder() const { return datFolder_; }

    // Asks the registered data verification about a data set: the hook runs when `force` is set
    // or the system setting "データ破損チェック区" is 1; otherwise, or without a hook, 1.
    int NotifyDataDamage(const std::string& host, const std::string& folder, bool force, bool quiet);

    // --- Services --------------------------------------------------------------------------------
    // Whether the system database (kind 0) or the user database (kind 1) of a folder is attached
    // on the server. The embedded engine of stand-alone mode sees only this process.
    bool AccDatInConnection(int kind, const std::string& host, bool noDisconnect, const std::string& folder);
    bool ValidateAccDat(TProtocol protocol, const std::string& host, const std::string& databaseFile);
    bool BackupFDB(TProtocol protocol, const std::string& serverName, bool inPlace,
                   const std::string& backupFile, const std::string& databaseFile);
    bool RestoreFDB(TProtocol protocol, const std::string& serverName, bool indexFlag,
                    const std::string& backupFile, const std::string& databaseFile);
    // The form of a path used to compare database files: stand-alone, the canonical path in
    // lower case; client mode asks the server (not available yet: reported, the path returned).
    std::string GetDbComparePath(const std::string& path, int installMode);

    // --- Queries ---------------------------------------------------------------------------------
    std::string fnGetDataBaseVer();
    // One column of ACCTOTALNAME for a total code; the column must be one of the table's own
    // columns (anything else is refused, never put into the SQL text).
    std::string fnGetAccTotalName(const std::string& totalCode, const std::string& column);
    // Throw EDataKindError for kinds this program cannot handle.
    static std::string GetDataTypeName(int dataType);
    static std::string GetCodeTypeName(int dataType, int codeType, bool withDataType);
    bool fnIsMbData();
    bool fnOpeDataRight();
    std::string GetOpeDefSisetu();
    void DeleteLogonInfo();
    bool fnExistence_Table(const std::string& table);
    bool fnExistence_Field(const std::string& table, const std::string& field);
    // Empty when the table cannot be read or is empty: the caller then uses the built-in table.
    std::vector<TGengoRow> LoadGengo();
    // Journal counts; a blank branch code means all branches. Database errors are logged and
    // passed on.
    std::int64_t GetYukouSiwakeCount(const std::string& scode);
    std::int64_t GetUpDelSiwakeCount(const std::string& scode);
    TSiwakeCount GetSiwakeCount(const std::string& scode);

    // A statement bound to the system database ("ACCDEF") or the user database (any other tag;
    // with `snapshot` on the snapshot transaction). nullptr when it cannot be made.
    std::unique_ptr<db::Statement> CreateAccQuery(const std::string& tag, bool snapshot = false);
    std::unique_ptr<db::Statement> CreateAccSql(const std::string& tag, bool snapshot = false);

    // --- Files and folders, locally (install mode 0) or on the server (1) -------------------------
    // Operations "FEXIST", "FCOPY", "FDEL", "DEXIST", "MKDIR", "RMDIR" on the server's machine.
    bool ServerFileOperation(const std::string& operation, const std::string& path1,
                             const std::string& path2 = {});
    bool ServerDirExists(const std::string& folder, int installMode);
    bool ServerMakeDir(const std::string& folder, int installMode);
    bool ServerRemoveDir(const std::string& folder, bool undo, int installMode);
    bool ServerFileExists(const std::string& file, int installMode);
    bool ServerDeleteFile(const std::string& file, bool undo, int installMode);
    bool ServerCopyFile(const std::string& source, const std::string& target, int installMode);
    bool ServerMoveFile(const std::string& source, const std::string& target, int installMode);

private:
    // Whether the signed-in operator may use every data set without a rights check.
    bool operatorUnrestricted();
    // SYSTEMINI 20 RESERVE1: operator management switched on.
    bool operatorManagementOn();
    // "データ破損チェック区" of the installation-wide settings (1 when not stored).
    int dataDamageCheckSetting();
    // Closes a user database whose connection failed half-way.
    void closeFailedDat() noexcept;

    TAppContext& app_;
    std::string datHost_;
    std::string datFolder_;
};

}  // namespace karuneo::data
