// The start-up both programs share: the identity file and the version gate stop it with their
// messages before anything else is made.
#include "shell/app_session.h"

#include <gtest/gtest.h>

#include "shell/startup.h"
#include "support/link_world.h"

namespace karuneo::shell {
namespace {

namespace fs = std::filesystem;

TEST(AppSession, StopsWithoutTheIdentityFile) {
    test::LinkWorld world;
    try {
        TAppSession session(world.root() / "bin" / "karuneo-link", 0, "");
        FAIL() << "started without AppInfo.ini";
    } catch (const EStartupStop& stop) {
        EXPECT_STREQ(stop.what(), kAppInfoMissingText);
        EXPECT_NE(stop.Hint().find("AppInfo.ini"), std::string::npos);
    }
}

TEST(AppSession, VersionGateAtTheInstalledProduct) {
    test::LinkWorld world;
    const std::string key = admin::InstalledProductKey(DefaultAppInfo());
    platform::Registry registry(world.root() / "registry.ini");
    for (const char* version : {"7.9.9", "8.0.0.1"}) {
        registry.writeValue(key, "Version", version);
        try {
            TAppSession session(test::LinkWorld::program(), 0, "");
            ADD_FAILURE() << "started with version " << version;
        } catch (const EStartupStop& stop) {
            EXPECT_EQ(stop.what(), VersionGateText(DefaultAppInfo().Zaimu.AppTitle, "8.0.0")) << version;
        }
    }
    registry.writeValue(key, "Version", "8.0");
    TAppSession session(test::LinkWorld::program(), 0, "");
    EXPECT_EQ(session.Job().ProductVersion, "8.0");
    EXPECT_FALSE(session.Env().DataDir.empty());
}

}  // namespace
}  // namespace karuneo::shell
