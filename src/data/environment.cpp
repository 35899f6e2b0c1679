#include "data/environment.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/ini_file.h"
#include "core/login_defaults.h"
#include "data/local_settings.h"
#include "platform/folders.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

std::string withDisplayName(std::string_view text, const std::string& displayName) {
    std::string out(text);
    if (auto pos = out.find("%s"); pos != std::string::npos) out.replace(pos, 2, displayName);
    return out;
}

[[noreturn]] void fail(const char* text, const TSystemDef& def) {
    throw EEnvironmentError(withDisplayName(text, def.AppDisplayName));
}

// The settings file is written by programs that compare these values byte-wise in ASCII, so only
// ASCII letters change case (a full-width letter stays as it is).
std::string asciiUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string asciiLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// `base` / `relative`, or `base` itself when there is nothing to add (no trailing separator).
std::string below(const fs::path& base, const std::string& relative) {
    if (relative.empty()) return base.string();
    return (base / relative).string();
}

bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

void createFolder(const std::string& folder, const TSystemDef& def) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !isDirectory(folder)) fail(kInitFailedText, def);
}

// True when the section holds anything but white space. A file that cannot be read counts as
// empty: the defaults are then written over it, and a failure there ends the start.
bool sectionHasContent(const IniFile& ini, std::string_view section) {
    try {
        return !ini.readSectionLines(section).empty();
    } catch (const EIniFileError&) {
        return false;
    }
}

void fillFolders(TSystemDef& def, const TAppInfoRec& app) {
    def.WindowsUser = platform::UserName();
    def.MachineName = platform::ComputerName().value_or("PCNAME-ERROR");
    fs::path appDir = platform::ExecutableDir();
    def.AppDir = appDir.string();
    def.InstallDir = appDir.empty() ? std::string() : appDir.parent_path().string();
    fs::path install(def.InstallDir);
    def.PrintDir = def.InstallDir.empty() ? std::string() : (install / "print").string();
    def.HelpDir = def.InstallDir.empty() ? std::string() : (install / "help").string();
    def.SqlDir = def.InstallDir.empty() ? std::string() : (install / "sql").string();

    fs::path common = platform::CommonDataDir();
    if (common.empty()) common = appDir;
    if (common.empty()) fail(kNoDataFolderText, def);

    const std::string& home = app.Zaimu.HomeDir;
    def.DataDir = below(common, home);
    fs::path data(def.DataDir);
    def.IniDir = (data / "ini").string();
    def.LogDir = (data / "log").string();
    def.TempDir = (data / "temp").string();
    fs::path envTemp = platform::TempDir();
    def.EnvTempDir = isDirectory(envTemp) ? envTemp.string() : std::string();
    def.SystemDir = platform::SystemDir().string();
    fs::path documents = platform::DocumentsDir();
    def.DocHomeDir = documents.empty() ? std::string() : below(documents, home);
    def.RirivuWorkDir = def.EnvTempDir.empty() ? std::string() : below(def.EnvTempDir, app.RIrivu.DataDir);
    def.SysDataDir = (data / "data").string();
}

void readLocalSection(TSystemDef& def) {
    IniFile ini(def.IniFile);
    std::error_code ec;
    if (!fs::exists(def.IniFile, ec) && !WriteDefaultLocalSettings(def)) fail(kNotSetUpText, def);
    if (!sectionHasContent(ini, "LOCAL")) {
        if (!WriteDefaultLocalSettings(def)) fail(kNotSetUpText, def);
    }
    try {
        // A missing key reads as empty and the empty value replaces the default.
        def.HostName = ini.readString("LOCAL", "HOSTNAME");
        def.GlobalAccess = asciiUpper(ini.readString("LOCAL", "GOGLOBAL")) == "YES";
        def.Group = asciiUpper(ini.readString("LOCAL", "GROUP")) == "YES";
        // Paths here use "/"; a folder written with "\" by a Windows-minded hand is turned round.
        std::string sysDir = ini.readString("LOCAL", "SYSDIR");
        for (char& c : sysDir)
            if (c == '\\') c = '/';
        def.SysDataDir = sysDir;
        def.DbUser = asciiUpper(ini.readString("LOCAL", "USER"));
        def.DbPassword = asciiLower(ini.readString("LOCAL", "PASSWORD"));
    } catch (const EIniFileError&) {
        fail(kNotSetUpText, def);
    }
}

}  // namespace

void InitEnvironment(TSystemDef& def, const TAppInfoRec& app) {
    fillFolders(def, app);

    def.DataPath.clear();
    def.HostName = def.MachineName;
    def.DbUser = DefaultDbUser();
    def.DbPassword = DefaultDbPassword();

    for (const std::string* folder : {&def.IniDir, &def.LogDir, &def.TempDir, &def.DocHomeDir})
        createFolder(*folder, def);

    def.IniFile = below(def.DataDir, app.Zaimu.AppName + ".ini");
    readLocalSection(def);

    // Stand-alone until the sign-in says otherwise; the sign-in reads the server settings of the
    // connection kind the user picks.
    def.InstallMode = 0;
    def.HostName.clear();
    def.GlobalAccess = false;
    def.ThirdServer = false;
    def.OperatorGroup = 10000;
}

}  // namespace karuneo::data
