/*
 * Runs the admin commands against real files in a temporary folder. InitSystem writes the local
 * settings, a registry file and a system folder. CreateData then registers client sets in the
 * DATALIST table, which the test reads back through the database layer. Two failure cases check
 * that a refused or failed CreateData leaves nothing on disk. HOME and KARUNEO_DATA_ROOT are
 * redirected, so the local settings land inside the test's folder.
 */
#include "admin/admin_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "admin/admin_error.h"
#include "core/ini_file.h"
#include "core/login_defaults.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace karuneo::admin {
namespace {

namespace fs = std::filesystem;

TEST(AdminCommands, InitSystemThenCreateDataRegistersTheSetInTheDataList) {
    test::TempDir dir;
    // The local settings and the documents folder go below the test's own folder.
    setenv("KARUNEO_DATA_ROOT", (dir.path() / "root").c_str(), 1);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (dir.path() / "home").c_str(), 1);
    const TAppInfoRec app = DefaultAppInfo();
    std::ostringstream log;

    InitSystemOptions init;
    init.folder = dir.path() / "sys";
    init.slots = 4;
    init.registry = dir.path() / "registry.ini";
    InitSystem(init, app, log);

    // The local settings now point at the new system folder.
    const fs::path localSettings = dir.path() / "root" / app.Zaimu.HomeDir / (app.Zaimu.AppName + ".ini");
    // The settings file sits at root / HomeDir / AppName.ini, and its LOCAL section's SYSDIR holds
    // the system folder.
    EXPECT_EQ(IniFile(localSettings).readString("LOCAL", "SYSDIR"), init.folder.string());
    unsetenv("KARUNEO_DATA_ROOT");
    setenv("HOME", oldHome.c_str(), 1);

    platform::Registry reg(*init.registry);
    // The registry file keeps the installed version and the product title under the application
    // and product keys.
    EXPECT_EQ(platform::InstalledProductValue(reg, app.Application.RegKey, app.Zaimu.RegKey, 8, "Version"),
              kInstalledProductVersion);
    EXPECT_EQ(platform::InstalledProductValue(reg, app.Application.RegKey, app.Zaimu.RegKey, 8, "Product"),
              app.Zaimu.AppTitle);

    // A folder outside the slots takes the first empty slot; a second set takes the next one.
    CreateDataOptions data;
    data.folder = dir.path() / "clients" / "a";
    data.journals = 50;
    data.system = init.folder;
    CreateData(data, app, log);
    data.folder = dir.path() / "clients" / "b";
    // The second set is of the agriculture kind, and it is stored with CODETYPE 4, against 1 for
    // the default kind of the first set.
    data.kind = "agriculture";
    data.seed = 2;
    CreateData(data, app, log);

    auto sys = db::Database::attach((init.folder / app.Zaimu.DataDefFile).string(),
                                    WithDefaultLogin<db::ConnectParams>());
    db::Transaction tr(sys);
    tr.start();
    // The ENTTEXT filter limits the rows to registered sets, and ORDER BY REC puts them in slot
    // order.
    db::Statement st(
        sys, tr, "SELECT REC, PASNAME, CODETYPE, VER_MAJOR FROM DATALIST WHERE ENTTEXT <> '' ORDER BY REC");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["REC"].asInt(), 1);
    EXPECT_EQ(st["PASNAME"].asString(), (dir.path() / "clients" / "a").string());
    EXPECT_EQ(st["CODETYPE"].asInt(), 1);
    EXPECT_EQ(st["VER_MAJOR"].asInt(), 8);
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["REC"].asInt(), 2);
    EXPECT_EQ(st["CODETYPE"].asInt(), 4);
    // Exactly two sets are registered, in the first two slots.
    EXPECT_FALSE(st.fetch());
}

TEST(AdminCommands, ASetThatCannotBeRegisteredIsNotLeftBehind) {
    test::TempDir dir;
    std::ostringstream log;
    CreateDataOptions data;
    data.folder = dir.path() / "client";
    data.journals = 20;
    // This system folder does not exist, so the registration fails after the data files may have
    // been created. The checks below show that they were removed.
    data.system = dir.path() / "no-system-here";
    EXPECT_ANY_THROW(CreateData(data, DefaultAppInfo(), log));
    EXPECT_FALSE(fs::exists(data.folder / "qxacc.fdb"));
    EXPECT_FALSE(fs::exists(data.folder / "qxacc.ini"));
}

TEST(AdminCommands, UnknownKindIsRefusedBeforeAnythingIsWritten) {
    test::TempDir dir;
    std::ostringstream log;
    CreateDataOptions data;
    data.folder = dir.path() / "client";
    data.kind = "medical";
    // An unknown kind fails with EAdminError before the client folder is created.
    EXPECT_THROW(CreateData(data, DefaultAppInfo(), log), EAdminError);
    EXPECT_FALSE(fs::exists(data.folder));
}

}  // namespace
}  // namespace karuneo::admin
