#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "core/unique_fd.h"

namespace karuneo {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;
// The name an unnamed file gets for the moment between being linked and renamed over the target.
// Its writer locks it before it has a name, so one that nobody holds is a killed writer's.
constexpr std::string_view kLinkedPrefix = ".krn-";
// A named temporary (file systems without unnamed files). Its writer can lock it only just after
// creating it, so besides being free it must also be old to count as a killed writer's.
constexpr std::string_view kNamedPrefix = ".krt-";
constexpr std::size_t kTempRandom = 6;
constexpr std::time_t kStaleSeconds = 600;

std::string ErrnoText(int err) { return std::strerror(err); }

// Six random letters and digits: a short name, so that a target name of up to 255 bytes never
// makes the temporary's name too long.
std::string TempName(std::string_view prefix) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kTempRandom];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // No entropy yet (very early boot): the clock and the process id still make a clash
        // unlikely, and a clash is only retried.
        auto seed =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 32);
        for (auto& r : random) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            r = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string name(prefix);
    for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
    return name;
}

bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempRandom || !name.starts_with(prefix)) return false;
    for (char c : name.substr(prefix.size())) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

bool ReadOnlyEntry(const struct stat& st, int dirFd, const char* name) {
    if ((st.st_mode & 0222) == 0) return true;
    if (::faccessat(dirFd, name, W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// Removes the temporaries that killed writers left in the folder: our own, not held by a live
// writer (every writer locks its temporary until the rename), and for named ones also old.
void RemoveStaleTemporaries(int dirFd) {
    UniqueFd listFd(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listFd) return;
    DIR* dir = ::fdopendir(listFd.get());
    if (dir == nullptr) return;
    // The folder stream owns the descriptor from here: closedir closes it.
    (void)listFd.release();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const bool linked = IsTempName(entry->d_name, kLinkedPrefix);
        if (!linked && !IsTempName(entry->d_name, kNamedPrefix)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_uid != ::geteuid() || (!linked && now - st.st_mtime < kStaleSeconds)) continue;
        const UniqueFd fd(::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd) continue;
        struct stat held {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &held) == 0 &&
            held.st_dev == st.st_dev && held.st_ino == st.st_ino) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// The new content on its way to the target: unnamed until it is complete, then a short name in
// the target's folder for the moment of the rename. Whatever happens, the destructor leaves no
// name behind that the rename did not consume.
class TempFile {
public:
    TempFile(const fs::path& target, int dirFd, std::string targetName)
        : target_(target), dirFd_(dirFd), targetName_(std::move(targetName)) {}
    ~TempFile() {
        fd_.reset();
        if (!name_.empty()) ::unlinkat(dirFd_, name_.c_str(), 0);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // An unnamed file in the folder, locked before it ever has a name; false when the file
    // system has no unnamed files.
    bool OpenUnnamed(mode_t mode) {
        fd_.reset(::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd_.get() < 0) {
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
            Fail("cannot create a file in its folder", errno);
        }
        ::flock(fd_.get(), LOCK_EX | LOCK_NB);
        return true;
    }

    // A short named temporary, locked while it is written.
    void OpenNamed(mode_t mode) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TempName(kNamedPrefix);
            UniqueFd fd(
                ::openat(dirFd_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode));
            if (!fd) {
                if (errno == EEXIST) continue;
                Fail("cannot create a file in its folder", errno);
            }
            fd_ = std::move(fd);
            name_ = std::move(name);
            ::flock(fd_.get(), LOCK_EX | LOCK_NB);
            return;
        }
        Fail("cannot find a free temporary name in its folder", EEXIST);
    }

    // Gives the new file the owner, group and permission bits of the file it replaces.
    void TakeAttributesOf(const struct stat& old) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Possible for root, or for a group the user belongs to; otherwise the file is ours.
            if (::fchown(fd_.get(), old.st_uid, old.st_gid) != 0) {
                [[maybe_unused]] int ignored = ::fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (::fchmod(fd_.get(), old.st_mode & 0777) != 0)
            Fail("cannot set the permissions of the new file", errno);
    }

    void Write(std::string_view bytes) {
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(fd_.get(), p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("cannot write", errno);
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(fd_.get()) != 0) Fail("cannot flush to disk", errno);
    }

    // Names the unnamed file; false when neither /proc nor the privilege to link a descriptor
    // is there, and the caller writes a named temporary instead.
    bool LinkUnnamed() {
        const std::string byProc = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TempName(kLinkedPrefix);
            if (::linkat(AT_FDCWD, byProc.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno != EEXIST && ::linkat(fd_.get(), "", dirFd_, name.c_str(), AT_EMPTY_PATH) == 0)) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // The descriptor (and with it the lock) is kept until the rename is done, so that no other
    // writer takes the temporary for a leftover; the data were flushed by Write already.
    void RenameOverTarget() {
        if (::renameat(dirFd_, name_.c_str(), dirFd_, targetName_.c_str()) != 0)
            Fail("cannot replace", errno);
        name_.clear();
        fd_.reset();
        // This makes the new name durable too. Some file systems cannot sync a folder, which
        // loses nothing that the rename has not already made visible.
        ::fsync(dirFd_);
    }

private:
    [[noreturn]] void Fail(const std::string& what, int err) { throw EAtomicFileError(target_, what, err); }

    fs::path target_;
    int dirFd_;
    std::string targetName_;
    UniqueFd fd_;
    std::string name_;  // the temporary's name in the folder while it has one
};

}  // namespace

EAtomicFileError::EAtomicFileError(const fs::path& path, const std::string& what, int error)
    : EAtomicFileError(path, what + (error != 0 ? ": " + ErrnoText(error) : std::string()), error, 0) {}

EAtomicFileError::EAtomicFileError(const fs::path& path, std::string reason, int error, int)
    : ECoreError(path.string() + ": " + reason), path_(path), reason_(std::move(reason)), error_(error) {}

fs::path FollowFinalLinks(const fs::path& path) {
    fs::path current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (links == kMaxLinks) throw EAtomicFileError(path, "too many symbolic links", ELOOP);
        std::error_code ec;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) throw EAtomicFileError(path, "cannot read the link " + current.string(), ec.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
}

bool IsReadOnlyFile(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ReadOnlyEntry(st, AT_FDCWD, path.c_str());
}

void ReplaceFileAtomically(const fs::path& path, std::string_view bytes, const TReplaceOptions& options) {
    if (path.empty() || !path.has_filename()) throw EAtomicFileError(path, "no file name", EINVAL);
    const fs::path target = FollowFinalLinks(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();

    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) throw EAtomicFileError(path, "cannot open its folder " + folder.string(), errno);

    struct stat old {};
    bool exists = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) throw EAtomicFileError(path, "cannot examine", errno);
    if (exists) {
        if (S_ISLNK(old.st_mode))
            throw EAtomicFileError(path, "turned into a link while it was being checked", 0);
        if (!S_ISREG(old.st_mode)) throw EAtomicFileError(path, "is not a regular file", 0);
        if (options.refuseReadOnly && ReadOnlyEntry(old, dir.get(), name.c_str()))
            throw EAtomicFileError(path, "is read-only", 0);
    }

    // A replacement is created private and then given the old file's bits; a new file is created
    // with the usual 0666, which the kernel narrows by the umask (never read from or set in the
    // process: other threads may be creating files at the same time).
    const mode_t createMode = exists ? 0600 : 0666;
    RemoveStaleTemporaries(dir.get());
    TempFile temp(path, dir.get(), name);
    bool linked = false;
    if (options.unnamedTemporary && temp.OpenUnnamed(createMode)) {
        if (exists) temp.TakeAttributesOf(old);
        temp.Write(bytes);
        linked = temp.LinkUnnamed();
    }
    if (!linked) {
        temp.OpenNamed(createMode);
        if (exists) temp.TakeAttributesOf(old);
        temp.Write(bytes);
    }
    temp.RenameOverTarget();
}

}  // namespace karuneo
