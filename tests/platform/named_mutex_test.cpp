#include "platform/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/unique_fd.h"

namespace karuneo::platform {
namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("karuneo-mutex-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);  // whatever the umask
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

// A link planted at a lock file's name is never followed: the mutex is refused with a clear
// error, and the file the link points to is neither changed nor locked.
TEST_F(NamedMutexTest, APlantedLinkAtALockFileIsNotFollowed) {
    const std::filesystem::path victim = dir_ / "victim";
    std::ofstream(victim) << "keep me";
    std::filesystem::create_symlink(victim, dir_ / "KARUNEO_RENDO.lock");
    EXPECT_THROW(NamedMutex::TryCreate("KARUNEO_RENDO"), ENamedMutexError);
    EXPECT_THROW(NamedMutex::Exists("KARUNEO_RENDO"), ENamedMutexError);
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    const UniqueFd fd(::open(victim.c_str(), O_RDONLY));
    ASSERT_TRUE(fd);
    EXPECT_EQ(::flock(fd.get(), LOCK_EX | LOCK_NB), 0) << "the link's target was locked";
}

// Others must not be able to plant or remove lock files: a folder that the group or everybody
// may write, or that belongs to another user, is refused, and so is a file in the folder's place.
TEST_F(NamedMutexTest, ALockFolderOthersMayWriteIsRefused) {
    namespace fs = std::filesystem;
    const struct {
        fs::perms mode;
        bool refused;
    } modes[] = {{fs::perms(0700), false},
                 {fs::perms(0755), false},
                 {fs::perms(0770), true},
                 {fs::perms(0777), true},
                 {fs::perms(01777), true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(static_cast<int>(m.mode));
        fs::permissions(dir_, m.mode);
        if (m.refused) {
            EXPECT_THROW(NamedMutex::TryCreate("KARUNEO_RENDO"), ENamedMutexError);
            EXPECT_THROW(MutexDir(), ENamedMutexError);
        } else {
            EXPECT_TRUE(NamedMutex::TryCreate("KARUNEO_RENDO").has_value());
        }
    }
    fs::permissions(dir_, fs::perms(0700));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.c_str(), 12345, 12345), 0);
        try {
            MutexDir();
            ADD_FAILURE() << "a folder of user 12345 was taken";
        } catch (const ENamedMutexError& e) {
            EXPECT_NE(std::string(e.what()).find("belongs to user 12345"), std::string::npos) << e.what();
        }
        ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
    }
}

// Without a runtime folder the locks live in /tmp/karuneo-<uid>: made 0700 when missing, and
// whatever someone else put at that name first (a link to a folder of theirs, a folder open to
// everybody) is refused. Run in a child with a /tmp of its own, so the machine's folder is not
// touched; needs the right to make a mount namespace (root).
TEST(NamedMutexTmpFolder, MadePrivateAndAnythingPlantedThereIsRefused) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
            _exit(77);
        unsetenv("XDG_RUNTIME_DIR");
        namespace fs = std::filesystem;
        const fs::path own = fs::path("/tmp") / ("karuneo-" + std::to_string(::getuid()));
        int step = 1;
        try {
            // Made with mode 0700 even under a permissive umask.
            ::umask(0);
            if (MutexDir() != own) _exit(step);
            struct stat st {};
            if (::lstat(own.c_str(), &st) != 0 || (st.st_mode & 07777) != 0700) _exit(step);
            if (!NamedMutex::TryCreate("KARUNEO_RENDO")) _exit(step);
            ++step;
            fs::remove_all(own);
            fs::create_directory("/tmp/theirs");
            fs::permissions("/tmp/theirs", fs::perms(0700));
            fs::create_directory_symlink("/tmp/theirs", own);
            bool refused = false;
            try {
                NamedMutex::TryCreate("KARUNEO_RENDO");
            } catch (const ENamedMutexError&) {
                refused = true;
            }
            if (!refused || !fs::is_empty("/tmp/theirs")) _exit(step);
            ++step;
            fs::remove(own);
            fs::create_directory(own);
            fs::permissions(own, fs::perms(01777));
            refused = false;
            try {
                MutexDir();
            } catch (const ENamedMutexError&) {
                refused = true;
            }
            if (!refused) _exit(step);
        } catch (...) {
            _exit(50 + step);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (not root?)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed at step " << WEXITSTATUS(status);
}

}  // namespace
}  // namespace karuneo::platform
