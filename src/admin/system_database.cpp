/*
 * Creates the system database file from the system schema, then fills it inside the one
 * transaction that CreateDatabaseFile hands to its callback. The fill runs in a fixed order: the
 * era table, then the operator and installation settings, then the numbered data list slots. An
 * existing file is refused. On failure the file is removed and the error is rethrown with the
 * file's path prefixed.
 */
#include "admin/system_database.h"

#include <stdexcept>
#include <system_error>

#include "admin/admin_error.h"
#include "admin/database_file.h"
#include "admin/schema_text.h"
#include "core/date.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::admin {

namespace fs = std::filesystem;

namespace {

// One era: its name, its one-letter sign and its first day.
struct Era {
    const char* name;
    const char* sign;
    int year, month, day;
};

// Newest first, as the programs read them.
constexpr Era kEras[] = {
    {"令和", "R", 2019, 5, 1},  {"平成", "H", 1989, 1, 8}, {"昭和", "S", 1926, 12, 25},
    {"大正", "T", 1912, 7, 30}, {"明治", "M", 1868, 9, 8},
};

// One prepared statement is bound anew and executed once per era, so each era becomes one GENGO
// row. YEAROFFSET holds the era's start year, for example 2019 for 令和.
void insertEras(db::Database& database, db::Transaction& tr) {
    db::Statement st(database, tr,
                     "INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) "
                     "VALUES (:GNAME, :GSIGN, :STARTDATE, :YEAROFFSET)");
    for (const Era& era : kEras) {
        st.setString("GNAME", era.name);
        st.setString("GSIGN", era.sign);
        st.setDate("STARTDATE", EncodeDateOrZero(era.year, era.month, era.day));
        st.setInt("YEAROFFSET", era.year);
        st.execute();
    }
}

void insertOperator(db::Database& database, db::Transaction& tr, const SystemDatabaseOptions& options) {
    // OPERATOR stores the plain operator code, while SYSDEF stores the sign-in code. With the
    // default code 1, that is 10000 * 10000 + 1 = 100000001.
    const int signInCode = SignInCode(options.operatorCode);
    db::Statement op(database, tr,
                     "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL) "
                     "VALUES (:GROUPID, :OPCODE, :OPNAME, 9)");
    op.setInt("GROUPID", kOperatorGroup);
    op.setInt("OPCODE", options.operatorCode);
    op.setString("OPNAME", options.operatorName);
    op.execute();

    db::Statement def(database, tr, "INSERT INTO SYSDEF (OPCODE, DATADIR) VALUES (:OPCODE, :DATADIR)");
    def.setInt("OPCODE", signInCode);
    def.setString("DATADIR", "");
    def.execute();

    // Installation-wide records: the office particulars and operator management, off (RESERVE1 1)
    // so that a fresh installation with its one administrator restricts nobody.
    db::Statement ini(database, tr,
                      "INSERT INTO SYSTEMINI (REC, RESERVE1, SSTR) VALUES (:REC, :RESERVE1, :SSTR)");
    ini.setInt("REC", 10);
    ini.setInt("RESERVE1", 0);
    ini.setString("SSTR", "NAME=\r\n");
    ini.execute();
    // The same statement is reused, and all three parameters are rebound before the second
    // execute.
    ini.setInt("REC", 20);
    ini.setInt("RESERVE1", 1);
    ini.setString("SSTR", "");
    ini.execute();
}

// The stored procedure returns one row per slot it made. The result is the number of rows fetched,
// which need not equal the requested dataListCount (120 by default).
int createSlots(db::Database& database, db::Transaction& tr, const SystemDatabaseOptions& options) {
    db::Statement st(database, tr, "SELECT REC, PATH FROM SP_DATALIST_INSERT(:REC, :PATH, :MAXCNT)");
    st.setInt("REC", 0);
    st.setString("PATH", options.slotRoot.string());
    st.setInt("MAXCNT", options.dataListCount);
    st.open();
    int count = 0;
    while (st.fetch()) ++count;
    st.close();
    return count;
}

}  // namespace

SystemDatabaseResult CreateSystemDatabase(const SystemDatabaseOptions& options) {
    MakeDatabaseFolder(options.folder, "system database");
    std::error_code ec;
    const fs::path file = options.folder / options.fileName;
    // The error_code overload reports false when the check itself fails, so such a failure does
    // not stop creation here.
    if (fs::exists(file, ec)) throw EAdminError(file.string() + " already exists");

    SystemDatabaseResult result;
    result.file = file;
    try {
        CreateDatabaseFile(file, options.login, schema::SystemSchemaSql(),
                           [&](db::Database& database, db::Transaction& tr) {
                               insertEras(database, tr);
                               insertOperator(database, tr, options);
                               // result is captured by reference, so slotCount is set only when
                               // the callback runs.
                               result.slotCount = createSlots(database, tr, options);
                           });
    } catch (const db::EDatabaseError& e) {
        // Removal takes an error_code so that a failed cleanup cannot replace the error being
        // reported. The database error keeps its codes, while any other exception becomes
        // EAdminError.
        fs::remove(file, ec);
        throw db::EDatabaseError(file.string() + ": " + e.what(), e.gdsCode(), e.sqlCode(), e.sqlState());
    } catch (const std::exception& e) {
        fs::remove(file, ec);
        throw EAdminError(file.string() + ": " + e.what());
    }
    return result;
}

}  // namespace karuneo::admin
