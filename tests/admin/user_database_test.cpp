// Generated books written into a real user database and read back through the database layer
// and the balance source procedure.
#include "admin/user_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "core/ini_file.h"
#include "core/unique_fd.h"
#include "db/database.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/temp_dir.h"

namespace karuneo::admin {
namespace {

// The parameterised suite below runs once per entry, so each kind listed here gets the full round
// of database checks.
constexpr BooksKind kAllKinds[] = {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture,
                                   BooksKind::Corporate};

// Runs a query expected to give one row and one column, inside the caller's transaction, and reads
// that column as a 64-bit integer; a query with no row fails the expectation.
std::int64_t Count(db::Database& d, db::Transaction& tr, const std::string& sql) {
    db::Statement st(d, tr, sql);
    st.open();
    EXPECT_TRUE(st.fetch());
    return st.field(0u).asInt64();
}

// Works like Count but reads the single column as an Amount, so sums of money are compared
// exactly.
Amount SumOf(db::Database& d, db::Transaction& tr, const std::string& sql) {
    db::Statement st(d, tr, sql);
    st.open();
    EXPECT_TRUE(st.fetch());
    return st.field(0u).asAmount();
}

// Zero-pads to two digits to build column names: 7 gives "07" (KAR07) and 16 gives "16" (KAS16).
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class UserDatabase : public ::testing::TestWithParam<BooksKind> {};
INSTANTIATE_TEST_SUITE_P(Kinds, UserDatabase, ::testing::ValuesIn(kAllKinds), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in parameter names, so any hyphen in
    // the kind's name is erased.
    std::string n(BooksKindName(info.param));
    std::erase(n, '-');
    return n;
});

TEST_P(UserDatabase, HoldsTheBooksAndTheBalanceSourceAddsThemUp) {
    test::TempDir dir;
    const Books books = GenerateBooks(GetParam(), 2023, 11, 150);
    // The database is created in a fresh subfolder of the temporary directory and is then read
    // back through a separate attachment.
    const UserDatabaseResult result = CreateUserDatabase(dir.path() / "0001", books);
    // The text after << is only evaluated when the expectation fails, so front() is reached only
    // when skipped is not empty.
    EXPECT_TRUE(result.skipped.empty()) << result.skipped.front();
    ASSERT_TRUE(std::filesystem::exists(result.file));
    EXPECT_EQ(result.file.filename(), "qxacc.fdb");

    // All counts and both procedure runs share one transaction, which is committed and detached
    // before the information file is read.
    db::Database d = db::Database::attach(result.file.string(), {});
    db::Transaction tr(d);
    tr.start();
    const Chart& chart = *books.chart;
    // There is one SIWAKE row per generated line, and the distinct DENNO count matches the number
    // of entries, one DENNO per entry.
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(*) FROM SIWAKE"), static_cast<std::int64_t>(books.lines.size()));
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(DISTINCT DENNO) FROM SIWAKE"),
              static_cast<std::int64_t>(books.entries.size()));
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(*) FROM KAMOKUMST"),
              static_cast<std::int64_t>(chart.accounts.size()));
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(*) FROM EXTERKS"), static_cast<std::int64_t>(chart.lines.size()));
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(*) FROM ACCTOTALNAME"), 46);
    // KS_SISAN holds as many rows as the last generated statement table.
    EXPECT_EQ(Count(d, tr, "SELECT COUNT(*) FROM KS_SISAN"),
              static_cast<std::int64_t>(books.statementTables.back().rows.size()));
    // The three version parts are packed into one number: 80100 is major 8, minor 1, minor 0, the
    // same version that is written as VERSION1 into the information file.
    EXPECT_EQ(Count(d, tr, "SELECT MAJOR * 10000 + MINOR1 * 100 + MINOR2 FROM ACCVERSION"), 80100);
    // DATATYPE goes in the tens and CODETYPE in the units, so one query checks both against the
    // kind.
    EXPECT_EQ(Count(d, tr, "SELECT DATATYPE * 10 + CODETYPE FROM ACCDEF1 WHERE REC = 1"),
              DataTypeOf(GetParam()) * 10 + CodeTypeOf(GetParam()));
    // TAISHAKU 1 and 2 split the lines into their two sides, with tax included; both sides, and
    // the per-account KAR_NUK plus KAR_TAX totals in KAMOKU_MS, must come to one figure.
    const Amount debit = SumOf(d, tr, "SELECT SUM(KINGAKU + TAXGAKU) FROM SIWAKE WHERE TAISHAKU = 1");
    EXPECT_EQ(debit, SumOf(d, tr, "SELECT SUM(KINGAKU + TAXGAKU) FROM SIWAKE WHERE TAISHAKU = 2"));
    EXPECT_EQ(debit, SumOf(d, tr, "SELECT SUM(KAR_NUK + KAR_TAX) FROM KAMOKU_MS"));
    // AO_KYUUYO rows are required only for sole-proprietor kinds; this table is not checked for
    // the other kinds.
    if (IsSoleProprietor(GetParam())) {
        EXPECT_GT(Count(d, tr, "SELECT COUNT(*) FROM AO_KYUUYO"), 0);
    }

    // Per statement line, the source's movement of each period is the sum of the generated
    // aggregates of the line's accounts: tax-inclusive, and tax-exclusive with the tax classes
    // moved onto the tax accounts.
    for (int tax : {0, 1}) {
        // Each line's vector holds 32 amounts: index p - 1 is the KAR of period p and index 15 + p
        // its KAS, so period 1 lands at 0 and 16 and period 16 at 15 and 31.
        std::map<int, std::vector<Amount>> want;  // line -> KAR01..16, KAS01..16
        for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
            const ChartAccount& a = chart.accounts[i];
            // An account whose ext1ks is 0 belongs to no statement line and adds to nothing.
            if (a.ext1ks == 0) continue;
            auto& v = want[a.ext1ks];
            // resize keeps the values already there, so later accounts on the same line add onto
            // the amounts gathered so far.
            v.resize(32);
            for (int p = 1; p <= 16; ++p) {
                // Periods run from 1 to 16 and index the account's movement list directly, so
                // entry 0 of each list is left out of the sum.
                const Movement& m = books.movements[i][static_cast<std::size_t>(p)];
                // With tax 0 the expected figure includes tax; with tax 1 only the net part counts
                // here, and the tax is added back below onto the tax accounts.
                v[p - 1] += m.karNuk + (tax == 1 ? Amount() : m.karTax);
                v[15 + p] += m.kasNuk + (tax == 1 ? Amount() : m.kasTax);
                // With tax 1, an output-tax account takes the period's tax totals with kkubun 1
                // and an input-tax account those with kkubun 2, on both sides.
                if (tax == 1 && (a.role == Role::OutputTax || a.role == Role::InputTax))
                    for (const TaxTotal& t : books.taxTotals)
                        if (t.period == p && t.kkubun == (a.role == Role::OutputTax ? 1 : 2)) {
                            v[p - 1] += t.karTax;
                            v[15 + p] += t.kasTax;
                        }
            }
        }
        // The tax switch is bound by name; the second argument is -1 in both runs.
        db::Statement st(d, tr, "SELECT * FROM SP_SISANHYO_KESSAN(:TAX, -1)");
        st.setInt("TAX", tax);
        st.open();
        std::size_t rows = 0;
        Amount allDebit, allCredit;
        while (st.fetch()) {
            ++rows;
            const int line = st.field("MSTREC").asInt();
            // ASSERT ends the test here, before want[line] below could insert an empty vector for
            // an unexpected line and index past its end.
            ASSERT_TRUE(want.count(line)) << line;
            for (int p = 1; p <= 16; ++p) {
                const Amount kar = st.field("KAR" + Two(p)).asAmount(),
                             kas = st.field("KAS" + Two(p)).asAmount();
                EXPECT_EQ(kar, want[line][p - 1]) << "tax " << tax << " line " << line << " KAR" << p;
                EXPECT_EQ(kas, want[line][15 + p]) << "tax " << tax << " line " << line << " KAS" << p;
                allDebit += kar;
                allCredit += kas;
            }
        }
        // The procedure returns as many rows as there are statement lines that have accounts.
        EXPECT_EQ(rows, want.size());
        // Whatever the tax mode, debits and credits summed over all lines and periods balance.
        EXPECT_EQ(allDebit, allCredit) << "tax " << tax;
    }
    tr.commit();
    d.detach();

    // The information file is read only after detaching; it records the kind's two codes, the
    // start of the 2023 year, the version, status 1 and the number of entries.
    IniFile ini(result.infoFile);
    EXPECT_EQ(ini.readInteger("DATAINFO", "DATAKBN", 0), DataTypeOf(GetParam()));
    EXPECT_EQ(ini.readInteger("DATAINFO", "CODEKBN", 0), CodeTypeOf(GetParam()));
    EXPECT_EQ(ini.readString("DATAINFO", "KISHU"), "2023/01/01");
    EXPECT_EQ(ini.readString("DATAINFO", "VERSION1"), "8.1.0");
    EXPECT_EQ(ini.readInteger("DATASTS", "STATUS", 0), 1);
    EXPECT_EQ(ini.readInteger("DATAINFO", "SIWAKE", 0), static_cast<int>(books.entries.size()));
}

