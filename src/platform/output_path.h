// Where the intermediate file may go: the checks made on an output path before anything is
// written, shared by the wizard's file page, the command line and the export run itself (which
// checks again just before it saves).
//
// A path is refused when it has no file name, when the file would lie straight in the system
// drive's root ("/"), when its folder does not exist, when it lies in the chosen data set's folder
// (or below it), or when it names an existing file that is not a regular file (a folder, a
// device, a FIFO, a socket), that is a Firebird database, or that is read-only. Symbolic links are
// followed: what counts is the file a write would replace.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/platform_error.h"

namespace karuneo::platform {

enum class TOutputPathProblem {
    None,
    NoFileName,
    SystemRoot,
    NoFolder,
    InDataFolder,
    NotRegularFile,
    Database,
    ReadOnly
};

struct TOutputPathCheck {
    TOutputPathProblem problem = TOutputPathProblem::None;
    // For the user: what is wrong, then "\r" and the path (and where its links lead). Empty
    // when the path may be used.
    std::string reason;
    // The file that a write would create or replace: the path made absolute, links followed.
    std::filesystem::path target;

    bool ok() const { return problem == TOutputPathProblem::None; }
};

// The first line of the system-root refusal, with the system drive ("/" here).
std::string SystemRootRefusalLine(std::string_view systemDrive);
// The whole warning of the wizard's file page for a file straight in the system drive's root.
std::string SystemRootWarningText(std::string_view systemDrive);

// Checks `output` (a relative path counts from the working folder) against the data set folder
// `dataFolder` (empty while no data set is chosen). Touches nothing; reads at most the first
// bytes of an existing file.
TOutputPathCheck CheckOutputPath(const std::filesystem::path& output,
                                 const std::filesystem::path& dataFolder);

// True when the file is a regular file that starts with the header page of a Firebird (or older
// InterBase) database: page type 1, a valid page size and an on-disk structure version.
bool IsFirebirdDatabaseFile(const std::filesystem::path& file);

// A refused output path, for code that reports failures as exceptions (the export run).
class EOutputPathRefused : public EPlatformError {
public:
    explicit EOutputPathRefused(TOutputPathCheck check);
    const TOutputPathCheck& Check() const { return check_; }

private:
    TOutputPathCheck check_;
};

}  // namespace karuneo::platform
