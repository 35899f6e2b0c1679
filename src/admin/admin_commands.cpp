#include "admin/admin_commands.h"

#include <ostream>

#include "admin/system_database.h"
#include "core/login_defaults.h"
#include "platform/registry.h"

namespace karuneo::admin {

namespace fs = std::filesystem;

std::string InstalledProductKey(const TAppInfoRec& appInfo) {
    return appInfo.Application.RegKey + "\\" + appInfo.Zaimu.RegKey + "08";
}

void InitSystem(const InitSystemOptions& options, const TAppInfoRec& appInfo, std::ostream& log) {
    SystemDatabaseOptions sys;
    sys.folder = options.folder;
    sys.fileName = appInfo.Zaimu.DataDefFile.empty() ? "qxaccdef.fdb" : appInfo.Zaimu.DataDefFile;
    sys.slotRoot = options.dataRoot.value_or(fs::absolute(options.folder).parent_path() / "data");
    sys.dataListCount = options.slots.value_or(appInfo.Zaimu.DataListCnt > 0 ? appInfo.Zaimu.DataListCnt : 120);
    sys.login.user = DefaultDbUser();
    sys.login.password = DefaultDbPassword();

    log << "creating system database " << (sys.folder / sys.fileName).string() << "\n";
    auto result = CreateSystemDatabase(sys);
    log << "data list: " << result.slotCount << " slots below " << sys.slotRoot.string() << "\n";

    platform::Registry registry(options.registry.value_or(platform::Registry::DefaultFile()));
    fs::create_directories(registry.file().parent_path());
    const std::string key = InstalledProductKey(appInfo);
    registry.writeValue(key, "Product", appInfo.Zaimu.AppTitle);
    registry.writeValue(key, "Version", kInstalledProductVersion);
    log << "registry " << registry.file().string() << ": " << key << " Product=" << appInfo.Zaimu.AppTitle
        << " Version=" << kInstalledProductVersion << "\n";
}

}  // namespace karuneo::admin
