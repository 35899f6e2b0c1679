#include "shell/instance_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace karuneo::shell {
namespace {

class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
    test::TempDir dir_;
};

TEST_F(InstanceGuardTest, RefusalsComeInTheirOrder) {
    struct Case {
        std::vector<const char*> held;
        const char* refusal;
    } cases[] = {
        {{kProductMutex, kToolsMutex, kLinkMutex}, kProductRunningText},
        {{kToolsMutex, kLinkMutex}, kToolsRunningText},
        {{kLinkMutex}, kAlreadyRunningText},
    };
    for (const Case& c : cases) {
        std::vector<platform::NamedMutex> held;
        for (const char* name : c.held) held.push_back(*platform::NamedMutex::TryCreate(name));
        TInstanceGuard guard = AcquireInstance();
        EXPECT_FALSE(guard);
        EXPECT_EQ(guard.refusal, c.refusal);
    }
}

TEST_F(InstanceGuardTest, TheFirstInstanceHoldsItsMutexUntilItEnds) {
    {
        TInstanceGuard first = AcquireInstance();
        ASSERT_TRUE(first) << first.refusal;
        EXPECT_TRUE(platform::NamedMutex::Exists(kLinkMutex));
        TInstanceGuard second = AcquireInstance();
        EXPECT_FALSE(second);
        EXPECT_EQ(second.refusal, kAlreadyRunningText);
    }
    EXPECT_TRUE(AcquireInstance());
}

}  // namespace
}  // namespace karuneo::shell
