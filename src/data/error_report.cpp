#include "data/error_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "core/cp932.h"
#include "core/text.h"
#include "core/unique_fd.h"
#include "data/data_module.h"
#include "data/fb_error_text.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRestartNotice =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]"
    "後、何回かメッセージが表示される場合があります）"
    "\rアプリケーションが終了しましたら再起動して下さい。\r";
constexpr const char* kStandAloneNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
constexpr const char* kNetworkLostIntro =
    "何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断されました。";
constexpr const char* kFbErrorFileName = "FB_ERROR";
constexpr int kMaxMessageLines = 51;
constexpr int kCloseAttempts = 5;

// The session's own system and user databases.
class DataModuleRepair final : public TConnectionRepair {
public:
    explicit DataModuleRepair(TDM& dm) : dm_(dm) {}
    bool DefConnected() override { return dm_.IBDatabaseDEF.connected(); }
    void ForceCloseDef() override { dm_.IBDatabaseDEF.forceClose(); }
    bool ReconnectDef() override { return dm_.fnAccDefConnected(std::string(), true); }
    bool DatConnected() override { return dm_.IBDatabaseDAT.connected(); }
    void ForceCloseDat() override {
        dm_.Caches.Clear();
        dm_.IBDatabaseDAT.forceClose();
    }
    bool DatWasOpened() override { return !dm_.DatFolder().empty(); }
    // The folder that was actually open: usually the current data path, but a restore opens
    // the database of another folder, and that is the one to bring back.
    bool ReconnectDat() override {
        const std::string folder = dm_.DatFolder().empty() ? dm_.Env().DataPath : dm_.DatFolder();
        return dm_.fnAccDatConnected(std::string(), folder, false);
    }

private:
    TDM& dm_;
};

// The machine's local time, as a person reading the log expects it.
std::string nowText() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
}

// The database the error concerns: the one that failed to open, or the one a statement ran on;
// the open user database only when the error does not say.
std::string failedDatabaseName(const TDM& dm, const db::EDatabaseError& e) {
    return e.databaseName().empty() ? dm.IBDatabaseDAT.name() : e.databaseName();
}

std::string standAloneNote(const TDM& dm) { return dm.Env().InstallMode == 0 ? kStandAloneNote : ""; }

// The bytes of log lines: CP932, every line ended by CR LF. A line that holds line breaks of its
// own (the client library's messages have several lines) becomes several lines, so that no bare
// CR or LF is left inside a record. A character that CP932 cannot hold becomes "?" and a byte
// that is not UTF-8 (a file name) U+FFFD, then "?", rather than costing the whole log entry.
std::string logBytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        const std::string text = Utf8ToCp932(RepairUtf8(line), Unmappable::Replace);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                out += "\r\n";
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                out += text[i];
            }
        }
        out += "\r\n";
    }
    return out;
}

// Writes log lines; the folder is created when missing.
void writeLines(const fs::path& file, const std::vector<std::string>& lines, bool append) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) throw EDataError("ログファイルを開けません: " + RepairUtf8(file.string()));
    out << logBytes(lines);
    out.flush();
    if (!out) throw EDataError("ログファイルに書き込めません: " + RepairUtf8(file.string()));
}

// Whether a folder shared with other users may receive our files: a real folder (not a link)
// owned by this user or by root, that not everybody may write into. In a folder that others can
// write, they could plant a file or a link under the fixed name.
bool isSafeFolder(const fs::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return false;
    return (st.st_mode & S_IWOTH) == 0;
}

