#include "shell/startup.h"

#include <gtest/gtest.h>

#include "core/app_info.h"

namespace karuneo::shell {
namespace {

TEST(StartupStops, AppInfoResultsGiveTheirMessagesAndWhatToCheck) {
    struct Case {
        int result;
        const char* message;
        const char* hint;  // a part of the hint
    } cases[] = {
        {kAppInfoRead, "", ""},
        {kAppInfoMissing, kAppInfoMissingText, "/opt/k/AppInfo.ini is missing"},
        {kAppInfoNoOem, kAppInfoNoValueText, "no \"OEM\" value"},
        {kAppInfoUnreadable, kAppInfoUnreadableText, "cannot be read"},
        {-2, kAppInfoUnreadableText, "cannot be read"},
    };
    for (const Case& c : cases) {
        const TStartupStop stop = AppInfoStop(c.result, "/opt/k/AppInfo.ini");
        EXPECT_EQ(stop.message, c.message) << c.result;
        EXPECT_EQ(static_cast<bool>(stop), c.result != kAppInfoRead);
        EXPECT_NE(stop.hint.find(c.hint), std::string::npos) << stop.hint;
    }
}

TEST(StartupStops, VersionGateAcceptsFromTheRequiredVersionOnly) {
    const std::string gate =
        "このアプリケーションはインストールされている「財務」のバージョンに対応していません。\r"
        "バージョン:8.0.0以降をインストールしてください。\r\rアプリケーションを強制終了します。";
    EXPECT_EQ(VersionGateText("財務", "8.0.0"), gate);
    struct Case {
        const char* installed;
        bool stops;
        const char* hint;
    } cases[] = {
        {"8.0.0", false, ""},
        {"8.0", false, ""},  // 80000 is not below 80000
        {"8.1.0", false, ""},
        {"7.9.9", true, "records 財務 version 7.9.9"},
        {"8.0.0.1", true, "version 8.0.0 or later"},  // four parts count as 0
        {"", true, "karuneo-admin init-system"},      // never recorded
    };
    for (const Case& c : cases) {
        const TStartupStop stop = VersionGateStop(c.installed, "8.0.0", "財務", "/etc/k/registry.ini");
        EXPECT_EQ(static_cast<bool>(stop), c.stops) << c.installed;
        if (!c.stops) continue;
        EXPECT_EQ(stop.message, gate);
        EXPECT_NE(stop.hint.find(c.hint), std::string::npos) << stop.hint;
        EXPECT_NE(stop.hint.find("/etc/k/registry.ini"), std::string::npos) << stop.hint;
    }
}

}  // namespace
}  // namespace karuneo::shell