// Every row of every table of a user database, as text, each table's rows sorted.
std::map<std::string, std::vector<std::vector<std::string>>> Contents(const std::filesystem::path& file) {
    // Each call attaches on its own and commits at the end, so the two databases being compared
    // are read independently.
    db::Database d = db::Database::attach(file.string(), {});
    db::Transaction tr(d);
    tr.start();
    std::vector<std::string> tables;
    {
        // Only user tables are listed: system relations carry a non-zero RDB$SYSTEM_FLAG and views
        // carry view BLR. TRIM drops the blank padding of the fixed-width name column.
        db::Statement st(d, tr,
                         "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
        st.open();
        while (st.fetch()) tables.push_back(st.field(0u).asString());
    }
    std::map<std::string, std::vector<std::vector<std::string>>> out;
    for (const std::string& table : tables) {
        db::Statement st(d, tr, "SELECT * FROM " + table);  // names from the catalogue
        st.open();
        auto& rows = out[table];
        while (st.fetch()) {
            rows.emplace_back();
            // Every column becomes text, and NULL becomes "<null>" so that it still takes its
            // place in the row.
            for (unsigned i = 0; i < st.fieldCount(); ++i)
                rows.back().push_back(st.field(i).optString().value_or("<null>"));
        }
        // Sorting makes the comparison ignore the order in which rows were inserted or returned.
        std::sort(rows.begin(), rows.end());
    }
    tr.commit();
    return out;
}

// The journal written month by month as it is generated makes the database and the information
// file that writing the whole generated book at once makes.
TEST(UserDatabaseStreamed, MakesTheSameDatabaseAsTheWholeBook) {
    test::TempDir dir;
    GenerateOptions o;
    o.kind = BooksKind::General;
    o.year = 2023;
    o.seed = 19;
    o.journalCount = 700;
    o.edgeCases = true;  // begins in the seventh month: the months before are openings
    // Each start-month setting gets its own pair of folders, because creation refuses a folder
    // that already holds the database file.
    for (int startMonth : {0, 1}) {
        o.startMonth = startMonth;
        SCOPED_TRACE("start month " + std::to_string(StartMonthOf(o)));
        const auto wholeFolder = dir.path() / ("whole" + std::to_string(startMonth));
        const auto streamedFolder = dir.path() / ("streamed" + std::to_string(startMonth));
        // The whole book is generated first and written in one call; the streamed call below gets
        // only the options and generates the book as it writes.
        const UserDatabaseResult whole = CreateUserDatabase(wholeFolder, GenerateBooks(o));
        UserDatabaseOptions u;
        u.folder = streamedFolder;
        // Only the login user is set; the other login fields keep their defaults.
        u.login.user = "SYSDBA";
        const UserDatabaseResult streamed = CreateUserDatabase(u, o);
        EXPECT_EQ(streamed.rowsWritten, whole.rowsWritten);
        EXPECT_EQ(streamed.skipped, whole.skipped);

        const auto a = Contents(whole.file), b = Contents(streamed.file);
        // The tables must match in number, and each table of the whole database must appear in the
        // streamed one with the same sorted rows.
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [table, rows] : a) {
            ASSERT_TRUE(b.count(table)) << table;
            EXPECT_EQ(rows.size(), b.at(table).size()) << table;
            EXPECT_TRUE(rows == b.at(table)) << table << " differs";
        }
        // This guards against both databases being equally empty: SIWAKE must hold more rows than
        // the 700 journals requested.
        EXPECT_GT(a.at("SIWAKE").size(), 700u);

        // Both files are read in binary and compared byte for byte, so line endings and encoding
        // must match as well.
        std::ifstream wi(whole.infoFile, std::ios::binary), si(streamed.infoFile, std::ios::binary);
        const std::string wholeInfo((std::istreambuf_iterator<char>(wi)), {}),
            streamedInfo((std::istreambuf_iterator<char>(si)), {});
        EXPECT_EQ(wholeInfo, streamedInfo);
    }
}

