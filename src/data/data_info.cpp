/*
 * Reads and writes a data folder's information file and builds its data summary from the user
 * database. ReadIniFile picks its path by which of the database and the information file exist.
 * When only the database is there, on a local disk, it attaches a connection of its own, fills the
 * summary with FillDataInfoFromDatabase and writes the file with WriteIniFile. WriteIniFile
 * rebuilds whole sections and passes text values through StoredForms, which uses StorableIniValue
 * so each value fits a Shift_JIS INI line and records any replacement as a warning. The status
 * setters rewrite only the status keys, and MarkShareStatus reads the file first so an unchanged
 * share status is not written again.
 */
#include "data/data_info.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/cp932.h"
#include "core/date_format.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "data/app_context.h"
#include "data/data_module.h"
#include "data/messages.h"
#include "db/database.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStatusSection = "DATASTS";
constexpr const char* kInfoSection = "DATAINFO";

// Falls back to "qxacc.fdb" when the setting is empty; DataInfoFileName derives the INI name from
// this, so the two files always share a stem.
std::string userDatabaseFileName(const TAppInfoRec& app) {
    const std::string& name = app.Zaimu.DataFile;
    return name.empty() ? std::string("qxacc.fdb") : name;
}

fs::path infoFile(const TAppContext& app, const std::string& dataPath) {
    return fs::path(dataPath) / DataInfoFileName(app.AppInfo);
}

// Also true for an empty string, because find_first_not_of then returns npos; a path of only
// whitespace counts as no folder.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The error_code overload makes a permission error or an invalid path read as "not there" instead
// of throwing.
bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// A folder on a network file system plays the part of a mapped network drive.
bool onNetworkFileSystem(const fs::path& folder) {
    struct statfs st {};
    // When statfs fails, the folder is treated as local.
    if (::statfs(folder.c_str(), &st) != 0) return false;
    constexpr std::array<unsigned long, 5> kNetworkTypes = {
        0x6969UL,      // NFS
        0x517BUL,      // SMB
        0xFF534D42UL,  // CIFS
        0xFE534D42UL,  // SMB2
        0x65735546UL,  // FUSE (sshfs and friends)
    };
    // Keeps only the low 32 bits, so a sign-extended f_type still compares equal to the 32-bit
    // values listed above.
    auto type = static_cast<unsigned long>(st.f_type) & 0xFFFFFFFFUL;
    for (unsigned long t : kNetworkTypes)
        if (t == type) return true;
    return false;
}

// For example, 3, 1, 12 gives "3.1.12".
std::string versionText(int major, int minor1, int minor2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d.%d.%d", major, minor1, minor2);
    return buf;
}

// The whole string must be the number: "12" gives 12, while "12a" gives 0 because used is 2 and
// not 3. An empty or out-of-range text gives 0 through the caught exception.
int toInt(const std::string& s) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        return used == s.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// "%d.%d.%d"; a missing or non-numeric part reads as 0.
void parseVersion(const std::string& text, TDataInfomationRec& rec) {
    std::vector<std::string> parts;
    SplitByDelimiter(text, ".", parts);
    int* slots[] = {&rec.VerMajor, &rec.VerMinor1, &rec.VerMinor2};
    // Parts past the third are ignored and missing ones read as 0, so "3.1" gives 3, 1, 0.
    for (std::size_t i = 0; i < 3; ++i) *slots[i] = i < parts.size() ? toInt(parts[i]) : 0;
}

