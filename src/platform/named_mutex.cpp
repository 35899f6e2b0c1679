#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/folders.h"

namespace karuneo::platform {

namespace fs = std::filesystem;

namespace {

// Names may come from outside; keep them to one plain file name in the mutex folder.
std::string safeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        out += plain ? c : '_';
    }
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out + ".lock";
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Refuses a lock folder that is not a folder of this user's alone. `followLink` for a folder the
// user named; the fixed name in /tmp is taken only as a real folder, never as a link planted there.
void checkFolder(const fs::path& dir, bool followLink) {
    struct stat st {};
    if ((followLink ? ::stat(dir.c_str(), &st) : ::lstat(dir.c_str(), &st)) != 0)
        throw ENamedMutexError("lock folder " + dir.string() + ": " + errnoText(errno));
    if (!S_ISDIR(st.st_mode))
        throw ENamedMutexError("lock folder " + dir.string() +
                               " is not a folder (a link or a file is in its place)");
    if (st.st_uid != ::geteuid())
        throw ENamedMutexError("lock folder " + dir.string() + " belongs to user " +
                               std::to_string(st.st_uid) + ", not to this user (" +
                               std::to_string(::geteuid()) + ")");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw ENamedMutexError("lock folder " + dir.string() + " may be written by others (mode " + mode +
                               ")");
    }
}

UniqueFd openLockFile(const std::string& name) {
    const fs::path file = MutexDir() / safeFileName(name);
    // Never through a link, and never left open in a program this one starts.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd) {
        const int err = errno;
        if (err == ELOOP) throw ENamedMutexError("lock file " + file.string() + " is a symbolic link");
        throw ENamedMutexError("lock file " + file.string() + ": " + errnoText(err));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw ENamedMutexError("lock file " + file.string() + " is not a regular file");
    return fd;
}

}  // namespace

fs::path MutexDir() {
    std::error_code ec;
    if (auto run = GetEnv("XDG_RUNTIME_DIR"); run && !run->empty() && fs::is_directory(*run, ec)) {
        checkFolder(*run, true);
        return *run;
    }
    const fs::path dir = fs::path("/tmp") / ("karuneo-" + std::to_string(::getuid()));
    // Created private; whatever already has the name must pass the same check as a folder we made.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw ENamedMutexError("lock folder " + dir.string() + " cannot be created: " + errnoText(errno));
    checkFolder(dir, false);
    return dir;
}

std::optional<NamedMutex> NamedMutex::TryCreate(const std::string& name) {
    UniqueFd fd = openLockFile(name);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return std::nullopt;
    return NamedMutex(name, std::move(fd));
}

bool NamedMutex::Exists(const std::string& name) {
    // Closing the descriptor at the end drops the probe lock if we got it.
    const UniqueFd fd = openLockFile(name);
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::move(other.fd_)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        release();
        name_ = std::move(other.name_);
        fd_ = std::move(other.fd_);
    }
    return *this;
}

NamedMutex::~NamedMutex() { release(); }

void NamedMutex::release() noexcept {
    if (fd_) {
        ::flock(fd_.get(), LOCK_UN);
        fd_.reset();
    }
}

}  // namespace karuneo::platform
