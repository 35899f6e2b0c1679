/*
 * Implements the admin commands that set up a system database, generate a user database of books,
 * and enter a data set in the system database's data list. InitSystem creates the system database,
 * writes the product name and version under the key InstalledProductKey builds, and records the
 * system folder as SYSDIR in the local settings file. CreateData parses the books kind, generates
 * and writes the user database, and, when a system folder is given, calls RegisterDataSet,
 * removing the written files if that throws. RegisterDataSet reads the set's basic settings and
 * highest version from the user database and copies them into one DATALIST slot.
 */
#include "admin/admin_commands.h"

#include <ostream>
#include <stdexcept>

#include "admin/admin_error.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/system_database.h"
#include "admin/user_database.h"
#include "core/ini_file.h"
#include "core/login_defaults.h"
#include "data/environment.h"
#include "data/system_def.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/registry.h"

namespace karuneo::admin {

namespace fs = std::filesystem;

// Application key, a backslash, then the Zaimu key with "08" appended: keys "A" and "B" give
// "A\B08".
std::string InstalledProductKey(const TAppInfoRec& appInfo) {
    return appInfo.Application.RegKey + "\\" + appInfo.Zaimu.RegKey + "08";
}

void InitSystem(const InitSystemOptions& options, const TAppInfoRec& appInfo, std::ostream& log) {
    SystemDatabaseOptions sys;
    sys.folder = options.folder;
    sys.fileName = appInfo.Zaimu.DataDefFile.empty() ? "qxaccdef.fdb" : appInfo.Zaimu.DataDefFile;
    // The default slot root is the sibling "data" folder of the absolute system folder: /x/sys
    // gives /x/data.
    sys.slotRoot = options.dataRoot.value_or(fs::absolute(options.folder).parent_path() / "data");
    // An explicit slot count wins; otherwise DataListCnt when it is positive, else 120.
    sys.dataListCount =
        options.slots.value_or(appInfo.Zaimu.DataListCnt > 0 ? appInfo.Zaimu.DataListCnt : 120);
    sys.login = WithDefaultLogin<db::ConnectParams>();

    log << "creating system database " << (sys.folder / sys.fileName).string() << "\n";
    auto result = CreateSystemDatabase(sys);
    log << "data list: " << result.slotCount << " slots below " << sys.slotRoot.string() << "\n";

    platform::Registry registry(options.registry.value_or(platform::Registry::DefaultFile()));
    // The registry file's folder is created first so the file has somewhere to be written on a
    // machine that has none yet.
    fs::create_directories(registry.file().parent_path());
    const std::string key = InstalledProductKey(appInfo);
    registry.writeValue(key, "Product", appInfo.Zaimu.AppTitle);
    registry.writeValue(key, "Version", kInstalledProductVersion);
    log << "registry " << registry.file().string() << ": " << key << " Product=" << appInfo.Zaimu.AppTitle
        << " Version=" << kInstalledProductVersion << "\n";

    // The local settings the suite's installer leaves behind, pointing at this system folder.
    data::TSystemDef def;
    data::InitEnvironment(def, appInfo);
    // SYSDIR holds the absolute, lexically normalised folder: a relative "sys" run from /w is
    // stored as /w/sys.
    IniFile(def.IniFile)
        .writeString("LOCAL", "SYSDIR", fs::absolute(options.folder).lexically_normal().string());
    log << "local settings " << def.IniFile
        << ": SYSDIR=" << fs::absolute(options.folder).lexically_normal().string() << "\n";
}

int RegisterDataSet(const fs::path& systemDatabase, const fs::path& dataFolder, const std::string& dataFile) {
    // The folder is made absolute and normalised because it is the PASNAME compared below; a
    // differently spelled path to the same folder would not match its earlier slot and would take
    // a new one.
    const std::string folder = fs::absolute(dataFolder).lexically_normal().string();

    auto user =
        db::Database::attach((fs::path(folder) / dataFile).string(), WithDefaultLogin<db::ConnectParams>());
    // This transaction stays open until the end: the update below reads the values of the info
    // row.
    db::Transaction utr(user);
    utr.start();
    db::Statement info(
        user, utr,
        "SELECT ENTTEXT, SHOUGOU, DATATYPE, CODETYPE, NENDO, KISHU, KIMATU, SCODE1 FROM ACCDEF1 WHERE REC=1");
    info.open();
    // Without the REC=1 settings row nothing is written to the system database.
    if (!info.fetch()) throw EAdminError(folder + ": the basic settings row is missing");
    db::Statement ver(
        user, utr,
        "SELECT MAJOR, MINOR1, MINOR2 FROM ACCVERSION ORDER BY MAJOR DESC, MINOR1 DESC, MINOR2 DESC");
    ver.open();
    int major = 0, minor1 = 0, minor2 = 0;
    // Descending order makes the first row the highest version; with no ACCVERSION row the set is
    // recorded as 0.0.0.
    if (ver.fetch()) {
        major = ver["MAJOR"].asInt();
        minor1 = ver["MINOR1"].asInt();
        minor2 = ver["MINOR2"].asInt();
    }

    auto sys = db::Database::attach(systemDatabase.string(), WithDefaultLogin<db::ConnectParams>());
    db::Transaction tr(sys);
    tr.start();
    int rec = 0;
    {
        db::Statement same(sys, tr, "SELECT REC FROM DATALIST WHERE PASNAME = :PASNAME AND GROUPID = 10000");
        same.setString("PASNAME", folder);
        same.open();
        if (same.fetch()) rec = same["REC"].asInt();
    }
    if (rec == 0) {
        // Otherwise the lowest-numbered slot whose ENTTEXT is empty.
        db::Statement free(
            sys, tr, "SELECT FIRST 1 REC FROM DATALIST WHERE ENTTEXT = '' AND GROUPID = 10000 ORDER BY REC");
        free.open();
        if (!free.fetch()) throw EAdminError(systemDatabase.string() + ": the data list has no empty slot");
        rec = free["REC"].asInt();
    }
    db::Statement upd(
        sys, tr,
        "UPDATE DATALIST SET PASNAME = :PASNAME, ENTTEXT = :ENTTEXT, SHOUGOU = :SHOUGOU, "
        "NETDRIVE = 0, DATATYPE = :DATATYPE, CODETYPE = :CODETYPE, NENDO = :NENDO, KISHU = :KISHU, "
        "KIMATU = :KIMATU, DATACODE = :DATACODE, VER_MAJOR = :MAJOR, VER_MINOR1 = :MINOR1, "
        "VER_MINOR2 = :MINOR2, VER_TEXT = :VERTEXT WHERE REC = :REC");
    upd.setString("PASNAME", folder);
    upd.setString("ENTTEXT", info["ENTTEXT"].asString());
    upd.setString("SHOUGOU", info["SHOUGOU"].asString());
    upd.setInt("DATATYPE", info["DATATYPE"].asInt());
    upd.setInt("CODETYPE", info["CODETYPE"].asInt());
    upd.setInt("NENDO", info["NENDO"].asInt());
    upd.setDate("KISHU", info["KISHU"].asDate());
    upd.setDate("KIMATU", info["KIMATU"].asDate());
    // The set's SCODE1 is stored as the slot's DATACODE.
    upd.setString("DATACODE", info["SCODE1"].asString());
    upd.setInt("MAJOR", major);
    upd.setInt("MINOR1", minor1);
    upd.setInt("MINOR2", minor2);
    // VER_TEXT joins the three parts, e.g. 8, 1, 0 gives "8.1.0".
    upd.setString("VERTEXT",
                  std::to_string(major) + "." + std::to_string(minor1) + "." + std::to_string(minor2));
    upd.setInt("REC", rec);
    upd.execute();
    // The system database is committed before the user database's read transaction.
    tr.commit();
    utr.commit();
    return rec;
}

void CreateData(const CreateDataOptions& options, const TAppInfoRec& appInfo, std::ostream& log) {
    auto kind = ParseBooksKind(options.kind);
    // An unknown kind fails before any file is written.
    if (!kind) throw EAdminError("unknown kind " + options.kind);
    GenerateOptions g;
    g.kind = *kind;
    g.year = options.year;
    g.seed = options.seed;
    g.journalCount = options.journals;
    g.empty = options.empty;
    g.assetCount = options.assets;
    g.propertyCount = options.properties;
    g.edgeCases = options.edgeCases;
    log << "generating " << BooksKindName(*kind) << " books for " << options.year
        << (options.empty ? " (settings and chart only)" : "") << "\n";

    UserDatabaseOptions u;
    u.folder = options.folder;
    u.fileName = appInfo.Zaimu.DataFile.empty() ? "qxacc.fdb" : appInfo.Zaimu.DataFile;
    u.login = WithDefaultLogin<db::ConnectParams>();
    log << "writing " << (options.folder / u.fileName).string() << "\n";
    // The journal is written month by month as it is generated: a book of millions of entries
    // is never held in memory.
    auto result = CreateUserDatabase(u, g);
    log << result.rowsWritten << " rows written; " << result.infoFile.string() << "\n";
    for (const auto& s : result.skipped) log << "  not stored (no column): " << s << "\n";

    // Registration happens only with a system folder; its file name defaults as in InitSystem.
    if (options.system) {
        const fs::path sysFile =
            *options.system /
            (appInfo.Zaimu.DataDefFile.empty() ? "qxaccdef.fdb" : appInfo.Zaimu.DataDefFile);
        try {
            int rec = RegisterDataSet(sysFile, options.folder, u.fileName);
            log << "registered in the data list of " << sysFile.string() << " as slot " << rec << "\n";
        } catch (...) {
            // A set that cannot be registered is not left behind half-registered: remove it.
            std::error_code ec;
            // The error_code overloads keep a failed removal from replacing the registration
            // error, which throw; then rethrows unchanged.
            fs::remove(result.file, ec);
            fs::remove(result.infoFile, ec);
            throw;
        }
    }
}

}  // namespace karuneo::admin