// The record as the file gives it, each missing key at its default.
TDataInfomationRec readInfoFile(const fs::path& file) {
    TDataInfomationRec rec;
    // Status defaults to normal (1), not 0, so a file without a STATUS key reads as a usable
    // folder.
    rec.Status = kDataStatusNormal;
    rec.ShareStatus = kShareStatusFree;
    try {
        // The constructor or any read may throw EIniFileError; the catch then discards every field
        // already read and returns fresh defaults.
        IniFile ini(file);
        rec.Status = static_cast<std::uint8_t>(ini.readInteger(kStatusSection, "STATUS", kDataStatusNormal));
        rec.OpCode = ini.readInteger(kStatusSection, "OPCODE", 0);
        rec.OpName = ini.readString(kStatusSection, "OPERATOR");
        rec.ShareStatus =
            static_cast<std::uint8_t>(ini.readInteger(kStatusSection, "SHARE_STATUS", kShareStatusFree));
        rec.ShareOpCode = ini.readInteger(kStatusSection, "SHARE_OPCODE", 0);
        rec.ShareOpName = ini.readString(kStatusSection, "SHARE_OPERATOR");
        rec.UpdateLock = ini.readInteger(kStatusSection, "UPDATE_LOCK", 0);

        rec.Shougou = ini.readString(kInfoSection, "SHOUGOU");
        rec.DataListName = ini.readString(kInfoSection, "DATALISTNAME");
        // Applies the same fallback as the header describes: an empty list name shows the company
        // name.
        if (rec.DataListName.empty()) rec.DataListName = rec.Shougou;
        rec.Code = ini.readString(kInfoSection, "CODE");
        rec.DataKbn = ini.readInteger(kInfoSection, "DATAKBN", 0);
        rec.CodeKbn = ini.readInteger(kInfoSection, "CODEKBN", 0);
        rec.Kana = ini.readString(kInfoSection, "KANA");
        rec.Nendo = ini.readInteger(kInfoSection, "NENDO", 0);
        rec.Kishu = ini.readString(kInfoSection, "KISHU");
        rec.Kimatu = ini.readString(kInfoSection, "KIMATU");
        rec.Tanto = ini.readInteger(kInfoSection, "TANTO", 0);
        rec.Siten = ini.readInteger(kInfoSection, "SITEN", 0);
        rec.SitenCnt = ini.readInteger(kInfoSection, "SITENCNT", 0);
        rec.Bumon = ini.readInteger(kInfoSection, "BUMON", 0);
        rec.BumonCnt = ini.readInteger(kInfoSection, "BUMONCNT", 0);
        rec.Siwake = ini.readInteger(kInfoSection, "SIWAKE", 0);
        rec.TotalSiwake = ini.readInteger(kInfoSection, "TOTALSIWAKE", 0);
        parseVersion(ini.readString(kInfoSection, "VERSION1"), rec);
        rec.VerText = ini.readString(kInfoSection, "VERSION2");
        rec.GassanKbn = static_cast<std::uint8_t>(ini.readInteger(kInfoSection, "GASSANKBN", 0));
        rec.UseMyNumber = ini.readInteger(kInfoSection, "USEMYNUMBER", 0);
    } catch (const EIniFileError&) {
        // A file that cannot be read is a folder of defaults, never an error.
        TDataInfomationRec defaults;
        defaults.Status = kDataStatusNormal;
        defaults.ShareStatus = kShareStatusFree;
        return defaults;
    }
    return rec;
}

// Length of the UTF-8 character that starts with byte `c` (the text is valid UTF-8).
std::size_t utf8Length(unsigned char c) {
    // Continuation bytes (0x80 to 0xBF) also return 2; the caller clamps the length to the bytes
    // that remain.
    if (c < 0x80) return 1;
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    return 2;
}

