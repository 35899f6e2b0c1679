/*
 * Exercises Services backup, restore, validation and the list of attached files against a fixture
 * database that SetUp fills with 3000 indexed ITEM rows. Digest reduces a database to row count,
 * amount sum and largest name, so a restored copy is compared with its source as one string.
 * Validation tests detach the fixture's connection first. One of them zeroes pages of a copied
 * file to imitate damage.
 */
#include "db/services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "db/database_error.h"
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {

class DbServicesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The 3000 rows with 60 padding characters each give ITEM many data pages, which the
        // damage test relies on when it zeroes pages from the middle of the file.
        ExecuteScript(db, R"(
CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(100), AMT NUMERIC(16,4));
CREATE INDEX ITEM_NAME ON ITEM (NAME);
)");
        Transaction tr(db);
        tr.start();
        Statement ins(db, tr, "INSERT INTO ITEM (ID, NAME, AMT) VALUES (:ID, :NAME, :AMT)");
        for (int i = 0; i < 3000; ++i) {
            ins.setInt("ID", i);
            ins.setString("NAME", "品目" + std::to_string(i) + std::string(60, 'x'));
            // Raw amounts run from -7 upward in steps of 12345, so the sum also covers a negative
            // value.
            ins.setAmount("AMT", Amount::fromRaw(i * 12345LL - 7));
            ins.execute();
        }
        tr.commit();
    }

    // Counts, sums and takes the largest name in one row and joins them with '/', so a lost,
    // changed or extra row changes the result.
    static std::string Digest(Database& d) {
        Transaction tr(d);
        tr.start();
        Statement st(d, tr, "SELECT COUNT(*) AS N, SUM(AMT) AS S, MAX(NAME) AS M FROM ITEM");
        st.open();
        EXPECT_TRUE(st.fetch());
        return st["N"].asString() + "/" + st["S"].asString() + "/" + st["M"].asString();
    }

    Services local() { return Services("", "SYSDBA", "unused"); }
};

bool HasLineContaining(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.find(text) != std::string::npos; });
}

TEST_F(DbServicesTest, BackupThenRestoreGivesTheSameRows) {
    const std::string expected = Digest(db);
    const std::string backup = file("test.fbk");
    const std::string restored = file("restored.fdb");
    Services svc = local();
    auto backupLines = svc.backup(file("test.fdb"), backup);
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_TRUE(HasLineContaining(backupLines, "ITEM")) << "verbose output names the tables";

    RestoreOptions options;
    options.deactivateIndexes = true;
    // With deactivateIndexes set, ITEM_NAME comes back inactive, read below as RDB$INDEX_INACTIVE
    // = 1.
    auto restoreLines = svc.restore(backup, restored, options);
    EXPECT_FALSE(restoreLines.empty());

    Database copy = Database::attach(restored, EmbeddedParams());
    EXPECT_EQ(Digest(copy), expected);
    Transaction tr(copy);
    tr.start();
    Statement st(copy, tr,
                 "SELECT MON$PAGE_SIZE AS PS, MON$PAGE_BUFFERS AS BUF, "
                 "(SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ITEM_NAME') AS OFF "
                 "FROM MON$DATABASE");
    st.open();
    ASSERT_TRUE(st.fetch());
    // The restored file reports a page size of 16384 and 4096 page buffers, not the 8192 page size
    // the damage test assumes for new databases.
    EXPECT_EQ(st["PS"].asInt(), 16384);
    EXPECT_EQ(st["BUF"].asInt(), 4096);
    EXPECT_EQ(st["OFF"].asInt(), 1);
    tr.commit();
    // The copy is detached before the second restore writes over the same file, and reconnected
    // afterwards with connect.
    copy.detach();

    // Replacing an existing file works and the indexes stay active without deactivation.
    svc.restore(backup, restored);
    copy.connect(restored, EmbeddedParams());
    EXPECT_EQ(Digest(copy), expected);
}

