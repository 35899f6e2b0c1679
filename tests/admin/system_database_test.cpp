/*
 * Tests creating a system database in a temporary folder. A fresh database must hold five eras
 * with the latest first, as many DATALIST slots as requested with paths under the slot root, and
 * an administrator operator. Creating again at the same place must throw and leave the existing
 * file's size unchanged. A set-up that fails after the schema is written must leave no file
 * behind.
 */
#include "admin/system_database.h"

#include <gtest/gtest.h>

#include "core/login_defaults.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/temp_dir.h"

namespace karuneo::admin {
namespace {

// Puts the system database and the slot folders in separate subfolders of the temporary directory.
// The slot count becomes dataListCount.
SystemDatabaseOptions optionsIn(const test::TempDir& dir, int slots) {
    SystemDatabaseOptions o;
    o.folder = dir.path() / "system";
    o.slotRoot = dir.path() / "data";
    o.dataListCount = slots;
    o.login = WithDefaultLogin<db::ConnectParams>();
    return o;
}

TEST(SystemDatabase, HoldsErasOperatorAndNumberedSlots) {
    test::TempDir dir;
    auto result = CreateSystemDatabase(optionsIn(dir, 12));
    EXPECT_EQ(result.slotCount, 12);

    auto db = db::Database::attach(result.file.string(), WithDefaultLogin<db::ConnectParams>());
    db::Transaction tr(db);
    tr.start();

    db::Statement eras(db, tr, "SELECT GNAME, GSIGN, YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC");
    eras.open();
    ASSERT_TRUE(eras.fetch());
    EXPECT_EQ(eras["GNAME"].asString(), "令和");
    EXPECT_EQ(eras["GSIGN"].asString(), "R");
    EXPECT_EQ(eras["YEAROFFSET"].asInt(), 2019);
    // Starts at 1 because the first row was already fetched above.
    int count = 1;
    while (eras.fetch()) ++count;
    EXPECT_EQ(count, 5);

    db::Statement slots(db, tr,
                        "SELECT COUNT(*) AS N, MIN(PASNAME) AS FIRSTPATH, MAX(REC) AS LASTREC FROM DATALIST");
    slots.open();
    ASSERT_TRUE(slots.fetch());
    EXPECT_EQ(slots["N"].asInt(), 12);
    EXPECT_EQ(slots["LASTREC"].asInt(), 12);
    // MIN over the paths compares strings, so the smallest slot path must be the slot root
    // followed by "0001".
    EXPECT_EQ(slots["FIRSTPATH"].asString(), (dir.path() / "data" / "0001").string());

    db::Statement op(db, tr, "SELECT OPNAME FROM OPERATOR WHERE GROUPID = 10000 AND OPCODE = 1");
    op.open();
    ASSERT_TRUE(op.fetch());
    EXPECT_EQ(op["OPNAME"].asString(), "管理者");
}

TEST(SystemDatabase, RefusesToOverwriteAndLeavesNothingHalfMade) {
    test::TempDir dir;
    auto options = optionsIn(dir, 3);
    auto first = CreateSystemDatabase(options);
    auto sizeBefore = std::filesystem::file_size(first.file);
    EXPECT_THROW(CreateSystemDatabase(options), std::runtime_error);
    EXPECT_EQ(std::filesystem::file_size(first.file), sizeBefore);

    // An operator name longer than its column makes the set-up fail after the schema: no file stays.
    test::TempDir other;
    auto bad = optionsIn(other, 3);
    bad.operatorName = std::string(50, 'x');  // more bytes than the column can hold
    EXPECT_THROW(CreateSystemDatabase(bad), db::EDatabaseError);
    // The failed creation must remove the file at the options' own folder and fileName.
    EXPECT_FALSE(std::filesystem::exists(bad.folder / bad.fileName));
}

}  // namespace
}  // namespace karuneo::admin
