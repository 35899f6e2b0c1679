// Named mutexes shared between processes of this user: an advisory lock on "<name>.lock" in
// the runtime folder. A mutex exists exactly while some process holds its lock, so a crashed
// holder never leaves a stale mutex behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace karuneo::platform {

// $XDG_RUNTIME_DIR when set and existing, else /tmp/karuneo-<uid> (created, mode 0700).
std::filesystem::path MutexDir();

class NamedMutex {
public:
    // Takes the mutex; nullopt when another holder has it or the lock file cannot be made.
    static std::optional<NamedMutex> TryCreate(const std::string& name);
    // True while some process (this one included) holds the mutex.
    static bool Exists(const std::string& name);

    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    const std::string& name() const { return name_; }

private:
    NamedMutex(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    void release() noexcept;

    std::string name_;
    int fd_ = -1;
};

}  // namespace karuneo::platform
