/*
 * Checks that WriteDefaultLocalSettings fills the ini file named in a TSystemDef with APPLICATION,
 * LOCAL and SERVER sections and leaves the file readable by its owner only. The fixture points the
 * file into a fresh temporary directory and sets the data folder, user and password that LOCAL and
 * SERVER must echo. A rewrite of an existing file removes the DATABASE and MAINFORM sections but
 * keeps other sections and keys the defaults do not name. A missing folder, a directory in the
 * file's place or an empty name is answered with false.
 */
#include "data/local_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "support/temp_dir.h"

namespace karuneo::data {
namespace {

namespace fs = std::filesystem;

class LocalSettingsTest : public ::testing::Test {
protected:
    LocalSettingsTest() {
        // The file lies in the per-test temporary directory, so each test starts without an ini
        // file unless it writes one itself.
        def.IniFile = (tmp.path() / "QxAcc.ini").string();
        def.SysDataDir = "/var/acc/data";
        def.DbUser = "STOWR";
        def.DbPassword = "pw-from-settings";
    }

    // If the file is missing, stat fails, the EXPECT records the failure and the zeroed st makes
    // the result 0.
    unsigned mode() const {
        struct stat st {};
        EXPECT_EQ(::stat(def.IniFile.c_str(), &st), 0);
        return st.st_mode & 0777;
    }

    test::TempDir tmp;
    TSystemDef def;
};

TEST_F(LocalSettingsTest, WritesEverySectionOfTheDefaults) {
    ASSERT_TRUE(WriteDefaultLocalSettings(def));
    IniFile ini(def.IniFile);

    EXPECT_EQ(ini.readSectionNames(), (std::vector<std::string>{"APPLICATION", "LOCAL", "SERVER"}));
    EXPECT_EQ(ini.readSection("APPLICATION"),
              (std::vector<IniEntry>{
                  {"TOP", "0"}, {"LEFT", "0"}, {"WIDTH", "1024"}, {"HEIGHT", "738"}, {"CONNECT", "0"}}));
    EXPECT_EQ(ini.readSection("LOCAL"), (std::vector<IniEntry>{{"HOSTNAME", ""},
                                                               {"GOGLOBAL", "NO"},
                                                               {"GROUP", "NO"},
                                                               {"SYSDIR", "/var/acc/data"},
                                                               {"USER", "STOWR"},
                                                               {"PASSWORD", "pw-from-settings"}}));
    // SERVER differs from LOCAL only in SYSDIR, which stays empty while LOCAL takes
    // def.SysDataDir.
    EXPECT_EQ(ini.readSection("SERVER"), (std::vector<IniEntry>{{"HOSTNAME", ""},
                                                                {"GOGLOBAL", "NO"},
                                                                {"GROUP", "NO"},
                                                                {"SYSDIR", ""},
                                                                {"USER", "STOWR"},
                                                                {"PASSWORD", "pw-from-settings"}}));
    // The password is in the file, so only its owner may read it.
    EXPECT_EQ(mode(), 0600u);
}

TEST_F(LocalSettingsTest, RewriteErasesWindowSectionsKeepsOthersAndTightensPermissions) {
    // Binary mode keeps the CRLF line ends, so the rewrite is tested on such a file; [LOCAL] holds
    // a USER to be replaced and an EXTRA the defaults leave alone.
    std::ofstream(def.IniFile, std::ios::binary)
        << "[DATABASE]\r\nX=1\r\n[KEEP]\r\nA=b\r\n[LOCAL]\r\nUSER=OLD\r\nEXTRA=z\r\n[MAINFORM]\r\nTOP=5\r\n";
    ::chmod(def.IniFile.c_str(), 0644);

    ASSERT_TRUE(WriteDefaultLocalSettings(def));
    IniFile ini(def.IniFile);
    EXPECT_FALSE(ini.sectionExists("DATABASE"));
    EXPECT_FALSE(ini.sectionExists("MAINFORM"));
    EXPECT_EQ(ini.readString("KEEP", "A"), "b");
    EXPECT_EQ(ini.readString("LOCAL", "USER"), "STOWR");
    EXPECT_EQ(ini.readString("LOCAL", "EXTRA"), "z");  // keys the defaults do not name stay
    EXPECT_EQ(mode(), 0600u);
}

TEST_F(LocalSettingsTest, FailureIsAnsweredWithFalse) {
    TSystemDef inMissingFolder = def;
    inMissingFolder.IniFile = (tmp.path() / "no" / "such" / "QxAcc.ini").string();
    EXPECT_FALSE(WriteDefaultLocalSettings(inMissingFolder));

    TSystemDef overFolder = def;
    // The path exists but is a directory, so it cannot be opened as a file.
    fs::create_directories(tmp.path() / "taken.ini");
    overFolder.IniFile = (tmp.path() / "taken.ini").string();
    EXPECT_FALSE(WriteDefaultLocalSettings(overFolder));

    TSystemDef unnamed = def;
    unnamed.IniFile.clear();
    EXPECT_FALSE(WriteDefaultLocalSettings(unnamed));
}

}  // namespace
}  // namespace karuneo::data
