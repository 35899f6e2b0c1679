// Filling the run-time environment at start-up: the folders of this installation, the computer
// and user names, and the database login and system folder from the local settings file.
#pragma once

#include <stdexcept>
#include <string>

#include "core/app_info.h"
#include "data/data_error.h"
#include "data/system_def.h"

namespace karuneo::data {

// The environment could not be prepared. what() is the complete text to show the user (UTF-8,
// "\r" as line break, the application's display name filled in); the program ends after it.
class EEnvironmentError : public EDataError {
public:
    using EDataError::EDataError;
};

// Message texts; "%s" stands for the application's display name.
inline constexpr const char* kInitFailedText = "アプリケーションの初期化に失敗しました。\r%sを終了します。";
inline constexpr const char* kNoDataFolderText =
    "アプリケーションの初期化に失敗しました。\r%sを終了します。\rデータフォルダの取得に失敗しました。";
inline constexpr const char* kNotSetUpText =
    "アプリケーションの初期設定がおこなわれていないため\r%sを終了します。";

// Fills `def` from the machine and from `app` (the identity read from AppInfo.ini):
// - folders: DataDir = common data folder / Zaimu.HomeDir (the program's folder when there is no
//   common data folder), IniDir, LogDir, TempDir below it, SysDataDir = DataDir/data by default,
//   EnvTempDir, DocHomeDir = documents / HomeDir; IniDir, LogDir, TempDir and DocHomeDir are
//   created with their parents;
// - login defaults, then the LOCAL section of the local settings file (DataDir/AppName.ini),
//   which is written with its defaults first when missing or when the section is empty;
// - the values a stand-alone start has before the sign-in (no host, install mode 0).
// Throws EEnvironmentError with the text to show when a step fails.
void InitEnvironment(TSystemDef& def, const TAppInfoRec& app);

}  // namespace karuneo::data
