// Creating the system database as the accounting suite's installer would: schema, era table,
// installation settings, one operator and the numbered data list slots.
#pragma once

#include <filesystem>
#include <string>

#include "db/database.h"

namespace karuneo::admin {

struct SystemDatabaseOptions {
    std::filesystem::path folder;           // the system folder; created when missing
    std::string fileName = "qxaccdef.fdb";  // AppInfo "DataDefFile"
    std::filesystem::path slotRoot;         // folder that holds the slot folders 0001, 0002, ...
    int dataListCount = 120;                // AppInfo "DataListCnt"
    int operatorCode = 1;
    std::string operatorName = "管理者";
    db::ConnectParams login;  // user and password of the database owner
};

struct SystemDatabaseResult {
    std::filesystem::path file;
    int slotCount = 0;
};

// Operator group of every operator this installation makes.
constexpr int kOperatorGroup = 10000;
// How the other tables know an operator: group * 10000 + the operator's number.
constexpr int SignInCode(int operatorNumber) { return kOperatorGroup * 10000 + operatorNumber; }

// Creates the database file; refuses to overwrite an existing one. On any failure the
// half-made file is removed and the error (db::EDatabaseError or std::runtime_error) names the
// file.
SystemDatabaseResult CreateSystemDatabase(const SystemDatabaseOptions& options);

}  // namespace karuneo::admin
