#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

int openLockFile(const std::string& name) {
    fs::path dir = MutexDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = dir / safeFileName(name);
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

fs::path MutexDir() {
    std::error_code ec;
    if (auto run = GetEnv("XDG_RUNTIME_DIR"); run && !run->empty() && fs::is_directory(*run, ec)) return *run;
    fs::path dir = fs::path("/tmp") / ("karuneo-" + std::to_string(getuid()));
    if (!fs::exists(dir, ec)) {
        ::mkdir(dir.c_str(), 0700);
    }
    return dir;
}

std::optional<NamedMutex> NamedMutex::TryCreate(const std::string& name) {
    int fd = openLockFile(name);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return NamedMutex(name, fd);
}

bool NamedMutex::Exists(const std::string& name) {
    int fd = openLockFile(name);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // closing drops the probe lock if we got it
    return held;
}

NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        release();
        name_ = std::move(other.name_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

NamedMutex::~NamedMutex() { release(); }

void NamedMutex::release() noexcept {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace karuneo::platform
