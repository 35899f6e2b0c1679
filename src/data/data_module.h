// TDM: the one data module of the process. It owns every connection to the suite's databases
// and their transactions, and the operations on them that the other layers call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/date.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

// One row of the era table as the system database holds it (newest first when loaded).
struct TGengoRow {
    std::string name;
    std::string sign;
    Date startDate = 0;
    int startYear = 0;
};

class TDM {
public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // --- Connections and transactions -------------------------------------------------------
    db::Database IBDatabaseDEF;  // system database
    db::Transaction IBTransactionDEF{IBDatabaseDEF, db::TransactionKind::ReadCommitted};
    db::Database IBDatabaseDAT;  // user database of the current client data set
    db::Transaction IBTransactionDAT{IBDatabaseDAT, db::TransactionKind::ReadCommitted};
    db::Transaction IBTransactionDATSS{IBDatabaseDAT, db::TransactionKind::Snapshot};
    db::Transaction IBTransactionDATStable{IBDatabaseDAT, db::TransactionKind::Stable};
    db::Transaction IBTransactionDAT_Thread{IBDatabaseDAT, db::TransactionKind::ReadCommitted};
    db::Database IBFileMan;  // file-manager database
    db::Transaction IBTransFileMan{IBFileMan, db::TransactionKind::ReadCommitted};

    // Basic settings of the open client that the data module itself branches on; filled by the
    // basic-settings reader.
    int DataType = 0;
    int CodeType = 0;

    // --- Operations (each reports its failures through the error reports) --------------------
    bool fnAccDefConnected(const std::string& host = {}, bool report = true);
    bool fnFileManConnected(const std::string& host = {});
    bool fnAccDatConnected(const std::string& host = {}, const std::string& dataFolder = {},
                           bool registerFlag = false);
    bool AccDatDisconnect(const std::string& dataFolder = {}, bool registerFlag = false, bool listUpdate = false);

    // The connection string of a database file in a folder, by the connection rules.
    std::string DatabaseName(const std::string& host, const std::string& folder, const std::string& file) const;

    std::string fnGetDataBaseVer();
    // One column of ACCTOTALNAME for a total code; the column must be one of the table's own
    // columns (anything else is refused, never put into the SQL text).
    std::string fnGetAccTotalName(const std::string& totalCode, const std::string& column);
    static std::string GetDataTypeName(int dataType);
    static std::string GetCodeTypeName(int dataType, int codeType, bool withDataType);
    bool fnIsMbData();
    bool fnExistence_Table(const std::string& table);
    bool fnExistence_Field(const std::string& table, const std::string& field);
    // Empty when the table cannot be read or is empty: the caller then uses the built-in table.
    std::vector<TGengoRow> LoadGengo();

    // A statement bound to the system database ("ACCDEF") or the user database (any other tag;
    // with `snapshot` on the snapshot transaction). nullptr when it cannot be made.
    std::unique_ptr<db::Statement> CreateAccQuery(const std::string& tag, bool snapshot = false);
};

// The data module of the process; created by the program after the environment is read.
TDM& DM();
// Installs the process-wide data module (the caller keeps ownership); nullptr removes it.
void SetDM(TDM* dm);
bool HasDM();

}  // namespace karuneo::data
