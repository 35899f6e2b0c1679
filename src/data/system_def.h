// The run-time environment: folders, the local settings, the database login and the signed-in
// operator. Filled at start-up; a program holds it in its application context (app_context.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/app_info.h"

namespace karuneo::data {

struct TSignedInOperator {
    int code = 0;  // operator group * 10000 + operator number; 0 = nobody signed in
    std::string name;
    int jobClass = 0;           // 9 = administrator (never restricted)
    bool unrestricted = false;  // marked unrestricted at sign-in
};

struct TSystemDef {
    std::string IniFile;      // DataDir + "/" + AppName + ".ini": the local settings file
    std::string WindowsUser;  // the account running the program
    std::string SystemDir;
    std::string DocHomeDir;
    std::string DataDir;     // all local data
    std::string AppDir;      // folder of the program
    std::string InstallDir;  // parent of AppDir
    std::string PrintDir, HelpDir, SqlDir;
    std::string IniDir, LogDir, TempDir;
    std::string EnvTempDir;     // the TEMP folder when it exists, else empty
    std::string RirivuWorkDir;  // electronic-book work folder
    std::string SysDataDir;     // folder of the system database
    std::string DataPath;       // the selected client data set
    std::string HostName;       // database server; empty in stand-alone mode
    std::string DbUser;         // upper-case
    std::string DbPassword;     // lower-case; never logged or shown
    std::string MachineName;    // "PCNAME-ERROR" when the system gives none
    bool GlobalAccess = false;
    bool Group = false;
    bool ThirdServer = false;
    std::uint8_t InstallMode = 0;  // 0 stand-alone, 1 client of a database server
    int OperatorGroup = 10000;
    std::string AppDisplayName = "カルネオ連動コンポーネント";
    std::string SerialNumber;
    std::string ProgramVersion = KARUNEO_VERSION;
    TSignedInOperator Operator;
};

}  // namespace karuneo::data
