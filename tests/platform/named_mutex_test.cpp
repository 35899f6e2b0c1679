#include "platform/named_mutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace karuneo::platform {
namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("karuneo-mutex-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(NamedMutexTest, ExistsOnlyWhileHeld) {
    EXPECT_FALSE(NamedMutex::Exists("KARUNEO_RENDO"));
    {
        auto m = NamedMutex::TryCreate("KARUNEO_RENDO");
        ASSERT_TRUE(m.has_value());
        EXPECT_TRUE(NamedMutex::Exists("KARUNEO_RENDO"));
        EXPECT_FALSE(NamedMutex::Exists("MOORVANE000"));
        EXPECT_FALSE(NamedMutex::TryCreate("KARUNEO_RENDO").has_value()) << "a second holder must be refused";
        NamedMutex moved = std::move(*m);
        EXPECT_TRUE(NamedMutex::Exists("KARUNEO_RENDO"));
    }
    EXPECT_FALSE(NamedMutex::Exists("KARUNEO_RENDO")) << "released with its holder";
    // The lock file stays behind; a leftover file alone must not count as a held mutex.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "KARUNEO_RENDO.lock"));
}

TEST_F(NamedMutexTest, SeenByAnotherProcess) {
    auto m = NamedMutex::TryCreate("MOORVANE_TOOLS");
    ASSERT_TRUE(m.has_value());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool seen = NamedMutex::Exists("MOORVANE_TOOLS") && !NamedMutex::TryCreate("MOORVANE_TOOLS");
        _exit(seen ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(NamedMutexTest, NamesCannotEscapeTheMutexFolder) {
    auto m = NamedMutex::TryCreate("../escape/x");
    ASSERT_TRUE(m.has_value());
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape"));
    EXPECT_TRUE(NamedMutex::Exists("../escape/x"));
}

}  // namespace
}  // namespace karuneo::platform
