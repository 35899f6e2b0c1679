// Server services of the data module on the embedded engine: the in-use check, validation,
// backup and restore.
#include <gtest/gtest.h>

#include <fstream>

#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// Three spellings of one file must give the same string: the direct path, one through a symlink to
// the parent folder with a ".", and one that leaves and re-enters "0001" with "..". Mode 0 is the
// local case.
TEST_F(DataModuleTest, ComparePathIsCanonicalAndLowerCase) {
    const fs::path real = dir.path() / "Data" / "0001";
    fs::create_directories(real);
    fs::create_directory_symlink(dir.path() / "Data", dir.path() / "link");
    // The expected value is the canonical folder joined with the file name, lowered byte by byte.
    // Casting to unsigned char keeps bytes above 0x7F valid arguments for std::tolower.
    std::string expected = (fs::canonical(real) / "qxacc.fdb").string();
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(dm.GetDbComparePath((real / "qxacc.fdb").string(), 0), expected);
    EXPECT_EQ(dm.GetDbComparePath((dir.path() / "link" / "." / "0001" / "qxacc.fdb").string(), 0), expected);
    EXPECT_EQ(dm.GetDbComparePath((real / ".." / "0001" / "qxacc.fdb").string(), 0), expected);
}

// In mode 1 the input comes back unchanged rather than empty, and the conversion failure is shown
// as a message.
TEST_F(DataModuleTest, ComparePathInClientModeIsNotAvailableYet) {
    EXPECT_EQ(dm.GetDbComparePath("/srv/Data/qxacc.fdb", 1), "/srv/Data/qxacc.fdb");
    EXPECT_TRUE(shownContaining("サーバーからのファイル名の変換(LongToShort)に失敗しました。"));
}

TEST_F(DataModuleTest, InUseCheckMatchesANormalisedPath) {
    const std::string folder = makeUserDatabase("0001");
    const std::string other = makeUserDatabase("0002");
    // The alias links to the user folder itself, so the second spelling below differs from the
    // first only by the link.
    fs::create_directory_symlink(folder, dir.path() / "alias");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    // Listing the attached databases needs the server administrator's login.
    context.Env.DbUser = "SYSDBA";

    // Keeping the own connection: the embedded engine sees it, under any spelling of the path.
    EXPECT_TRUE(dm.AccDatInConnection(1, "", true, folder));
    EXPECT_TRUE(dm.AccDatInConnection(1, "", true, (dir.path() / "alias").string()));
    // Appending "/../0001" leaves and re-enters the same folder, so this must match after
    // normalising.
    EXPECT_TRUE(dm.AccDatInConnection(1, "", true, folder + "/../0001"));
    EXPECT_FALSE(dm.AccDatInConnection(1, "", true, other));

    // Closing the own connection for the check: nobody else has it, and it is reopened after.
    EXPECT_FALSE(dm.AccDatInConnection(1, "", false, folder));
    EXPECT_TRUE(dm.IBDatabaseDAT.connected());
    // Any message shown during the sequence becomes a failure, with its text in the output.
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text;
}

TEST_F(DataModuleTest, InUseCheckWithoutAdministratorLoginIsReported) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    // DbUser is left at the fixture's value here, so listing the attachments fails: the result is
    // false and the failure message is shown.
    EXPECT_FALSE(dm.AccDatInConnection(1, "", true, folder));
    EXPECT_TRUE(shownContaining("データベースの使用情報の取得に失敗しました。"));
}

