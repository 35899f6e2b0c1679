// Replacing a whole file so that any reader, crash or kill sees either the old file or the
// complete new one: never a mixture, an empty file, or a temporary file left behind.
//
// The new bytes go to an unnamed file in the target's folder (O_TMPFILE), which is written,
// flushed to disk, given a short name (".krn-" and six random characters) and renamed over the
// target; the folder is then synced so the rename itself survives a power loss. A process killed
// while writing leaves nothing: an unnamed file vanishes with its last descriptor. On file
// systems without unnamed files a short named temporary (".krt-" and six characters) is written
// instead. Every writer locks its temporary until the rename, and every write first removes the
// temporaries in its folder that a killed writer left (the ".krn-" name of the moment between
// link and rename, or a ".krt-" file that is also ten minutes old): a kill never leaves one for
// longer than until the next write there.
//
// What is replaced:
// - A symbolic link at the path is followed: the file it names is replaced, the link stays.
// - An existing file keeps its permission bits (and, where this process may set them, its owner
//   and group); a new file gets mode 0666 less the process umask, applied by the kernel.
// - Anything that is not a regular file (a folder, a device, a FIFO, a socket) is refused.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/core_error.h"

namespace karuneo {

// A replacement that failed; nothing at the path was changed. The message names the path.
class EAtomicFileError : public ECoreError {
public:
    EAtomicFileError(const std::filesystem::path& path, const std::string& what, int error);
    const std::filesystem::path& path() const { return path_; }
    // What failed, without the path ("cannot write: No space left on device").
    const std::string& reason() const { return reason_; }
    // The errno of the failed call; 0 for refusals that are not a system error.
    int error() const { return error_; }

private:
    EAtomicFileError(const std::filesystem::path& path, std::string reason, int error, int);
    std::filesystem::path path_;
    std::string reason_;
    int error_;
};

struct TReplaceOptions {
    // Refuse to replace an existing file that is read-only: one without any write permission
    // bit, or one that this process may not write. Renaming over it would work (the folder is
    // writable), but would undo the protection its owner gave it.
    bool refuseReadOnly = false;
    // Off: always write through a named temporary, as on a file system without unnamed files
    // (also how tests reach that path on a file system that has them).
    bool unnamedTemporary = true;
};

// The path a write to `path` reaches: symbolic links in the last component are followed (a
// relative link counts from the link's folder) until a name that is not a link or does not
// exist. The folders on the way are left for the kernel to resolve. Throws EAtomicFileError with
// ELOOP after 40 links.
std::filesystem::path FollowFinalLinks(const std::filesystem::path& path);

// True when the existing file at `path` may not be written by this process or has no write
// permission bit at all (which even binds root by intent). False for a missing file.
bool IsReadOnlyFile(const std::filesystem::path& path);

// Replaces the file at `path` (created when missing; its folder must exist) with `bytes`.
// Throws EAtomicFileError on any failure, leaving the old file as it was.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           const TReplaceOptions& options = {});

}  // namespace karuneo
