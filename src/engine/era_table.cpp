/*
 * Chooses the era table for a run: the system database's rows when they can be read, topped up
 * with newer built-in eras, otherwise the built-in table. A system database opened here for the
 * read is closed again before returning.
 */
#include "engine/era_table.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "data/data_module.h"
#include "data/system_def.h"

namespace karuneo {

TGengoArray EraTableOf(const std::vector<data::TGengoRow>& rows) {
    if (rows.empty()) return BuiltInGengo();
    TGengoArray table;
    Date newest = 0;
    for (const data::TGengoRow& r : rows) {
        table.push_back({r.name, r.sign, r.startDate, r.startYear});
        // The newest start date among the rows decides which built-in eras are missing.
        if (r.startDate > newest) newest = r.startDate;
    }
    TGengoArray newer;
    for (const TGengoRec& era : BuiltInGengo())
        if (era.start_date > newest) newer.push_back(era);
    table.insert(table.begin(), newer.begin(), newer.end());
    return table;
}

TGengoArray ReadEraTable(data::TDM& dm) {
    if (dm.IBDatabaseDEF.connected()) return EraTableOf(dm.LoadGengo());
    const data::TSystemDef& env = dm.Env();
    const std::string file = dm.AppInfo().Zaimu.DataDefFile;
    if (env.SysDataDir.empty() || file.empty()) return BuiltInGengo();
    // Stand-alone, a missing file is no system database at all; a server is simply asked.
    std::error_code ec;
    if (env.InstallMode == 0 &&
        !std::filesystem::is_regular_file(std::filesystem::path(env.SysDataDir) / file, ec))
        return BuiltInGengo();
    TGengoArray table = BuiltInGengo();
    try {
        // A failed connect returns the built-in table without any detach.
        if (!dm.fnAccDefConnected(std::string(), false)) return table;
        table = EraTableOf(dm.LoadGengo());
    } catch (const std::exception&) {
        // A system database that cannot be opened leaves the built-in table.
    }
    // The module was not connected on entry, so any connection now was opened for this read; if
    // detaching fails, it is forced closed.
    if (dm.IBDatabaseDEF.connected()) {
        try {
            dm.IBDatabaseDEF.detach();
        } catch (const std::exception&) {
            dm.IBDatabaseDEF.forceClose();
        }
    }
    return table;
}

}  // namespace karuneo
