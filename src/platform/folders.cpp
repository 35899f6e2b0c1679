#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace karuneo::platform {

namespace fs = std::filesystem;

namespace {

bool isDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

fs::path homeDir() {
    if (auto h = GetEnv("HOME"); h && !h->empty()) return *h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// First line printed by `xdg-user-dir DOCUMENTS`, when the tool exists.
std::optional<std::string> xdgDocuments() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("xdg-user-dir DOCUMENTS 2>/dev/null", "r"), pclose);
    if (!pipe) return std::nullopt;
    std::array<char, 4096> buf{};
    if (!fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) return std::nullopt;
    std::string line(buf.data());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

}  // namespace

std::optional<std::string> GetEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

fs::path CommonDataDir() {
    if (auto root = GetEnv("KARUNEO_DATA_ROOT"); root && !root->empty()) return *root;
    if (auto xdg = GetEnv("XDG_DATA_HOME"); xdg && !xdg->empty()) return *xdg;
    fs::path home = homeDir();
    if (home.empty()) return {};
    return home / ".local" / "share";
}

fs::path DocumentsDir() {
    fs::path home = homeDir();
    if (auto xdg = xdgDocuments(); xdg && isDir(*xdg) && fs::path(*xdg) != home) return *xdg;
    if (isDir(home / "Documents")) return home / "Documents";
    return home;
}

fs::path TempDir() {
    if (auto t = GetEnv("TMPDIR"); t && isDir(*t)) return *t;
    return "/tmp";
}

fs::path SystemDir() { return "/usr"; }

fs::path SystemDriveRoot() { return "/"; }

std::optional<std::string> ComputerName() {
    std::array<char, 256> buf{};
    if (gethostname(buf.data(), buf.size() - 1) != 0 || buf[0] == '\0') return std::nullopt;
    return std::string(buf.data());
}

std::string UserName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    if (auto u = GetEnv("USER")) return *u;
    return {};
}

}  // namespace karuneo::platform