// For example, the bytes C3 A9 give ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = U+00E9.
char32_t codePoint(std::string_view ch) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
    switch (ch.size()) {
        case 1:
            return b(0);
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

bool shiftJisHolds(std::string_view ch) {
    try {
        // Only success matters: the converted bytes are discarded, and Strict makes an unmappable
        // character throw.
        Utf8ToCp932(ch, Unmappable::Strict);
        return true;
    } catch (const EEncodingError&) {
        return false;
    }
}

// Collects the values of one write that had to be stored in another form.
class StoredForms {
public:
    StoredForms(const fs::path& file, TRunWarnings* warnings) : file_(file), warnings_(warnings) {}

    std::string operator()(const char* section, const char* key, const std::string& value) {
        std::string replaced;
        // Without a warnings sink, replaced is never filled, so the branch below never
        // dereferences a null warnings_.
        std::string stored = StorableIniValue(value, warnings_ ? &replaced : nullptr);
        if (!replaced.empty()) {
            // Connecting and releasing write the same values: one warning for each.
            const std::string line = RepairUtf8(file_.string()) + " [" + section + "] " + key + ": " +
                                     replaced + "に置き換えて保存しました。";
            const std::vector<std::string> known = warnings_->Items();
            // Items() is a copy; a line is added only when that exact text is not already present.
            if (std::find(known.begin(), known.end(), line) == known.end()) warnings_->Add(line);
        }
        return stored;
    }

private:
    fs::path file_;
    TRunWarnings* warnings_;
};

// The operator keys are written only for a non-zero code.
void addOperator(std::vector<IniEntry>& entries, const char* codeKey, const char* nameKey, int code,
                 const std::string& name) {
    // With code 0, neither key is written, so a free folder's status section has no operator
    // lines.
    if (code == 0) return;
    entries.push_back({codeKey, std::to_string(code)});
    entries.push_back({nameKey, name});
}

// The stand-alone case of a database without its information file: read the summary on a
// connection of our own (the data module's current data set stays as it is) and write the file.
bool createInfoFromDatabase(const TAppContext& app, const std::string& serverName,
                            const std::string& dataPath, TDataInfomationRec& rec) {
    std::string file = (fs::path(dataPath) / userDatabaseFileName(app.AppInfo)).string();
    // Gives "host:path" when a server is named and the bare path otherwise; install mode is not
    // consulted here, because ReadIniFile has already thrown in client mode.
    std::string name = serverName.empty() ? file : serverName + ":" + file;
    db::ConnectParams params;
    params.user = app.Env.DbUser;
    params.password = app.Env.DbPassword;
    try {
        db::Database database = db::Database::attach(name, params);
        db::Transaction tr(database);
        // The database is detached before ok is checked. Any database error from attach, query or
        // detach lands in the catch below as false.
        bool ok = FillDataInfoFromDatabase(database, tr, rec);
        database.detach();
        if (!ok) return false;
    } catch (const db::EDatabaseError&) {
        return false;
    }
    // The summary fills only the data fields and UpdateLock, so the status and operator fields are
    // set here to a released, unfetched folder.
    rec.Status = kDataStatusNormal;
    rec.OpCode = 0;
    rec.OpName.clear();
    rec.ShareStatus = kShareStatusFree;  // a folder nobody has fetched from
    try {
        // An empty section writes both sections, with no warnings sink.
        WriteIniFile(app, dataPath, "", rec);
    } catch (const EIniFileError&) {
        // The summary is still good for this reading; the file is written at the next close.
    }
    return true;
}

void setStatusKeys(const TAppContext& app, const std::string& dataPath, const char* statusKey,
                   const char* codeKey, const char* nameKey, int status) {
    // Blank path or client mode: nothing is written.
    if (isBlank(dataPath) || app.Env.InstallMode != 0) return;
    IniFile ini(infoFile(app, dataPath));
    if (status == kDataStatusNormal) {
        // Status 1 writes the status and drops the code and name keys; any other status records
        // the signed-in operator, with the name made storable but no warning kept.
        ini.writeStrings(kStatusSection, {{statusKey, std::to_string(status)}}, {codeKey, nameKey});
    } else {
        const TSignedInOperator& op = app.Env.Operator;
        ini.writeStrings(kStatusSection, {{statusKey, std::to_string(status)},
                                          {codeKey, std::to_string(op.code)},
                                          {nameKey, StorableIniValue(op.name)}});
    }
}

}  // namespace

