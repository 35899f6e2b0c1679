// The commands of karuneo-admin, callable without the program's argument parsing.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/app_info.h"

namespace karuneo::admin {

// Product version written for the installed accounting product.
inline constexpr const char* kInstalledProductVersion = "8.1.0";

struct InitSystemOptions {
    std::filesystem::path folder;                    // system folder
    std::optional<std::filesystem::path> dataRoot;   // default: <folder>/../data
    std::optional<int> slots;                        // default: AppInfo "DataListCnt"
    std::optional<std::filesystem::path> registry;   // default: the registry file of this machine
};

// Creates the system database and records the installed product in the registry file.
// Progress lines go to `log`.
void InitSystem(const InitSystemOptions& options, const TAppInfoRec& appInfo, std::ostream& log);

// The registry key of the installed accounting product: maker key + product word + "08".
std::string InstalledProductKey(const TAppInfoRec& appInfo);

}  // namespace karuneo::admin
