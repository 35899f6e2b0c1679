/*
 * Checks how InitEnvironment fills a TSystemDef from process variables and the application's
 * settings file. The fixture points the data root, home, config home and temp folder into a fresh
 * temporary folder through ScopedEnv, sets the database password variable, and gives the
 * application a home folder and a settings file name, so every derived path lands under tmp. A
 * test may first write the settings file with writeIni, then runs InitEnvironment and checks the
 * derived paths, the folders made, the file written and the values read back. initError turns an
 * EEnvironmentError into its text for the failure cases.
 */
#include "data/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/app_info.h"
#include "core/ini_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace karuneo::data {
namespace {

namespace fs = std::filesystem;

using karuneo::test::ScopedEnv;

const std::string kDisplayName = "カルネオ連動コンポーネント";

// Every folder the environment looks at points into a fresh temporary folder.
class EnvironmentTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and tmp is declared before the ScopedEnv members, so
    // tmp.path() is valid inside this initialiser list.
    EnvironmentTest()
        : root_("KARUNEO_DATA_ROOT", (tmp.path() / "common").string()),
          home_("HOME", (tmp.path() / "home").string()),
          xdg_("XDG_CONFIG_HOME", (tmp.path() / "home" / ".config").string()),
          tmpdir_("TMPDIR", (tmp.path() / "envtemp").string()),
          user_("KARUNEO_DB_USER", std::nullopt),
          password_("KARUNEO_DB_PASSWORD", "Secret9") {
        // Home and the environment's temp folder exist beforehand; the common data root does not,
        // so InitEnvironment has to create the folders below it.
        fs::create_directories(tmp.path() / "home");
        fs::create_directories(tmp.path() / "envtemp");
        app = DefaultAppInfo();
        app.Zaimu.HomeDir = "Maker/Acc";
        app.Zaimu.AppName = "QxAcc";
    }

    // The data folder is the data root joined with app.Zaimu.HomeDir, here "Maker/Acc".
    fs::path dataDir() const { return tmp.path() / "common" / "Maker" / "Acc"; }
    fs::path iniPath() const { return dataDir() / "QxAcc.ini"; }

    // Written in binary mode so the CR LF line ends in the given text reach the file unchanged.
    void writeIni(const std::string& text) {
        fs::create_directories(dataDir());
        std::ofstream(iniPath(), std::ios::binary) << text;
    }

    std::string initError() {
        try {
            InitEnvironment(def, app);
        } catch (const EEnvironmentError& e) {
            return e.what();
        }
        // A readable sentinel, so a test that expected an error shows a plain mismatch when none
        // was thrown.
        return "(no error)";
    }

    test::TempDir tmp;
    ScopedEnv root_, home_, xdg_, tmpdir_, user_, password_;
    TAppInfoRec app;
    TSystemDef def;
};

// Values set before the call show that a first start resets HostName, InstallMode and GlobalAccess
// instead of keeping them.
TEST_F(EnvironmentTest, FirstStartWritesTheDefaultsAndReadsThemBack) {
    def.HostName = "left-over";
    def.InstallMode = 1;
    def.GlobalAccess = true;
    InitEnvironment(def, app);

    EXPECT_EQ(def.DataDir, dataDir().string());
    EXPECT_EQ(def.IniDir, (dataDir() / "ini").string());
    EXPECT_EQ(def.LogDir, (dataDir() / "log").string());
    EXPECT_EQ(def.TempDir, (dataDir() / "temp").string());
    EXPECT_EQ(def.DocHomeDir, (tmp.path() / "home" / "Maker" / "Acc").string());
    EXPECT_EQ(def.EnvTempDir, (tmp.path() / "envtemp").string());
    for (const std::string* dir : {&def.IniDir, &def.LogDir, &def.TempDir, &def.DocHomeDir})
        EXPECT_TRUE(fs::is_directory(*dir)) << *dir;
    EXPECT_FALSE(def.MachineName.empty());
    EXPECT_FALSE(def.AppDir.empty());
    EXPECT_EQ(def.InstallDir, fs::path(def.AppDir).parent_path().string());

    ASSERT_EQ(def.IniFile, iniPath().string());
    ASSERT_TRUE(fs::exists(iniPath()));
    struct stat st {};
    ASSERT_EQ(::stat(iniPath().c_str(), &st), 0);
    // The settings file, which holds the database password, is created readable and writable by
    // its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // What was written, as another program would read it.
    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("APPLICATION", "WIDTH"), "1024");
    EXPECT_EQ(ini.readString("APPLICATION", "HEIGHT"), "738");
    EXPECT_EQ(ini.readString("APPLICATION", "CONNECT"), "0");
    EXPECT_EQ(ini.readString("LOCAL", "SYSDIR"), (dataDir() / "data").string());
    EXPECT_EQ(ini.readString("LOCAL", "USER"), "STOWR");
    EXPECT_EQ(ini.readString("LOCAL", "PASSWORD"), "Secret9");  // the configured setting
    // The SERVER section has SYSDIR with an empty value, so the default "missing" is not returned.
    EXPECT_EQ(ini.readString("SERVER", "SYSDIR", "missing"), "");

    // And what the environment took from it.
    EXPECT_EQ(def.SysDataDir, (dataDir() / "data").string());
    EXPECT_EQ(def.DbUser, "STOWR");
    // The file keeps the password as the variable gave it, "Secret9", but DbPassword is lowered on
    // reading to "secret9"; the next test shows the same rule.
    EXPECT_EQ(def.DbPassword, "secret9");
    EXPECT_TRUE(def.DataPath.empty());
    EXPECT_TRUE(def.HostName.empty());
    EXPECT_EQ(def.InstallMode, 0);
    EXPECT_FALSE(def.GlobalAccess);
    EXPECT_FALSE(def.ThirdServer);
    EXPECT_EQ(def.OperatorGroup, 10000);
}