TEST_F(DataModuleTest, ValidationOfASoundFileAndTheReopening) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    // Validation of the open user database returns true, and the next line shows the connection is
    // open again afterwards.
    EXPECT_TRUE(dm.ValidateAccDat(TProtocol::Local, "", (fs::path(folder) / "qxacc.fdb").string()));
    EXPECT_TRUE(dm.IBDatabaseDAT.connected());
    // A missing file is an I/O error, which does not count as damage.
    EXPECT_TRUE(dm.ValidateAccDat(TProtocol::Local, "", (dir.path() / "none" / "qxacc.fdb").string()));
    // Neither validation showed a message, the missing file's included.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, ValidationOfADamagedFileFails) {
    const std::string folder = makeUserDatabase("0001");
    const fs::path file = fs::path(folder) / "qxacc.fdb";
    {
        // Zero a data page well past the header pages.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        // With 16384-byte blocks, the write starts at 16384 * 30 = 491520. The size check requires
        // more than 16384 * 40 = 655360 bytes, so the zeroed block lies wholly inside the file.
        const std::string zeros(16384, '\0');
        const auto size = fs::file_size(file);
        ASSERT_GT(size, 16384u * 40);
        f.seekp(16384 * 30);
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    // No connection is opened first, so the damaged file is validated while nothing is attached to
    // it.
    EXPECT_FALSE(dm.ValidateAccDat(TProtocol::Local, "", file.string()));
}

TEST_F(DataModuleTest, BackupThenRestore) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    // A row in OPINF and a changed SHOUGOU are written, then the user database is disconnected
    // before the backup reads the file.
    execDat("INSERT INTO OPINF (OPCODE, PCNAME, APPNAME) VALUES (100000001, 'pc', 'app')");
    execDat("UPDATE ACCDEF1 SET SHOUGOU='バックアップ済'");
    dm.AccDatDisconnect();

    const fs::path dbFile = fs::path(folder) / "qxacc.fdb";
    const fs::path backup = dir.path() / "saved" / "copy.fbk";
    fs::create_directories(backup.parent_path());
    {
        // An unrelated small file already sits at the backup path; the size check after the backup
        // shows BackupFDB replaced it with a real backup.
        std::ofstream old(backup);
        old << "an older backup";
    }
    ASSERT_TRUE(dm.BackupFDB(TProtocol::Local, "", false, backup.string(), dbFile.string()));
    EXPECT_GT(fs::file_size(backup), 1000u);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "qxacc.fb_"));  // the temporary was moved

    // Restore into a new folder: the user database is opened, OPINF emptied, and closed again.
    const fs::path target = dir.path() / "0002";
    fs::create_directories(target);
    // The restore target is a new folder; the user database is closed once RestoreFDB returns, as
    // the next line checks.
    ASSERT_TRUE(dm.RestoreFDB(TProtocol::Local, "", true, backup.string(), (target / "qxacc.fdb").string()));
    EXPECT_FALSE(dm.IBDatabaseDAT.connected());

    // Reopening the restored copy shows OPINF emptied (count 0) while SHOUGOU kept the value
    // written before the backup.
    ASSERT_TRUE(dm.fnAccDatConnected("", target.string()));
    auto q = dm.CreateAccQuery("ACCDAT");
    // The read runs inside a TransactionScope that is committed explicitly once the query is
    // closed.
    db::TransactionScope scope(dm.IBTransactionDAT);
    q->setSql("SELECT (SELECT COUNT(*) FROM OPINF) AS N, SHOUGOU FROM ACCDEF1");
    q->open();
    ASSERT_TRUE(q->fetch());
    EXPECT_EQ(q->field("N").asInt(), 0);
    EXPECT_EQ(q->field("SHOUGOU").asString(), "バックアップ済");
    q->close();
    scope.commit();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, BackupAndRestoreFailuresAreReported) {
    // Backing up a file in a folder that does not exist fails with the backup message; restoring
    // from a missing backup file fails with the restore message.
    EXPECT_FALSE(dm.BackupFDB(TProtocol::Local, "", true, (dir.path() / "x.fbk").string(),
                              (dir.path() / "none" / "qxacc.fdb").string()));
    EXPECT_TRUE(shownContaining("データベースのバックアップに失敗しました。"));
    EXPECT_FALSE(dm.RestoreFDB(TProtocol::Local, "", true, (dir.path() / "none.fbk").string(),
                               (dir.path() / "qxacc.fdb").string()));
    EXPECT_TRUE(shownContaining("データベースのリストアに失敗しました。"));
}

}  // namespace
}  // namespace karuneo::data::test