// Opens a file of a report for writing without following a link at its place and without
// blocking on a pipe planted there; only a regular file is accepted.
bool openReportFile(const fs::path& file, bool append, UniqueFd& handle) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : 0);
    handle.reset(::open(file.c_str(), flags, 0666));
    if (!handle) return false;
    struct stat st {};
    return ::fstat(handle.get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the report into the install folder: the ".TXT" rewritten, the ".LOG" appended. False,
// with nothing written, when the folder or either file is not safe to write.
bool writeReportInFolder(const fs::path& folder, const std::string& txtName, const std::string& logName,
                         const std::string& bytes) {
    if (folder.empty() || !isSafeFolder(folder)) return false;
    // Whatever else is at either name is left alone, and no file is made beside it. Nobody else
    // may change the folder, so what is seen here is what the opens below find.
    for (const std::string& name : {txtName, logName}) {
        struct stat st {};
        if (::lstat((folder / name).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    }
    UniqueFd txt, log;
    if (!openReportFile(folder / txtName, false, txt) || !openReportFile(folder / logName, true, log))
        return false;
    // Truncated only now that both files are known to be ours to write.
    if (::ftruncate(txt.get(), 0) != 0) return false;
    return writeAll(txt.get(), bytes) && writeAll(log.get(), bytes);
}

fs::path logFolder(const TDM& dm) {
    const std::string& dir = dm.Env().LogDir;
    if (dir.empty()) throw EDataError("ログフォルダーが設定されていません。");
    return fs::path(dir);
}

void showNetworkLost(TDM& dm) {
    dm.Messages().show(DialogType::Error,
                       std::string(kNetworkLostIntro) + kRestartNotice + standAloneNote(dm), Buttons::Ok);
}

// Closes both databases and opens them again; any failure ends in the fatal state.
void repairLostConnection(TDM& dm) {
    DataModuleRepair own(dm);
    TConnectionRepair& r = dm.Reports.Repair ? *dm.Reports.Repair : own;

    for (int i = 0; i < kCloseAttempts && r.DefConnected(); ++i) r.ForceCloseDef();
    const bool defFailed = r.DefConnected() || !r.ReconnectDef();
    if (defFailed) {
        dm.Reports.Fatal = true;
        showNetworkLost(dm);
        RequestTermination(dm);
    }

    // The user database is closed even when the system database could not be reopened, so that
    // nothing keeps working on a dead attachment.
    for (int i = 0; i < kCloseAttempts && r.DatConnected(); ++i) r.ForceCloseDat();
    bool datFailed = false;
    if (r.DatWasOpened()) datFailed = r.DatConnected() || !r.ReconnectDat();

    if (defFailed || datFailed) {
        dm.Reports.Fatal = true;
        showNetworkLost(dm);
        RequestTermination(dm);
    }
}

// The lines of a text as a string list takes them: CR LF, a lone CR and a lone LF each end a
// line, and a break at the very end adds no empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(cur));
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(std::move(cur));
    return lines;
}

}  // namespace

void ShowFbError(TDM& dm, const db::EDatabaseError& e, const std::string& tag, const std::string& message,
                 bool report) {
    if (dm.Reports.Fatal) return;

    const TSystemDef& def = dm.Env();
    const long code = e.gdsCode();
    const std::string explanation = GetFbErrorText(code, e.sqlCode());

    // The password never enters the log: DBName is host and database name only.
    std::vector<std::string> lines(2);
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d", def.Operator.code);
        lines[0] = nowText() + "," + def.MachineName + "," + buf + ",Serial=" + def.SerialNumber +
                   ",AppVer=" + def.ProgramVersion + ",DBName=" + def.HostName + ":" +
                   failedDatabaseName(dm, e) + ",DataVer=" + dm.Reports.DataVersion;
        std::snprintf(buf, sizeof buf, " [%ld] (%d) ", code, e.sqlCode());
        lines[1] = "Error=" + tag + buf + explanation + "," + e.what();
    }
    const fs::path folder = logFolder(dm);
    writeLines(folder / (std::string(kErrFbAccessName) + ".log"), lines, true);
    writeLines(folder / (std::string(kErrFbAccessName) + ".txt"), lines, false);

    std::string text = message;
    if (code == kFbInternalConsistency) {
        dm.Reports.Fatal = true;
        text = explanation + kRestartNotice;
    }

    if (!text.empty()) {
        if (dm.Reports.Fatal) {
            dm.Messages().show(DialogType::Error, text + standAloneNote(dm), Buttons::Ok);
        } else if (!e.IsConnectionLost()) {
            ShowErrorDetail(dm, text,
                            "IBXエラーコード:" + std::to_string(code) + "\r" + e.what() + "\r" + explanation,
                            DialogType::Error);
        }
    }

    if (dm.Reports.Fatal) {
        RequestTermination(dm);
        return;
    }

    if (e.IsConnectionLost() && report) repairLostConnection(dm);
}

