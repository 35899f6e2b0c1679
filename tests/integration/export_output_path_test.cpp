// karuneo-export as a process, given output paths that would destroy or misplace something: each
// is refused before anything is written, and what the path named is left byte for byte; the
// paths that may be used are written with the right permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>
#include <random>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "integration/child_process.h"
#include "integration/export_process.h"
#include "support/files.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using test::ChildEnd;
using test::ChildProcess;
using test::FolderNames;
using test::ReadBytes;

// Masks with 07777 so only the permission, setuid, setgid and sticky bits remain and the result
// compares directly with values like 0640. Because stat follows links, a link reports its target's
// mode. If stat fails, the failure is recorded and st stays zeroed, so 0 is returned.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class ExportOutputPathTest : public test::ExportProcessTest {
protected:
    void SetUp() override {
        ExportProcessTest::SetUp();
        // The generated books go into data_ before the reference export, so every later export
        // reads the same data set.
        admin::CreateUserDatabase(data_, admin::GenerateBooks(admin::BooksKind::General, 2025, 3, 200));
        fs::create_directories(out_);
        fs::create_directories(dir_.path() / "home");
        // The reference is written outside out_, so out_ holds only what each test puts there. Its
        // bytes are what every successful export below must reproduce.
        ASSERT_EQ(exportTo(dir_.path() / "reference.xml").code, 0) << log_;
        reference_ = ReadBytes(dir_.path() / "reference.xml");
        // Reading the reference as XML makes a malformed reference show up in setup rather than in
        // each comparison.
        test::ReadXmlFile(dir_.path() / "reference.xml");
    }

    // One export to `out` under the given umask (the test's own is put back at once).
    ChildEnd exportTo(const fs::path& out, mode_t umask = 022) {
        // The umask is changed in this process just before the child starts, so the child inherits
        // it, and it is restored right after. The cases expect 022 to give a new file 0644 and 027
        // to give 0640.
        const mode_t previous = ::umask(umask);
        ChildProcess child(
            {KARUNEO_BINARY_DIR "/karuneo-export", "--data", data_.string(), "--out", out.string()},
            {"KARUNEO_DATA_ROOT=" + (dir_.path() / "root").string(),
             "KARUNEO_REGISTRY=" + (dir_.path() / "registry.ini").string(),
             "HOME=" + (dir_.path() / "home").string()},
            dir_.path() / "log.txt");
        ::umask(previous);
        EXPECT_TRUE(child.started());
        ChildEnd end = child.Wait();
        // The log is read only after Wait, so it holds all the child wrote.
        log_ = ReadBytes(dir_.path() / "log.txt");
        return end;
    }

    fs::path data_ = dir_.path() / "data";
    fs::path out_ = dir_.path() / "out";
    std::string reference_;
    std::string log_;
};