std::string DataLockStatusName(int status) {
    static const char* const kWords[] = {
        "－",       "－",         "使用中", "データロック中", "保存中", "復元中",
        "コピー中", "貼り付け中", "削除中", "新規作成中",     "破損",
    };
    // Codes 0 and 1 both show "－" and 3 shows "データロック中"; anything outside 0 to 10 would index past
    // the table, so it is caught here.
    if (status < 0 || status > 10) return "状態不明";
    return kWords[status];
}

std::string DataInfoFileName(const TAppInfoRec& app) {
    // "qxacc.fdb" becomes "qxacc.ini"; a name without an extension gets ".ini" appended.
    return fs::path(userDatabaseFileName(app)).replace_extension(".ini").string();
}

bool ReadIniFile(const TAppContext& app, const std::string& serverName, const std::string& dataPath,
                 TDataInfomationRec& rec) {
    // Clearing first makes every early return below report status 0.
    rec = TDataInfomationRec{};
    if (isBlank(dataPath)) return true;
    if (app.Env.InstallMode != 0)
        throw EDataInfoError(
            "Reading data folder information in client mode needs the data list, which this build does not "
            "provide yet.");

    fs::path database = fs::path(dataPath) / userDatabaseFileName(app.AppInfo);
    fs::path ini = infoFile(app, dataPath);
    bool haveDatabase = pathExists(database);
    bool haveIni = pathExists(ini);
    // With neither file present, the cleared record (status 0) is returned.
    if (!haveDatabase && !haveIni) return true;
    // On a network file system no connection is opened, and the missing file is read as it stands
    // below.
    if (haveDatabase && !haveIni && !onNetworkFileSystem(dataPath)) {
        TDataInfomationRec fromDatabase;
        // A database that cannot be read gives status 0 but still returns true; callers tell the
        // cases apart by rec.Status.
        if (!createInfoFromDatabase(app, serverName, dataPath, fromDatabase)) {
            rec = TDataInfomationRec{};  // status 0: the data cannot be read
            return true;
        }
        // If the write failed, the database summary is returned directly with readInfoFile's
        // list-name fallback; otherwise the file is read back so the record matches what is on
        // disk.
        if (!pathExists(ini)) {
            if (fromDatabase.DataListName.empty()) fromDatabase.DataListName = fromDatabase.Shougou;
            rec = fromDatabase;
            return true;
        }
    }
    rec = readInfoFile(ini);
    return true;
}

// For example, "A\r\nB" gives "A B" with replaced "改行を空白", and U+1F600 gives "&#128512;" with
// replaced naming U+1F600. Each occurrence is replaced in the output, but each code point is
// listed only once.
std::string StorableIniValue(const std::string& value, std::string* replaced) {
    const std::string text = RepairUtf8(value);
    std::string out;
    bool lineBreak = false;
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += ' ';
            lineBreak = true;
            // CR LF counts as one break and gives one blank; a lone CR or LF gives one blank each.
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        // The min keeps a sequence truncated at the end of the text from reading past it.
        const std::string_view ch(text.data() + i,
                                  std::min(utf8Length(static_cast<unsigned char>(c)), text.size() - i));
        i += ch.size();
        if (shiftJisHolds(ch)) {
            out += ch;
            continue;
        }
        const char32_t cp = codePoint(ch);
        out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
        if (std::find(characters.begin(), characters.end(), cp) == characters.end()) characters.push_back(cp);
    }
    if (replaced) {
        replaced->clear();
        if (lineBreak) *replaced = "改行を空白";
        for (char32_t cp : characters) {
            char code[16];
            // %04X pads to at least four hex digits, so U+00E9 is written as "U+00E9".
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            if (!replaced->empty()) *replaced += "、";
            *replaced +=
                std::string(code) + " を \"&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";\" ";
        }
    }
    return out;
}

