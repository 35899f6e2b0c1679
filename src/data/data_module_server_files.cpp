// The data module's file operations: on this computer in stand-alone mode, on the database
// server's machine in client mode.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/data_module.h"
#include "data/error_report.h"
#include "data/server_files.h"
#include "data/system_def.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

// The system database does not yet hold the procedures that act on the server's file system,
// so client mode cannot touch server files yet. Said plainly rather than pretended.
constexpr const char* kServerProceduresMissing =
    "クライアントモードのサーバーファイル操作 (FILEOPERATION / DIRECTORYTEST) はまだ利用できません。";

// An empty string also counts as blank, because no character outside the white-space set is found.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// Every request that passes the checks ends in an error dialog and false, so client-mode callers
// always get false. An unknown operation or a blank path gives false with no message.
bool TDM::ServerFileOperation(const std::string& operation, const std::string& path1,
                              const std::string& path2) {
    std::string op = operation;
    // The name is upper-cased first, so callers' "DExist" or "FCopy" match the table entries
    // "DEXIST" and "FCOPY".
    std::transform(op.begin(), op.end(), op.begin(), [](unsigned char c) { return std::toupper(c); });
    static const char* kOps[] = {"FEXIST", "FCOPY", "FDEL", "DEXIST", "MKDIR", "RMDIR"};
    if (std::none_of(std::begin(kOps), std::end(kOps), [&](const char* k) { return op == k; })) return false;
    if (blank(path1)) return false;
    // Only a copy needs a target, so path2 is ignored for the other five operations.
    if (op == "FCOPY" && blank(path2)) return false;
    ShowErrorDetail(*this, "サーバーへのファイル操作(" + op + ")に失敗しました。", kServerProceduresMissing,
                    DialogType::Error);
    return false;
}

// Any nonzero install mode goes to the server path.
bool TDM::ServerDirExists(const std::string& folder, int installMode) {
    if (installMode != 0) return ServerFileOperation("DExist", folder);
    std::error_code ec;
    // The error_code overload makes an unreadable or missing path give false instead of throwing.
    return !blank(folder) && fs::is_directory(folder, ec);
}

bool TDM::ServerMakeDir(const std::string& folder, int installMode) {
    if (installMode != 0) return ServerFileOperation("MkDir", folder);
    if (blank(folder)) return false;
    std::error_code ec;
    // A folder that already exists is a success without any call to create it.
    if (fs::is_directory(folder, ec)) return true;
    // The root is refused even in spelled-out forms: "/a/.." normalizes to "/" and returns false.
    if (fs::path(folder).lexically_normal() == fs::path("/")) return false;
    fs::create_directories(folder, ec);
    // The folder is checked again after creation, so a non-directory at that name still gives
    // false.
    return !ec && fs::is_directory(folder, ec);
}

bool TDM::ServerRemoveDir(const std::string& folder, bool undo, int installMode) {
    if (installMode != 0) return ServerFileOperation("RmDir", folder);
    // The protected-folder check runs before any removal, so a refused folder is reported and left
    // untouched.
    if (IsProtectedFolder(folder, Env().SystemDir)) {
        ShowErrorDetail(*this, "ルート・システムディレクトリは、削除できません。<" + folder + "> ", "",
                        DialogType::Error);
        return false;
    }
    return LocalRemove(folder, undo);
}

bool TDM::ServerFileExists(const std::string& file, int installMode) {
    if (installMode != 0) return ServerFileOperation("FExist", file);
    std::error_code ec;
    return !blank(file) && fs::is_regular_file(file, ec);
}

bool TDM::ServerDeleteFile(const std::string& file, bool undo, int installMode) {
    if (installMode != 0) return ServerFileOperation("FDel", file);
    if (blank(file)) return false;
    return LocalRemove(file, undo);
}

bool TDM::ServerCopyFile(const std::string& source, const std::string& target, int installMode) {
    if (installMode != 0) return ServerFileOperation("FCopy", source, target);
    if (blank(source) || blank(target)) return false;
    return LocalCopy(source, target);
}

bool TDM::ServerMoveFile(const std::string& source, const std::string& target, int installMode) {
    if (installMode != 0) {
        // The source is deleted only after the copy succeeds, so a failed copy never loses the
        // file.
        if (!ServerFileOperation("FCopy", source, target)) return false;
        return ServerFileOperation("FDel", source);
    }
    if (blank(source) || blank(target)) return false;
    return LocalMove(source, target);
}

}  // namespace karuneo::data
