// The start-up stops that the windowed wizard and the command-line export share: the application
// identity file and the version gate against the installed accounting product. Each gives the
// message the user sees, and, for a reader who can act on it, what to check.
#pragma once

#include <filesystem>
#include <string>

namespace karuneo::shell {

inline constexpr const char* kAppInfoMissingText =
    "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\rアプリケーションを強制終了します。";
inline constexpr const char* kAppInfoNoValueText =
    "アプリケーションの設定ファイル(AppInfo.ini)"
    "の値を参照できませんでした。\rアプリケーションを強制終了します。";
inline constexpr const char* kAppInfoUnreadableText =
    "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\rアプリケーションを強制終了します。";

struct TStartupStop {
    std::string message;  // the text of the error box; empty when the start may go on
    std::string hint;     // one line naming the file to check and how to mend it
    explicit operator bool() const { return !message.empty(); }
};

// The stop for a result of ReadAppInfo on `file` (nothing for a file that was read).
TStartupStop AppInfoStop(int readResult, const std::filesystem::path& file);

// The version-gate error for the installed product titled `appTitle`.
std::string VersionGateText(const std::string& appTitle, const std::string& requiredVersion);

// The stop when the installed product's version, as the registry file `registryFile` records
// it, is below `requiredVersion` (an empty version counts as 0, so a product never recorded stops
// here too).
TStartupStop VersionGateStop(const std::string& installedVersion, const std::string& requiredVersion,
                             const std::string& appTitle, const std::filesystem::path& registryFile);

}  // namespace karuneo::shell