void WriteIniFile(const TAppContext& app, const std::string& dataPath, const std::string& section,
                  const TDataInfomationRec& rec, TRunWarnings* warnings) {
    if (isBlank(dataPath)) return;
    std::string which = section;
    // Uppercasing lets "datasts" match. A name matching neither section builds nothing, and the
    // file is left untouched.
    for (char& c : which) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    IniFile ini(infoFile(app, dataPath));
    // Given the file's own path, so each warning names the file that was written.
    StoredForms text(ini.path(), warnings);
    // Each section is replaced whole, both in one rewrite of the file: a connection or a release
    // writes the file once, not once per key or section.
    std::vector<IniSection> sections;
    auto n = [](int v) { return std::to_string(v); };
    if (which.empty() || which == kStatusSection) {
        std::vector<IniEntry> e{{"STATUS", n(rec.Status)}};
        // text() runs as an argument before addOperator checks the code.
        addOperator(e, "OPCODE", "OPERATOR", rec.OpCode, text(kStatusSection, "OPERATOR", rec.OpName));
        e.push_back({"SHARE_STATUS", n(rec.ShareStatus)});
        addOperator(e, "SHARE_OPCODE", "SHARE_OPERATOR", rec.ShareOpCode,
                    text(kStatusSection, "SHARE_OPERATOR", rec.ShareOpName));
        e.push_back({"UPDATE_LOCK", n(rec.UpdateLock)});
        sections.push_back({kStatusSection, std::move(e)});
    }
    if (which.empty() || which == kInfoSection) {
        sections.push_back({kInfoSection,
                            {{"DATALISTNAME", text(kInfoSection, "DATALISTNAME", rec.DataListName)},
                             {"CODE", text(kInfoSection, "CODE", rec.Code)},
                             {"DATAKBN", n(rec.DataKbn)},
                             {"CODEKBN", n(rec.CodeKbn)},
                             {"SHOUGOU", text(kInfoSection, "SHOUGOU", rec.Shougou)},
                             {"KANA", text(kInfoSection, "KANA", rec.Kana)},
                             {"NENDO", n(rec.Nendo)},
                             {"KISHU", rec.Kishu},
                             {"KIMATU", rec.Kimatu},
                             {"TANTO", n(rec.Tanto)},
                             {"SITEN", n(rec.Siten)},
                             {"SITENCNT", n(rec.SitenCnt)},
                             {"BUMON", n(rec.Bumon)},
                             {"BUMONCNT", n(rec.BumonCnt)},
                             {"SIWAKE", n(rec.Siwake)},
                             {"TOTALSIWAKE", n(rec.TotalSiwake)},
                             {"VERSION1", versionText(rec.VerMajor, rec.VerMinor1, rec.VerMinor2)},
                             {"VERSION2", text(kInfoSection, "VERSION2", rec.VerText)},
                             {"GASSANKBN", n(rec.GassanKbn)},
                             {"USEMYNUMBER", n(rec.UseMyNumber)}}});
    }
    // The file is rewritten only when at least one section was built.
    if (!sections.empty()) ini.replaceSections(sections);
}

void SetStatus(const TAppContext& app, const std::string& dataPath, int status) {
    setStatusKeys(app, dataPath, "STATUS", "OPCODE", "OPERATOR", status);
}

void SetShareStatus(const TAppContext& app, const std::string& dataPath, int status) {
    setStatusKeys(app, dataPath, "SHARE_STATUS", "SHARE_OPCODE", "SHARE_OPERATOR", status);
}

bool MarkShareStatus(const TAppContext& app, const std::string& dataPath, int status) {
    if (isBlank(dataPath) || app.Env.InstallMode != 0) return false;
    TDataInfomationRec rec;
    // Reading may itself create the file from the database when only the database exists.
    ReadIniFile(app, app.Env.HostName, dataPath, rec);
    // For example, if the file already says 2 and status is 2, nothing is written and the result
    // is false.
    if (rec.ShareStatus == status) return false;
    SetShareStatus(app, dataPath, status);
    return true;
}

