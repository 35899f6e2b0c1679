#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string_view>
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

// "$HOME" or "${HOME}" in front of `text` as the home folder; nullopt unless that gives an
// absolute path.
std::optional<fs::path> absoluteFolder(const std::string& text, const fs::path& home, bool expandHome) {
    if (expandHome) {
        for (std::string_view var : {"${HOME}", "$HOME"}) {
            if (text.starts_with(var) && (text.size() == var.size() || text[var.size()] == '/')) {
                if (home.empty()) return std::nullopt;
                return fs::path(home.string() + text.substr(var.size()));
            }
        }
    }
    if (text.empty() || text.front() != '/') return std::nullopt;
    return fs::path(text);
}

// The value of one assignment of a user-dirs file, as the shell that sources the file would see
// it: in double quotes (a backslash escapes the next character) or bare, with the home folder
// for "$HOME"; in single quotes taken literally. Nullopt for a value that names no absolute folder.
std::optional<fs::path> userDirValue(std::string_view value, const fs::path& home) {
    std::string text;
    bool expandHome = true;
    if (value.starts_with('\'')) {
        auto close = value.find('\'', 1);
        if (close == std::string_view::npos) return std::nullopt;
        text = std::string(value.substr(1, close - 1));
        expandHome = false;
    } else if (value.starts_with('"')) {
        size_t i = 1;
        for (; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            text += value[i];
        }
        if (i >= value.size()) return std::nullopt;  // no closing quote
    } else {
        text = std::string(value.substr(0, value.find_first_of(" \t#;")));
    }
    return absoluteFolder(text, home, expandHome);
}

// The documents folder as `xdg-user-dir DOCUMENTS` names it: XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset or empty), the last assignment counting;
// when the file has none, the variable of that name in the environment. Read here rather than
// through the tool, which costs a shell and two processes for a few lines of text.
std::optional<fs::path> xdgDocuments(const fs::path& home) {
    constexpr std::string_view kName = "XDG_DOCUMENTS_DIR";  // also the environment variable
    fs::path config;
    if (auto c = GetEnv("XDG_CONFIG_HOME"); c && !c->empty())
        config = *c;
    else if (!home.empty())
        config = home / ".config";
    bool assigned = false;
    std::optional<fs::path> found;
    if (!config.empty()) {
        std::ifstream in(config / "user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            std::string_view rest(line);
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            if (rest.starts_with("export ")) rest.remove_prefix(7);
            if (!rest.starts_with(kName) || rest.substr(kName.size(), 1) != "=") continue;
            rest.remove_prefix(kName.size() + 1);
            if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
            // As in the shell, a later assignment replaces an earlier one, even by nothing.
            assigned = true;
            found = userDirValue(rest, home);
        }
    }
    if (assigned) return found;
    if (auto env = GetEnv(std::string(kName).c_str()); env && !env->empty())
        return absoluteFolder(*env, home, true);
    return std::nullopt;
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
    // "$HOME/" names the home folder as well as "$HOME" does.
    const auto folderForm = [](const fs::path& p) { return (p / "").lexically_normal(); };
    if (auto xdg = xdgDocuments(home); xdg && isDir(*xdg) && folderForm(*xdg) != folderForm(home))
        return *xdg;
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
