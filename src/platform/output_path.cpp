#include "platform/output_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <system_error>
#include <utility>

#include "core/atomic_file.h"
#include "core/unique_fd.h"

namespace karuneo::platform {

namespace fs = std::filesystem;

namespace {

const char* ProblemText(TOutputPathProblem problem) {
    switch (problem) {
        case TOutputPathProblem::NoFileName:
            return "中間ﾌｧｲﾙが指定されていません。";
        case TOutputPathProblem::NoFolder:
            return "中間ファイルの保存先フォルダがありません。";
        case TOutputPathProblem::InDataFolder:
            return "会計データのフォルダ内には中間ファイルを保存できません。";
        case TOutputPathProblem::NotRegularFile:
            return "フォルダ、デバイス、パイプなど、通常のファイル以外は中間ファイルに指定できません。";
        case TOutputPathProblem::Database:
            return "データベースファイルは中間ファイルに指定できません。";
        case TOutputPathProblem::ReadOnly:
            return "読み取り専用のファイルは上書きできません。";
        case TOutputPathProblem::SystemRoot:
        case TOutputPathProblem::None:
            break;
    }
    return "";
}

TOutputPathCheck Refuse(TOutputPathProblem problem, const fs::path& given, const fs::path& target) {
    TOutputPathCheck check;
    check.problem = problem;
    check.target = target;
    check.reason =
        problem == TOutputPathProblem::SystemRoot ? SystemRootRefusalLine("/") : ProblemText(problem);
    if (!given.empty()) {
        check.reason += "\rファイル: " + given.string();
        if (!target.empty() && target != given) check.reason += " → " + target.string();
    }
    return check;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `folder` (canonical) is `ancestor` or lies below it. Compared by identity, so that a
// second name of the same folder (a bind mount, a link in the path given) is no way around it.
bool IsWithin(const fs::path& folder, const struct stat& ancestor) {
    for (fs::path p = folder;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && SameFile(st, ancestor)) return true;
        if (p == p.root_path() || p.empty()) return false;
    }
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string SystemRootRefusalLine(std::string_view systemDrive) {
    return "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(" + std::string(systemDrive) + ")直下にﾌｧｲﾙは指定できません。";
}

std::string SystemRootWarningText(std::string_view systemDrive) {
    return SystemRootRefusalLine(systemDrive) + "\r" +
           "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。" + "\r";
}

bool IsFirebirdDatabaseFile(const fs::path& file) {
    // Non-blocking, so that a FIFO put in place after a check cannot hang the caller.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return false;
    struct stat st {};
    std::array<unsigned char, 20> header{};
    const bool read =
        ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::pread(fd.get(), header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
    if (!read) return false;
    // The header page: page type (1) at 0, page size at 16, on-disk structure version at 18 with
    // 0x8000 marking the Firebird versions (ODS 10 and later); plain 8 to 10 are older ones.
    constexpr unsigned char kHeaderPageType = 1;
    if (header[0] != kHeaderPageType) return false;
    const std::uint16_t pageSize = Le16(&header[16]);
    if (pageSize < 1024 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0) return false;
    const std::uint16_t ods = Le16(&header[18]);
    const int major = ods & 0x7FFF;
    return (ods & 0x8000) != 0 ? (major >= 10 && major <= 20) : (major >= 8 && major <= 10);
}

TOutputPathCheck CheckOutputPath(const fs::path& output, const fs::path& dataFolder) {
    using P = TOutputPathProblem;
    if (output.empty()) return Refuse(P::NoFileName, output, {});
    std::error_code ec;
    const fs::path given = fs::absolute(output, ec).lexically_normal();
    if (ec || !given.has_filename() || given.filename() == "." || given.filename() == "..")
        return Refuse(P::NoFileName, output, {});
    // The file page refuses a path whose folder is the system drive's root; so does a link that
    // would put the file there.
    if (given.parent_path() == given.root_path()) return Refuse(P::SystemRoot, given, {});

    fs::path target;
    try {
        target = FollowFinalLinks(given);
    } catch (const EAtomicFileError&) {
        return Refuse(P::NotRegularFile, given, {});
    }
    const fs::path folder = fs::canonical(target.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec)) return Refuse(P::NoFolder, given, target);
    target = folder / target.filename();
    if (folder == folder.root_path()) return Refuse(P::SystemRoot, given, target);

    struct stat data {};
    if (!dataFolder.empty() && ::stat(fs::absolute(dataFolder, ec).c_str(), &data) == 0 &&
        S_ISDIR(data.st_mode) && IsWithin(folder, data)) {
        return Refuse(P::InDataFolder, given, target);
    }

    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        // Nothing there yet (or nothing we may look at, which the write will report).
        TOutputPathCheck check;
        check.target = target;
        return check;
    }
    if (!S_ISREG(st.st_mode)) return Refuse(P::NotRegularFile, given, target);
    if (IsFirebirdDatabaseFile(target)) return Refuse(P::Database, given, target);
    if (IsReadOnlyFile(target)) return Refuse(P::ReadOnly, given, target);
    TOutputPathCheck check;
    check.target = target;
    return check;
}

EOutputPathRefused::EOutputPathRefused(TOutputPathCheck check)
    : EPlatformError(check.reason), check_(std::move(check)) {}

}  // namespace karuneo::platform