TEST_F(EnvironmentTest, LocalSectionIsReadWithItsCaseRules) {
    writeIni(
        "[LOCAL]\r\n"
        "HOSTNAME=DbHost\r\n"
        "GOGLOBAL=yes\r\n"
        "GROUP=Yes\r\n"
        "SYSDIR=\\srv\\Acc\\Data\r\n"
        "USER=MixedUser\r\n"
        "PASSWORD=MiXeD-Pw\r\n");
    InitEnvironment(def, app);

    EXPECT_EQ(def.DbUser, "MIXEDUSER");
    EXPECT_EQ(def.DbPassword, "mixed-pw");
    EXPECT_EQ(def.SysDataDir, "/srv/Acc/Data");  // folder case kept, separators turned round
    // "Yes" counts as true: the comparison ignores case.
    EXPECT_TRUE(def.Group);
    // Read, but a stand-alone start drops them until the sign-in.
    EXPECT_TRUE(def.HostName.empty());
    EXPECT_FALSE(def.GlobalAccess);
}

TEST_F(EnvironmentTest, FlagsAreTrueOnlyForYes) {
    struct Case {
        const char* value;
        bool group;
    };
    // Only the whole word yes, in any case, gives true; "Y" and an empty value give false.
    for (const Case& c :
         std::vector<Case>{{"YES", true}, {"yEs", true}, {"NO", false}, {"Y", false}, {"", false}}) {
        // Each round rewrites the file and reruns InitEnvironment on the same def, so each case
        // sees only its own GROUP value.
        writeIni(std::string("[LOCAL]\r\nUSER=a\r\nGROUP=") + c.value + "\r\n");
        InitEnvironment(def, app);
        EXPECT_EQ(def.Group, c.group) << c.value;
    }
}

// A LOCAL section with any key counts as given: USER, PASSWORD and SYSDIR, being absent, come out
// as empty strings, not defaults.
TEST_F(EnvironmentTest, MissingKeysReplaceTheDefaultsWithEmptyValues) {
    writeIni("[LOCAL]\r\nGROUP=NO\r\n");
    InitEnvironment(def, app);
    EXPECT_EQ(def.DbUser, "");
    EXPECT_EQ(def.DbPassword, "");
    EXPECT_EQ(def.SysDataDir, "");
    // The file was not rewritten: a LOCAL section with content is the user's.
    EXPECT_FALSE(IniFile(iniPath()).sectionExists("APPLICATION"));
}

TEST_F(EnvironmentTest, EmptyLocalSectionIsRewrittenWithTheDefaults) {
    // Blank lines, whitespace and a comment are no content, so this LOCAL section is filled with
    // the defaults while the OTHER section survives the rewrite.
    writeIni("[OTHER]\r\nKEEP=1\r\n[LOCAL]\r\n   \r\n; only a comment\r\n\r\n");
    InitEnvironment(def, app);

    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("LOCAL", "USER"), "STOWR");
    EXPECT_EQ(ini.readString("OTHER", "KEEP"), "1");
    EXPECT_EQ(def.DbUser, "STOWR");
    EXPECT_EQ(def.SysDataDir, (dataDir() / "data").string());
}

TEST_F(EnvironmentTest, WithoutHomeDirTheDataLivesInTheCommonFolderItself) {
    // With no home folder the settings file and its subfolders sit directly in the common root,
    // and DocHomeDir is HOME itself.
    app.Zaimu.HomeDir.clear();
    InitEnvironment(def, app);

    fs::path common = tmp.path() / "common";
    EXPECT_EQ(def.DataDir, common.string());
    EXPECT_EQ(def.IniFile, (common / "QxAcc.ini").string());
    EXPECT_EQ(def.IniDir, (common / "ini").string());
    EXPECT_EQ(def.DocHomeDir, (tmp.path() / "home").string());
    EXPECT_TRUE(fs::exists(common / "QxAcc.ini"));
}

TEST_F(EnvironmentTest, DataRootThatCannotHoldFoldersEndsTheStart) {
    // A plain file where the data root should be: no folder can be made below it, even as root.
    fs::path blocker = tmp.path() / "blocker";
    std::ofstream(blocker) << "x";
    // This inner ScopedEnv replaces the fixture's data root for this test only.
    ScopedEnv root("KARUNEO_DATA_ROOT", blocker.string());
    EXPECT_EQ(initError(), "アプリケーションの初期化に失敗しました。\r" + kDisplayName + "を終了します。");
}

TEST_F(EnvironmentTest, SettingsFileThatCannotBeWrittenEndsTheStart) {
    // The settings file's name taken by a folder: it exists, cannot be read, cannot be rewritten.
    fs::create_directories(iniPath());
    EXPECT_EQ(initError(),
              "アプリケーションの初期設定がおこなわれていないため\r" + kDisplayName + "を終了します。");
}

TEST_F(EnvironmentTest, TempFolderFallsBackAndHoldsTheBookWorkFolder) {
    // The inner ScopedEnv points TMPDIR at a folder that is never created.
    ScopedEnv t("TMPDIR", (tmp.path() / "nowhere").string());
    InitEnvironment(def, app);
    // TMPDIR that does not exist falls back to /tmp, which exists here.
    EXPECT_EQ(def.EnvTempDir, "/tmp");
    // The book work folder is the temp folder joined with app.RIrivu.DataDir.
    EXPECT_EQ(def.RirivuWorkDir, (fs::path("/tmp") / app.RIrivu.DataDir).string());
}

}  // namespace
}  // namespace karuneo::data
