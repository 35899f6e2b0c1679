/*
 * Builds the start-up stops from a read result or two version strings. Each stop pairs the user's
 * error-box text with a one-line hint naming the file to check, and an empty message means the
 * start goes on, so callers test the stop as a bool before showing anything.
 */
#include "shell/startup.h"

#include "core/app_info.h"
#include "core/version.h"

namespace karuneo::shell {

TStartupStop AppInfoStop(int readResult, const std::filesystem::path& file) {
    TStartupStop stop;
    // A file that was read leaves the stop empty, which converts to false.
    if (readResult == kAppInfoRead) return stop;
    if (readResult == kAppInfoMissing) {
        stop.message = kAppInfoMissingText;
        stop.hint =
            file.string() + " is missing: install the AppInfo.ini that ships with the program beside it";
    } else if (readResult == kAppInfoNoOem) {
        stop.message = kAppInfoNoValueText;
        stop.hint = file.string() +
                    " has no \"OEM\" value in [Application]: restore the AppInfo.ini that ships "
                    "with the program";
    } else {
        // Any other result, known or not, is reported as an unreadable file.
        stop.message = kAppInfoUnreadableText;
        stop.hint = file.string() +
                    " cannot be read: check its permissions, or restore the AppInfo.ini that "
                    "ships with the program";
    }
    return stop;
}

std::string VersionGateText(const std::string& appTitle, const std::string& requiredVersion) {
    // "\r" breaks lines in the error box, as in the header's texts.
    return "このアプリケーションはインストールされている「" + appTitle +
           "」のバージョンに対応していません。" + "\r" + "バージョン:" + requiredVersion +
           "以降をインストールしてください。" + "\r" + "\r" + "アプリケーションを強制終了します。";
}

TStartupStop VersionGateStop(const std::string& installedVersion, const std::string& requiredVersion,
                             const std::string& appTitle, const std::filesystem::path& registryFile) {
    TStartupStop stop;
    if (VersionAtLeast(installedVersion, requiredVersion)) return stop;
    stop.message = VersionGateText(appTitle, requiredVersion);
    // An empty version means none is recorded, so the hint says how to record one.
    if (installedVersion.empty()) {
        stop.hint =
            "no installed " + appTitle + " is recorded in " + registryFile.string() +
            ": record it with `karuneo-admin init-system FOLDER` (KARUNEO_REGISTRY names another file)";
    } else {
        stop.hint = registryFile.string() + " records " + appTitle + " version " + installedVersion +
                    "; version " + requiredVersion + " or later is needed";
    }
    return stop;
}

}  // namespace karuneo::shell