TEST_F(ExportOutputPathTest, PathsThatWouldDestroyOrMisplaceAFileAreRefusedBeforeAnythingIsWritten) {
    const std::string earlier = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT/>";
    std::mt19937 random(std::random_device{}());
    // The name in / is random so parallel runs neither collide nor name an existing file. The test
    // itself never creates it.
    const fs::path inRoot = "/karuneo-test-" + std::to_string(random()) + ".xml";
    struct Case {
        const char* what;
        std::function<fs::path()> make;  // sets the scene, gives the --out path
        fs::path guarded;                // a file that must stay byte for byte
        const char* message;
    };
    const Case cases[] = {
        {"the data set's database", [&] { return data_ / "qxacc.fdb"; }, data_ / "qxacc.fdb",
         "会計データのフォルダ内"},
        {"the data set's information file", [&] { return data_ / "qxacc.ini"; }, data_ / "qxacc.ini",
         "会計データのフォルダ内"},
        {"a link into the data folder",
         [&] {
             // The link lives in out_ but points into the data folder, so the refusal must come
             // from where the link leads, not from where it sits.
             fs::create_symlink(data_ / "qxacc.fdb", out_ / "link-to-data.xml");
             return out_ / "link-to-data.xml";
         },
         data_ / "qxacc.fdb", "会計データのフォルダ内"},
        {"a copy of a database elsewhere",
         [&] {
             // The copy lies outside the data folder, so it is refused for what the file holds,
             // and it has its own message.
             fs::copy_file(data_ / "qxacc.fdb", out_ / "copy.fdb");
             return out_ / "copy.fdb";
         },
         out_ / "copy.fdb", "データベースファイル"},
        {"a FIFO",
         [&] {
             ::mkfifo((out_ / "fifo").c_str(), 0644);
             return out_ / "fifo";
         },
         {},
         "通常のファイル以外"},
        {"a folder",
         [&] {
             fs::create_directory(out_ / "folder.xml");
             return out_ / "folder.xml";
         },
         {},
         "通常のファイル以外"},
        {"a read-only earlier file",
         [&] {
             std::ofstream(out_ / "protected.xml", std::ios::binary) << earlier;
             // The file is left 0440. Its bytes are guarded, so the program may not make it
             // writable and overwrite it.
             fs::permissions(out_ / "protected.xml", fs::perms::owner_read | fs::perms::group_read);
             return out_ / "protected.xml";
         },
         out_ / "protected.xml", "読み取り専用"},
        {"a file straight in /", [&] { return inRoot; }, {}, "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。"},
    };
    for (const auto& c : cases) {
        const fs::path out = c.make();
        // The FIFO and the folder have no guarded bytes: a folder cannot be read as a file, and
        // reading a FIFO with no writer would block.
        const std::string before = c.guarded.empty() ? std::string() : ReadBytes(c.guarded);
        // symlink_status is used so a link is compared as a link: replacing it by a regular file,
        // or creating the path in /, changes the type.
        const auto statusBefore = fs::symlink_status(out).type();
        const ChildEnd end = exportTo(out);
        EXPECT_TRUE(end.exited && end.code == 2) << c.what << "\n" << log_;
        EXPECT_NE(log_.find("中間ファイルの作成に失敗しました。"), std::string::npos) << c.what << "\n"
                                                                                      << log_;
        EXPECT_NE(log_.find(c.message), std::string::npos) << c.what << "\n" << log_;
        // The absence of "connecting" shows each refusal comes before the data set is opened.
        EXPECT_EQ(log_.find("connecting"), std::string::npos)
            << c.what << ": refused before reading the data";
        if (!c.guarded.empty()) {
            EXPECT_TRUE(ReadBytes(c.guarded) == before) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(out).type(), statusBefore) << c.what;
    }
    EXPECT_FALSE(fs::exists(inRoot));
    std::error_code ignored;
    fs::remove(inRoot, ignored);  // should a broken build have made it
    // The link offered as output must still be a link, not a file put in its place.
    EXPECT_TRUE(fs::is_symlink(out_ / "link-to-data.xml"));

    // A node of the null device in the test's own folder (only root can make one): refused like
    // /dev/null would be, which as root would otherwise become a file holding the client's figures.
    const fs::path device = out_ / "null";
    // mknod succeeds only as root. Otherwise the whole check is skipped.
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        const ChildEnd end = exportTo(device);
        EXPECT_TRUE(end.exited && end.code == 2) << log_;
        EXPECT_NE(log_.find("通常のファイル以外"), std::string::npos) << log_;
        EXPECT_TRUE(fs::is_character_file(device));
    }

    // The data set took no harm: it exports as before.
    ASSERT_EQ(exportTo(out_ / "after.xml").code, 0) << log_;
    EXPECT_TRUE(ReadBytes(out_ / "after.xml") == reference_);
    // The data folder holds exactly its two files, so no refused run left anything there.
    EXPECT_EQ(FolderNames(data_), (std::vector<std::string>{"qxacc.fdb", "qxacc.ini"}));
}

TEST_F(ExportOutputPathTest, UsablePathsAreWrittenWholeWithTheRightPermissions) {
    std::ofstream(out_ / "earlier.xml", std::ios::binary) << "an earlier file";
    fs::permissions(out_ / "earlier.xml",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative, so it resolves to earlier.xml inside out_.
    fs::create_symlink("earlier.xml", out_ / "link.xml");
    struct Case {
        const char* what;
        fs::path out;
        fs::path written;  // where the file ends up
        mode_t umask;
        mode_t mode;
    } cases[] = {
        {"a link to an earlier 0640 file", out_ / "link.xml", out_ / "earlier.xml", 022, 0640},
        {"the earlier file itself", out_ / "earlier.xml", out_ / "earlier.xml", 077, 0640},
        {"a new file under umask 027", out_ / "new027.xml", out_ / "new027.xml", 027, 0640},
        {"a new file under umask 022", out_ / "new022.xml", out_ / "new022.xml", 022, 0644},
        {"a name of 250 bytes", out_ / (std::string(246, 'n') + ".xml"),
         out_ / (std::string(246, 'n') + ".xml"), 022, 0644},
        {"a name of 255 bytes", out_ / (std::string(251, 'm') + ".xml"),
         out_ / (std::string(251, 'm') + ".xml"), 022, 0644},
    };
    // Each case runs once, in order. The earlier file is written twice, first through the link
    // under 022, then directly under 077, and both times it keeps 0640, so an existing file's mode
    // wins over the umask. The names of 250 and 255 bytes end at the usual Linux limit for a
    // single name.
    for (const auto& c : cases) {
        const ChildEnd end = exportTo(c.out, c.umask);
        ASSERT_TRUE(end.exited && end.code == 0) << c.what << "\n" << log_;
        EXPECT_TRUE(ReadBytes(c.written) == reference_) << c.what;
        EXPECT_NO_THROW(test::ReadXmlFile(c.written)) << c.what;
        EXPECT_EQ(ModeOf(c.written), c.mode) << c.what;
    }
    // Writing through the link must leave the link in place and write into its target.
    EXPECT_TRUE(fs::is_symlink(out_ / "link.xml"));
    // Nothing but the files written: no temporary beside them.
    std::vector<std::string> expected{"earlier.xml",
                                      "link.xml",
                                      "new022.xml",
                                      "new027.xml",
                                      std::string(246, 'n') + ".xml",
                                      std::string(251, 'm') + ".xml"};
    // The hand-written list is not in byte order (new… comes before the long n name, which comes
    // after the m name), so it is sorted before the comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(out_), expected);
}

}  // namespace
}  // namespace karuneo
