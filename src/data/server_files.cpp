/*
 * Implements the local file operations. IsProtectedFolder guards against removing the root or the
 * system folder, and MoveToTrash moves an item into the trash. Remove, copy and move report
 * failure as false instead of throwing. MoveToTrash first claims a free name by creating its
 * .trashinfo record exclusively and writes the original path and time into it. It then renames the
 * item into files/ under that name. Across file systems it copies through copyTree and removes the
 * source, the same fallback LocalMove uses. IsProtectedFolder compares both folders in the form
 * made by normalised.
 */
#include "data/server_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "core/unique_fd.h"
#include "data/data_error.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

// Normal form for comparing folders: absolute, symlinks and ".." resolved, no trailing "/".
fs::path normalised(const fs::path& p) {
    std::error_code ec;
    // weakly_canonical resolves the part that exists and keeps the rest lexical. If either step
    // reports an error, the path is only made absolute and lexically normalised.
    fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
    if (ec) n = fs::absolute(p).lexically_normal();
    // The loop strips trailing slashes but keeps a lone "/", so "/usr/" and "/usr" compare equal.
    std::string s = n.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

fs::path trashRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An XDG_DATA_HOME that is set but empty is treated as unset.
    if (xdg && *xdg) return fs::path(xdg) / "Trash";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw EDataError("ゴミ箱の場所が分かりません (HOME が設定されていません)。");
    return fs::path(home) / ".local" / "share" / "Trash";
}

// Percent-encodes a path for the Path key of a trash record; "/" and unreserved bytes stay.
std::string encodePath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Every other byte becomes "%" and two hex digits: a space (0x20) gives c >> 4 = 2 and c &
        // 15 = 0, so "%20".
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string localTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the local tm, so the shared static buffer of localtime is not used.
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

void writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked. The loop resumes after the part written and retries
    // when a signal interrupts the call.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "write trash record");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void copyTree(const fs::path& source, const fs::path& target) {
    if (fs::is_directory(source)) {
        // recursive with overwrite_existing merges into an existing target folder and replaces
        // files of the same name.
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
}

}  // namespace

bool IsProtectedFolder(const std::string& folder, const std::string& systemDir) {
    std::string f = folder;
    const auto first = f.find_first_not_of(" \t");
    // A folder made only of spaces and tabs is refused before any resolution.
    if (first == std::string::npos) return true;
    f = f.substr(first, f.find_last_not_of(" \t") - first + 1);
    const fs::path target = normalised(f);
    // This also catches a path that reaches the root through a link or "..", because normalised
    // resolves both.
    if (target == fs::path("/")) return true;
    // Both sides go through the same normal form, so "/usr/" or a link to /usr matches when
    // systemDir is empty.
    const fs::path system = normalised(systemDir.empty() ? std::string("/usr") : systemDir);
    return target == system;
}

fs::path MoveToTrash(const fs::path& item) {
    const fs::path source = fs::absolute(item).lexically_normal();
    // symlink_status makes a dangling link count as present, and the link itself is moved, not its
    // target.
    if (!fs::exists(fs::symlink_status(source))) {
        throw fs::filesystem_error("move to trash", source,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    const fs::path root = trashRoot();
    fs::create_directories(root / "files");
    fs::create_directories(root / "info");

    // The record is created first and exclusively: it reserves the name in the trash.
    std::string base = source.filename().string();
    // A path ending in "/" has an empty filename, so the last folder name is taken from the parent
    // instead.
    if (base.empty()) base = source.parent_path().filename().string();
    std::string name = base;
    UniqueFd fd;
    // O_EXCL makes each attempt atomic. When "x.trashinfo" is taken, the next names tried are
    // "x.2", "x.3" and so on. Any error other than EEXIST ends the search with an exception.
    for (int n = 2; !fd; ++n) {
        const fs::path info = root / "info" / (name + ".trashinfo");
        fd.reset(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        if (fd) break;
        if (errno != EEXIST) throw std::system_error(errno, std::generic_category(), info.string());
        name = base + "." + std::to_string(n);
    }
    const fs::path infoFile = root / "info" / (name + ".trashinfo");
    try {
        writeAll(fd.get(), "[Trash Info]\nPath=" + encodePath(source.string()) +
                               "\nDeletionDate=" + localTimestamp() + "\n");
        // The record is complete and closed before the item is moved under the reserved name.
        fd.reset();
        const fs::path dest = root / "files" / name;
        std::error_code ec;
        fs::rename(source, dest, ec);
        // rename cannot cross file systems, so the item is copied and then the source is removed.
        if (ec == std::errc::cross_device_link) {
            copyTree(source, dest);
            fs::remove_all(source);
        } else if (ec) {
            throw fs::filesystem_error("move to trash", source, dest, ec);
        }
        return dest;
    } catch (...) {
        // On any failure the reserved record is deleted, ignoring errors, and the original
        // exception goes on to the caller.
        fd.reset();
        std::error_code ignore;
        fs::remove(infoFile, ignore);
        throw;
    }
}

bool LocalRemove(const fs::path& item, bool undo) {
    std::error_code ec;
    // With an error code, a missing item or one whose status cannot be read gives false without
    // throwing.
    if (!fs::exists(fs::symlink_status(item, ec))) return false;
    if (undo) {
        try {
            // Every trash failure, from a missing HOME to a failed copy, becomes false.
            MoveToTrash(item);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // remove_all with an error code reports failure through ec instead of throwing.
    fs::remove_all(item, ec);
    return !ec;
}

bool LocalCopy(const fs::path& source, const fs::path& target) {
    try {
        // exists follows links here, unlike in LocalRemove and LocalMove, so a dangling link as
        // the source gives false.
        if (!fs::exists(source)) return false;
        copyTree(source, target);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LocalMove(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(source, ec))) return false;
    // Checked beforehand because rename would replace an existing target.
    if (fs::exists(fs::symlink_status(target, ec))) return false;
    fs::rename(source, target, ec);
    if (!ec) return true;
    // Any other rename error, for example a missing permission, gives false and leaves the source
    // untouched.
    if (ec != std::errc::cross_device_link) return false;
    try {
        copyTree(source, target);
        // If removing the source throws, the result is false even though the copy at the target
        // stays.
        fs::remove_all(source);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace karuneo::data