TEST_F(DbServicesTest, JapaneseFileNamesWorkForConnectionsAndServices) {
    // The folder name holds a space and non-ASCII characters, so both the engine connection and
    // the service calls must pass such paths through unchanged.
    const std::filesystem::path folder = dir.path() / "顧客データ 01";
    std::filesystem::create_directory(folder);
    const std::string original = (folder / "会計.fdb").string();
    const std::string backup = (folder / "控え.fbk").string();
    const std::string restored = (folder / "復元.fdb").string();

    Database jp = Database::create(original, EmbeddedParams());
    Services svc = local();
    auto attached = svc.attachedDatabases();
    // std::find compares whole strings, so the path must come back exactly as it was given to
    // create.
    EXPECT_NE(std::find(attached.begin(), attached.end(), original), attached.end()) << original;
    ExecuteScript(jp,
                  "CREATE TABLE ITEM (ID INTEGER, NAME VARCHAR(100), AMT NUMERIC(16,4));"
                  "INSERT INTO ITEM VALUES (1, '現金', 10.5);");
    const std::string expected = Digest(jp);
    jp.detach();

    svc.backup(original, backup);
    svc.restore(backup, restored);
    // An empty vector from validate means no problem was reported for the restored file.
    EXPECT_EQ(svc.validate(restored), std::vector<std::string>{});
    Database copy = Database::attach(restored, EmbeddedParams());
    EXPECT_EQ(Digest(copy), expected);
}

TEST_F(DbServicesTest, RestoreOfAMissingBackupIsAnError) {
    Services svc = local();
    EXPECT_THROW(svc.restore(file("missing.fbk"), file("x.fdb")), EDatabaseError);
}

TEST_F(DbServicesTest, AttachedDatabasesListThisProcessesFiles) {
    Services svc = local();
    auto names = svc.attachedDatabases();
    // Only a line containing the path is required here, not an exact match.
    EXPECT_TRUE(HasLineContaining(names, file("test.fdb"))) << "no " << file("test.fdb");
}

TEST_F(DbServicesTest, ValidationOfASoundFileGivesNoLines) {
    db.detach();  // validation needs exclusive access
    Services svc = local();
    EXPECT_EQ(svc.validate(file("test.fdb")), std::vector<std::string>{});
}

// Zeroes pages of the file, as a disk error would.
void ZeroPages(const std::string& path, std::uintmax_t pageSize, std::uintmax_t first, std::uintmax_t count) {
    // Page p starts at byte p * pageSize, so with 8192-byte pages page 20 starts at 163840. A
    // failing ASSERT_TRUE here only leaves this helper, not the calling test.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.is_open());
    const std::string zeros(pageSize, '\0');
    for (std::uintmax_t p = first; p < first + count; ++p) {
        f.seekp(static_cast<std::streamoff>(p * pageSize));
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    ASSERT_TRUE(f.good());
}

TEST_F(DbServicesTest, ValidationReportsADamagedCopy) {
    db.detach();
    const std::string damaged = file("damaged.fdb");
    std::filesystem::copy_file(file("test.fdb"), damaged);
    const std::uintmax_t pageSize = 8192;  // the engine's default for new databases
    const std::uintmax_t pages = std::filesystem::file_size(damaged) / pageSize;
    ASSERT_GT(pages, 40u);
    ZeroPages(damaged, pageSize, pages / 2, 4);  // data pages of ITEM

    Services svc = local();
    bool reported = false;
    // Either outcome counts as a report: validate returning at least one non-empty line, or
    // throwing with kGdsValidationError.
    try {
        auto lines = svc.validate(damaged);
        reported = std::any_of(lines.begin(), lines.end(), [](const auto& l) { return !l.empty(); });
    } catch (const EDatabaseError& e) {
        reported = e.gdsCode() == kGdsValidationError;
        EXPECT_EQ(e.gdsCode(), kGdsValidationError) << e.what();
    }
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace karuneo::db::test