bool FillDataInfoFromDatabase(db::Database& database, db::Transaction& tr, TDataInfomationRec& rec) {
    // The scope starts tr when it is not active; commit or rollbackQuietly below ends it on both
    // paths.
    db::TransactionScope scope(tr);
    try {
        {
            auto q = db::Statement::Reused(
                database, tr,
                "SELECT ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,KISHU,KIMATU,"
                "SITEN,BUMON,DATALOCK FROM ACCDEF1 WHERE REC=1");
            q.open();
            // With no REC=1 row, these fields keep whatever rec already held.
            if (q.fetch()) {
                rec.DataListName = q["ENTTEXT"].asString();
                rec.DataKbn = q["DATATYPE"].asInt();
                rec.CodeKbn = q["CODETYPE"].asInt();
                rec.Code = q["SCODE1"].asString();
                rec.Kana = q["SKANA"].asString();
                rec.Shougou = q["SHOUGOU"].asString();
                rec.Tanto = q["TANTOU"].asInt();
                rec.Nendo = q["NENDO"].asInt();
                rec.Kishu = FormatDateTime("yyyy/mm/dd", q["KISHU"].asDate());
                rec.Kimatu = FormatDateTime("yyyy/mm/dd", q["KIMATU"].asDate());
                rec.Siten = q["SITEN"].asInt();
                rec.Bumon = q["BUMON"].asInt();
                rec.UpdateLock = q["DATALOCK"].asInt();
                q.close();
            }
        }
        {
            // Read only: creating the missing row with its default is the settings layer's work,
            // and this summary must not write into the client's data.
            auto q = db::Statement::Reused(
                database, tr, "SELECT ATEXT FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
            q.setString("AGROUP", "基本設定");
            q.setString("ACODE", "合算データ区分");
            q.open();
            // A missing row or a non-numeric ATEXT both give 0.
            rec.GassanKbn = q.fetch() ? static_cast<std::uint8_t>(toInt(q["ATEXT"].asString())) : 0;
            if (q.isOpen()) q.close();
        }
        {
            auto q = db::Statement::Reused(
                database, tr, "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION ORDER BY MAJOR,MINOR1,MINOR2");
            q.open();
            // The rows come in ascending order, so the last fetched row is the highest version; an
            // empty table gives 0.0.0 and VerText "0.0.0".
            rec.VerMajor = rec.VerMinor1 = rec.VerMinor2 = 0;
            while (q.fetch()) {
                rec.VerMajor = q["MAJOR"].asInt();
                rec.VerMinor1 = q["MINOR1"].asInt();
                rec.VerMinor2 = q["MINOR2"].asInt();
            }
            rec.VerText = versionText(rec.VerMajor, rec.VerMinor1, rec.VerMinor2);
        }
        {
            auto q = db::Statement::Reused(database, tr,
                                           "SELECT COUNT(SCODE) AS RECCNT FROM SISETUMST WHERE SCODE <> ''");
            q.open();
            rec.SitenCnt = q.fetch() ? q["RECCNT"].asInt() : 0;
            if (q.isOpen()) q.close();
        }
        {
            auto q = db::Statement::Reused(database, tr,
                                           "SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST WHERE BCODE <> ''");
            q.open();
            rec.BumonCnt = q.fetch() ? q["RECCNT"].asInt() : 0;
            if (q.isOpen()) q.close();
        }
        scope.commit();
        return true;
    } catch (const db::EDatabaseError&) {
        scope.rollbackQuietly();
        return false;
    }
}

bool GetDataInfoRec(TDM& dm, TDataInfomationRec& rec) {
    // Runs on the data module's user-database connection and its transaction, so the summary
    // reflects the data set currently open there.
    return FillDataInfoFromDatabase(dm.IBDatabaseDAT, dm.IBTransactionDAT, rec);
}

}  // namespace karuneo::data
