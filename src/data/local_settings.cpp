#include "data/local_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>

#include "core/ini_file.h"
#include "core/unique_fd.h"

namespace karuneo::data {

namespace {

// The file carries a password: make sure it exists with owner-only permissions before the first
// key goes in. IniFile keeps the mode of the file it replaces, so this sticks across rewrites.
bool restrictToOwner(const std::filesystem::path& path) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    return fd && ::fchmod(fd.get(), 0600) == 0;
}

void writeConnection(IniFile& ini, const char* section, const std::string& sysDir, const TSystemDef& def) {
    ini.writeString(section, "HOSTNAME", "");
    ini.writeString(section, "GOGLOBAL", "NO");
    ini.writeString(section, "GROUP", "NO");
    ini.writeString(section, "SYSDIR", sysDir);
    ini.writeString(section, "USER", def.DbUser);
    ini.writeString(section, "PASSWORD", def.DbPassword);
}

}  // namespace

bool WriteDefaultLocalSettings(const TSystemDef& def) {
    if (def.IniFile.empty()) return false;
    try {
        if (!restrictToOwner(def.IniFile)) return false;
        IniFile ini(def.IniFile);
        ini.writeString("APPLICATION", "TOP", "0");
        ini.writeString("APPLICATION", "LEFT", "0");
        ini.writeString("APPLICATION", "WIDTH", "1024");
        ini.writeString("APPLICATION", "HEIGHT", "738");
        ini.writeString("APPLICATION", "CONNECT", "0");
        writeConnection(ini, "LOCAL", def.SysDataDir, def);
        writeConnection(ini, "SERVER", "", def);
        ini.eraseSection("DATABASE");
        ini.eraseSection("MAINFORM");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace karuneo::data
