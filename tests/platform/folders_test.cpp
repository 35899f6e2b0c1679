/*
 * Checks how the platform folder functions choose their paths from environment variables and the
 * filesystem: the data root, the temporary folder, the executable's folder and the documents
 * folder. Each test sets variables through ScopedEnv, where a null value stands for an unset
 * variable, and inner blocks end their ScopedEnv before the next case begins. DocumentsDirTest
 * gives each test a fresh home folder and config folder, and writes user-dirs.dirs files into the
 * config folder for DocumentsDir to parse.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace karuneo::platform {
namespace {

using karuneo::test::ScopedEnv;

TEST(Folders, DataRootFollowsTheOverrideThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv root("KARUNEO_DATA_ROOT", "/srv/karuneo");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(CommonDataDir(), "/srv/karuneo");
    }
    {
        ScopedEnv root("KARUNEO_DATA_ROOT", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(CommonDataDir(), "/xdg");
    }
    // An empty KARUNEO_DATA_ROOT counts as unset, so with XDG_DATA_HOME unset the result is HOME
    // followed by .local/share.
    ScopedEnv root("KARUNEO_DATA_ROOT", "");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(CommonDataDir(), "/home/tester/.local/share");
}

TEST(Folders, TempDirNeedsAnExistingFolder) {
    {
        ScopedEnv t("TMPDIR", "/nonexistent/karuneo");
        // A TMPDIR that names a missing folder is ignored, and /tmp is returned instead.
        EXPECT_EQ(TempDir(), "/tmp");
    }
    auto dir = std::filesystem::temp_directory_path();
    ScopedEnv t("TMPDIR", dir.c_str());
    EXPECT_EQ(TempDir(), dir);
}

TEST(Folders, ExecutableDirIsTheTestProgramsFolder) {
    auto dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    // The test executable is expected to be named test_platform and to sit in the returned folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "test_platform"));
}

// A home folder of its own with a config folder beside it, removed at the end.
class DocumentsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps concurrent runs apart, and remove_all clears anything
        // left over from an earlier run with the same id.
        root_ = std::filesystem::temp_directory_path() / ("karuneo-home-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        home_ = root_ / "home";
        config_ = root_ / "config";
        std::filesystem::create_directories(home_);
        std::filesystem::create_directories(config_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The temporary ofstream truncates the file on every call, so each case fully replaces the
    // previous file's content.
    void writeUserDirs(const std::string& text) const { std::ofstream(config_ / "user-dirs.dirs") << text; }

    std::filesystem::path root_, home_, config_;
};

TEST_F(DocumentsDirTest, FallsBackToDocumentsThenHomeWithoutAUserDirsFile) {
    ScopedEnv h("HOME", home_.c_str());
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", config_.c_str());
    ScopedEnv env("XDG_DOCUMENTS_DIR", nullptr);
    // Without a Documents folder in home, the home folder itself is returned.
    EXPECT_EQ(DocumentsDir(), home_);
    std::filesystem::create_directories(home_ / "Documents");
    EXPECT_EQ(DocumentsDir(), home_ / "Documents");
}

TEST_F(DocumentsDirTest, ReadsTheUserDirsFileAsTheShellWould) {
    ScopedEnv h("HOME", home_.c_str());
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", config_.c_str());
    ScopedEnv env("XDG_DOCUMENTS_DIR", nullptr);
    std::filesystem::create_directories(home_ / "Documents");
    // A name with non-ASCII characters and a blank checks that the value is neither split at
    // spaces nor re-encoded.
    std::filesystem::create_directories(home_ / "書類 2024");
    std::filesystem::create_directories(root_ / "shared docs");
    const std::string absolute = (root_ / "shared docs").string();
    struct Case {
        const char* what;
        std::string file;
        std::filesystem::path expected;
    };
    // Every case expecting home/Documents is one whose assignment is rejected: single quotes, a
    // bare or relative value, an unclosed quote, a longer variable name, the home folder itself,
    // or a folder that does not exist. The escaped-quote case falls back only because no folder
    // named a"b exists yet.
    const Case cases[] = {
        {"$HOME in double quotes",
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/書類 2024\"\n", home_ / "書類 2024"},
        {"${HOME} and a CRLF line end", "XDG_DOCUMENTS_DIR=\"${HOME}/書類 2024\"\r\n", home_ / "書類 2024"},
        {"an absolute path with a blank", "# written by hand\n  XDG_DOCUMENTS_DIR=\"" + absolute + "\"\n",
         root_ / "shared docs"},
        {"single quotes keep $HOME literal", "XDG_DOCUMENTS_DIR='$HOME/書類 2024'\n", home_ / "Documents"},
        {"a backslash escapes the quote", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", home_ / "Documents"},
        {"the last assignment counts",
         "XDG_DOCUMENTS_DIR=\"" + absolute + "\"\nXDG_DOCUMENTS_DIR=\"$HOME/書類 2024\"\n",
         home_ / "書類 2024"},
        {"a bare value", "XDG_DOCUMENTS_DIR=$HOME/書類\n", home_ / "Documents"},
        {"the home folder itself is no documents folder", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n",
         home_ / "Documents"},
        {"a folder that does not exist", "XDG_DOCUMENTS_DIR=\"$HOME/none\"\n", home_ / "Documents"},
        {"a relative path", "XDG_DOCUMENTS_DIR=\"Documents2\"\n", home_ / "Documents"},
        {"an unclosed quote", "XDG_DOCUMENTS_DIR=\"$HOME/書類 2024\n", home_ / "Documents"},
        {"another name that begins alike", "XDG_DOCUMENTS_DIRX=\"$HOME/書類 2024\"\n", home_ / "Documents"},
    };
    // XDG_DOCUMENTS_DIR is unset here, so each result comes from the file alone or from the
    // fallback.
    for (const Case& c : cases) {
        writeUserDirs(c.file);
        EXPECT_EQ(DocumentsDir(), c.expected) << c.what;
    }
    // The escaped quote ends up in the name, so a folder of that name is found.
    std::filesystem::create_directories(home_ / "a\"b");
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n");
    EXPECT_EQ(DocumentsDir(), home_ / "a\"b");
}

TEST_F(DocumentsDirTest, TheEnvironmentServesOnlyWhenTheFileAssignsNothing) {
    ScopedEnv h("HOME", home_.c_str());
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", config_.c_str());
    std::filesystem::create_directories(home_ / "Documents");
    std::filesystem::create_directories(home_ / "FromEnv");
    std::filesystem::create_directories(home_ / "FromFile");
    ScopedEnv env("XDG_DOCUMENTS_DIR", (home_ / "FromEnv").c_str());
    // Before any user-dirs.dirs file exists, the environment variable supplies the folder.
    EXPECT_EQ(DocumentsDir(), home_ / "FromEnv");
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/FromFile\"\n");
    // Once the file assigns a folder, the file overrides the environment.
    EXPECT_EQ(DocumentsDir(), home_ / "FromFile");
    writeUserDirs("XDG_DOCUMENTS_DIR=\"\"\n");  // set to nothing: the environment's value is gone too
    EXPECT_EQ(DocumentsDir(), home_ / "Documents");
}

TEST_F(DocumentsDirTest, TheConfigFolderDefaultsToDotConfigInHome) {
    ScopedEnv h("HOME", home_.c_str());
    // An empty XDG_CONFIG_HOME is treated like an unset one, so the file is looked for in
    // home/.config.
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", "");
    ScopedEnv env("XDG_DOCUMENTS_DIR", nullptr);
    std::filesystem::create_directories(home_ / ".config");
    std::filesystem::create_directories(home_ / "Docs");
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    EXPECT_EQ(DocumentsDir(), home_ / "Docs");
}

}  // namespace
}  // namespace karuneo::platform