TEST(UserDatabaseFailure, RefusesAnExistingFileAndRemovesAHalfMadeOne) {
    test::TempDir dir;
    // An empty book keeps the test about file handling rather than data.
    const Books empty = GenerateBooks(BooksKind::General, 2023, 1, 0, true);
    const auto existing = dir.path() / "qxacc.fdb";
    { std::ofstream(existing) << "not a database"; }
    // The folder already holds a file named qxacc.fdb, so creation must throw rather than replace
    // it.
    EXPECT_THROW(CreateUserDatabase(dir.path(), empty), std::runtime_error);
    // "not a database" is 14 bytes long; an unchanged size shows the file was neither replaced nor
    // truncated.
    EXPECT_EQ(std::filesystem::file_size(existing), 14u) << "an existing file is left alone";

    // A settings row twice breaks the primary key halfway through the inserts.
    Books broken = GenerateBooks(BooksKind::General, 2023, 1, 0, true);
    // Copying the first settings row gives two rows with the same key, which the database rejects
    // partway through the inserts.
    broken.clientSettings.rows.push_back(broken.clientSettings.rows.front());
    const auto folder = dir.path() / "broken";
    try {
        CreateUserDatabase(folder, broken);
        FAIL() << "a duplicate key must fail";
    } catch (const db::EDatabaseError& e) {
        // The error carries a non-zero gds code, and its message names both the database path and
        // that code.
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_NE(std::string(e.what()).find((folder / "qxacc.fdb").string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(std::to_string(e.gdsCode())), std::string::npos) << e.what();
    }
    // After the failure, neither the database nor the information file remains.
    EXPECT_FALSE(std::filesystem::exists(folder / "qxacc.fdb"));
    EXPECT_FALSE(std::filesystem::exists(folder / "qxacc.ini"));
    // is_empty throws on a missing path, so this also requires the folder itself to remain.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing of the attempt is left";
}

// What a killed creation leaves (the database under its building name) does not block the next
// one; a creation running in the same folder does.
TEST(UserDatabaseFailure, ALeftoverOfAKilledCreationGivesWayAConcurrentOneDoesNot) {
    test::TempDir dir;
    const Books empty = GenerateBooks(BooksKind::General, 2023, 1, 0, true);
    const auto folder = dir.path() / "set";
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / ".qxacc.fdb.creating") << "half a database"; }

    {
        // An exclusive flock is held on the folder itself while the creation runs; the descriptor
        // closes, and the lock is released, when this block ends.
        const UniqueFd held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
        try {
            // With the lock held, creation must throw a runtime_error that mentions another
            // process; ADD_FAILURE instead of FAIL lets the checks after the block still run.
            CreateUserDatabase(folder, empty);
            ADD_FAILURE() << "created beside another creator";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("another process"), std::string::npos) << e.what();
        }
    }
    // The refused attempt leaves no database file.
    EXPECT_FALSE(std::filesystem::exists(folder / "qxacc.fdb"));

    // With the lock gone, creation succeeds even though the ".qxacc.fdb.creating" file was left in
    // the folder.
    CreateUserDatabase(folder, empty);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The sorted listing holds exactly the two finished files, so the leftover file is gone.
    EXPECT_EQ(names, (std::vector<std::string>{"qxacc.fdb", "qxacc.ini"}));
    // Attaching shows that the named file is a real database, not the leftover text.
    EXPECT_NO_THROW(db::Database::attach((folder / "qxacc.fdb").string(), {}))
        << "a real database under its name";
}

}  // namespace
}  // namespace karuneo::admin
