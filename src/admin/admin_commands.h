// The commands of karuneo-admin, callable without the program's argument parsing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/app_info.h"

namespace karuneo::admin {

// Product version written for the installed accounting product.
inline constexpr const char* kInstalledProductVersion = "8.1.0";

struct InitSystemOptions {
    std::filesystem::path folder;                   // system folder
    std::optional<std::filesystem::path> dataRoot;  // default: <folder>/../data
    std::optional<int> slots;                       // default: AppInfo "DataListCnt"
    std::optional<std::filesystem::path> registry;  // default: the registry file of this machine
};

// Creates the system database and records the installed product in the registry file.
// Progress lines go to `log`.
void InitSystem(const InitSystemOptions& options, const TAppInfoRec& appInfo, std::ostream& log);

struct CreateDataOptions {
    std::filesystem::path folder;  // the data set folder
    std::string kind = "general";
    int year = 2025;
    std::uint64_t seed = 1;
    int journals = 1000;
    bool empty = false;
    int assets = 0;                               // fixed assets in the register; 0: the kind's own few
    int properties = 0;                           // real-estate properties let; 0: six to ten
    bool edgeCases = false;                       // see GenerateOptions::edgeCases
    std::optional<std::filesystem::path> system;  // system folder whose data list gets the set
};

// Generates books, writes the user database and its information file, and registers the set in
// the data list of the system database when one is given. Progress lines go to `log`.
void CreateData(const CreateDataOptions& options, const TAppInfoRec& appInfo, std::ostream& log);

// Puts a data set into the data list: the slot whose folder is the set's folder, else the first
// empty slot (which then points at the folder). Returns the slot number.
int RegisterDataSet(const std::filesystem::path& systemDatabase, const std::filesystem::path& dataFolder,
                    const std::string& dataFile);

// The registry key of the installed accounting product: maker key + product word + "08".
std::string InstalledProductKey(const TAppInfoRec& appInfo);

}  // namespace karuneo::admin
