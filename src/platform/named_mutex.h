// Named mutexes shared between processes of this user: an advisory lock on "<name>.lock" in
// the runtime folder. A mutex exists exactly while some process holds its lock, so a crashed
// holder never leaves a stale mutex behind.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/unique_fd.h"
#include "platform/platform_error.h"

namespace karuneo::platform {

// The lock folder or a lock file cannot be trusted or used: the folder belongs to another user,
// others may write into it, or it is not a folder; a lock file is a link or cannot be made.
// what() names the path and the reason.
class ENamedMutexError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// $XDG_RUNTIME_DIR when set and existing, else /tmp/karuneo-<uid> (created with mode 0700). The
// folder must be a real folder owned by this user with no write permission for group or others:
// in a folder that others can write, they could plant lock files and hold or fake our mutexes.
// Throws ENamedMutexError when it is not.
std::filesystem::path MutexDir();

class NamedMutex {
public:
    // Takes the mutex; nullopt when another holder has it. Throws ENamedMutexError when the lock
    // folder is not safe or the lock file cannot be opened (a link planted at its name is never
    // followed).
    static std::optional<NamedMutex> TryCreate(const std::string& name);
    // True while some process (this one included) holds the mutex. Throws as TryCreate does.
    static bool Exists(const std::string& name);

    NamedMutex(NamedMutex&& other) noexcept;
    NamedMutex& operator=(NamedMutex&& other) noexcept;
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    const std::string& name() const { return name_; }

private:
    NamedMutex(std::string name, UniqueFd fd) : name_(std::move(name)), fd_(std::move(fd)) {}
    void release() noexcept;

    std::string name_;
    UniqueFd fd_;
};

}  // namespace karuneo::platform
