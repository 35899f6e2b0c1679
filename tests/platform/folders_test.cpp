#include "platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace karuneo::platform {
namespace {

// Sets an environment variable for one scope and restores the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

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
    ScopedEnv root("KARUNEO_DATA_ROOT", "");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(CommonDataDir(), "/home/tester/.local/share");
}

TEST(Folders, TempDirNeedsAnExistingFolder) {
    {
        ScopedEnv t("TMPDIR", "/nonexistent/karuneo");
        EXPECT_EQ(TempDir(), "/tmp");
    }
    auto dir = std::filesystem::temp_directory_path();
    ScopedEnv t("TMPDIR", dir.c_str());
    EXPECT_EQ(TempDir(), dir);
}

TEST(Folders, ExecutableDirIsTheTestProgramsFolder) {
    auto dir = ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "test_platform"));
}

TEST(Folders, DocumentsFallBackToHome) {
    auto home = std::filesystem::temp_directory_path() / ("karuneo-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    ScopedEnv h("HOME", home.c_str());
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", home.c_str());  // no user-dirs file here
    EXPECT_EQ(DocumentsDir(), home);
    std::filesystem::create_directories(home / "Documents");
    EXPECT_EQ(DocumentsDir(), home / "Documents");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace karuneo::platform