void ShowErrorDetail(TDM& dm, const std::string& message, const std::string& details, DialogType type) {
    if (dm.Reports.Fatal) return;
    if (message.empty() && details.empty()) return;
    std::string text = message;
    if (!details.empty()) text += "\r\r[詳細情報]\r" + details;
    dm.Messages().show(type, text, Buttons::Ok);
}

void ShowDbErrorReport(TDM& dm, const db::EDatabaseError& e, const std::string& title,
                       const std::vector<std::string>* texts) {
    if (dm.Reports.Fatal) return;

    const TSystemDef& def = dm.Env();
    char buf[64];
    std::snprintf(buf, sizeof buf, "ErrCode<%ld>  SQLCODE<%d>", e.gdsCode(), e.sqlCode());
    std::string text = title + "\r\n" + buf + "\r\n";
    if (texts) {
        for (const std::string& t : *texts) text += t + "\r\n";
    } else {
        text += std::string(e.what()) + "\r" + "\r\n";
    }
    text += GetFbErrorText(e.gdsCode(), e.sqlCode()) + "\r\n";
    dm.Messages().show(DialogType::Error, text, Buttons::Ok);

    std::vector<std::string> lines = splitLines(text);
    lines.push_back("PG_VERSION[" + def.ProgramVersion + "]");
    lines.push_back("DB_VERSION[" + dm.Reports.DataVersion + "]");
    lines.push_back("Serial[" + def.SerialNumber + "]");
    lines.push_back("Server[" + def.HostName + "]");
    lines.push_back("DatabaseName[" + failedDatabaseName(dm, e) + "]");
    lines.push_back(nowText());
    lines.push_back(def.MachineName);
    lines.push_back(std::to_string(def.Operator.code));

    // The install folder is the place of these files, but here it is the folder above the
    // program's: read-only for the user when installed system-wide, and "/tmp" itself for a
    // program built in a folder of /tmp. The report goes there only when that folder and both
    // files are safe to write, else to the log folder.
    const std::string txtName = std::string(kFbErrorFileName) + ".TXT";
    const std::string logName = std::string(kFbErrorFileName) + ".LOG";
    if (writeReportInFolder(def.InstallDir, txtName, logName, logBytes(lines))) return;
    const fs::path folder = logFolder(dm);
    writeLines(folder / txtName, lines, false);
    writeLines(folder / logName, lines, true);
}

void ShowMessageLines(TDM& dm, const std::string& text, DialogType type) {
    std::vector<std::string> parts;
    SplitByDelimiter(text, ",", parts);
    // A text of more parts than a box takes keeps the rest, commas and all, on its last line.
    if (parts.size() > static_cast<std::size_t>(kMaxMessageLines)) {
        std::string rest = parts[kMaxMessageLines - 1];
        for (std::size_t i = kMaxMessageLines; i < parts.size(); ++i) rest += "," + parts[i];
        parts.resize(kMaxMessageLines);
        parts.back() = std::move(rest);
    }
    std::string shown;
    for (const std::string& p : parts) shown += p + "\r";
    dm.Messages().show(type, shown, Buttons::Ok);
}

void ReportFailure(TDM& dm, const std::exception& e, const std::string& tag, const std::string& message) {
    if (const auto* dbe = dynamic_cast<const db::EDatabaseError*>(&e)) {
        ShowFbError(dm, *dbe, tag, message);
        return;
    }
    ShowErrorDetail(dm, message, e.what(), DialogType::Error);
}

void RequestTermination(TDM& dm) {
    dm.Reports.TerminationRequested = true;
    if (dm.Reports.OnTermination) dm.Reports.OnTermination();
}

}  // namespace karuneo::data
