/*
 * Tests the checks made on an intermediate file's output path before anything is written.
 * IsFirebirdDatabaseFile judges a file by the header bytes that Header builds. CheckOutputPath
 * returns a TOutputPathCheck holding a problem code, a reason text and the resolved target.
 * OutputPathTest builds a data folder with a database file and an information file, and a separate
 * output folder, inside a TempDir. One test plants folders, a FIFO, a database copy, a read-only
 * file and links, and expects each to be refused without being touched; the other expects ordinary
 * paths and links to be accepted with their resolved target.
 */
#include "platform/output_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace karuneo::platform {
namespace {

namespace fs = std::filesystem;
using karuneo::test::WriteBytes;
using P = TOutputPathProblem;

// The first 20 bytes of a database header page as the embedded engine writes it: page type 1,
// page size 16384 at 16, on-disk structure 12 with the Firebird flag at 18.
std::string Header(unsigned char type = 1, std::uint16_t pageSize = 16384, std::uint16_t ods = 0x800C) {
    // The 64 bytes start as zeros, so every field not set below reads as zero; the "too short"
    // case cuts this to 19 bytes, ending inside the structure-version field.
    std::string h(64, '\0');
    h[0] = static_cast<char>(type);
    h[4] = 0x34;
    // The two 16-bit fields are stored low byte first: 16384 is 0x4000, giving byte 16 = 0x00 and
    // byte 17 = 0x40.
    h[16] = static_cast<char>(pageSize & 0xFF);
    h[17] = static_cast<char>(pageSize >> 8);
    // With the default 0x800C, byte 18 is 0x0C and byte 19 is 0x80.
    h[18] = static_cast<char>(ods & 0xFF);
    h[19] = static_cast<char>(ods >> 8);
    return h;
}

// The cases show which fields decide the result: header page type 1, a page size that is a power
// of two, and a non-zero structure version with or without the high flag.
TEST(FirebirdHeader, RecognisesTheHeaderPageAndNothingElse) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool database;
    } cases[] = {
        {"Firebird 3 header", Header(), true},
        {"8 KB pages, ODS 11", Header(1, 8192, 0x800B), true},
        {"old ODS 10 without the flag", Header(1, 4096, 10), true},
        {"a data page, not the header", Header(5), false},
        {"page size that is no power of two", Header(1, 1000), false},
        {"no structure version", Header(1, 16384, 0), false},
        {"an earlier intermediate file", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT/>",
         false},
        {"too short", Header().substr(0, 19), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path() / "f";
        WriteBytes(file, c.bytes);
        EXPECT_EQ(IsFirebirdDatabaseFile(file), c.database) << c.what;
    }
    // A missing path and a folder both give false rather than an error.
    EXPECT_FALSE(IsFirebirdDatabaseFile(dir.path() / "missing"));
    EXPECT_FALSE(IsFirebirdDatabaseFile(dir.path()));
}

TEST(OutputPath, RootRefusalTextsFollowTheFilePage) {
    // The refusal line is the warning text's first line alone; the warning adds a second line, and
    // both of its lines end in \r.
    EXPECT_EQ(SystemRootRefusalLine("/"), "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。");
    EXPECT_EQ(SystemRootWarningText("/"),
              "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r"
              "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r");
}

class OutputPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data / "sub");
        fs::create_directories(out);
        // The data folder's database gets a real header, which the end of the refusal test reads
        // back to confirm it was left intact.
        WriteBytes(data / "qxacc.fdb", Header());
        WriteBytes(data / "qxacc.ini", "[DATASTS]\r\nSTATUS=1\r\n");
    }
    test::TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path out = dir.path() / "out";
};

TEST_F(OutputPathTest, RefusesEveryPathThatWouldDestroyOrMisplaceSomething) {
    fs::create_directory(out / "folder");
    ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0644), 0);
    WriteBytes(out / "copy.fdb", Header());
    WriteBytes(out / "protected.xml", "kept");
    // Only read bits remain, so no one may write the file, which should give the ReadOnly problem.
    fs::permissions(out / "protected.xml", fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink(data / "qxacc.fdb", out / "to-database.xml");
    fs::create_symlink(data, out / "data-alias");
    // The link points to a file in / that does not exist, yet the resolved location is still
    // straight in /, so it is refused as SystemRoot.
    fs::create_symlink("/karuneo-test-nothing.xml", out / "to-root.xml");
    // Two links pointing at each other can never resolve, which the check reports as not a regular
    // file.
    fs::create_symlink("loop-b", out / "loop-a");
    fs::create_symlink("loop-a", out / "loop-b");
    WriteBytes(out / "plain", "x");

    struct Case {
        const char* what;
        fs::path path;
        P problem;
        const char* text;
    } cases[] = {
        {"nothing given", fs::path(), P::NoFileName, "中間ﾌｧｲﾙが指定されていません。"},
        {"a folder name ending in /", out / "folder" / "", P::NoFileName, "中間ﾌｧｲﾙが指定されていません。"},
        {"straight in /", "/a.xml", P::SystemRoot, "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。"},
        {"a link into /", out / "to-root.xml", P::SystemRoot, "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下"},
        {"a missing folder", out / "missing" / "a.xml", P::NoFolder, "保存先フォルダがありません"},
        {"a file as folder", out / "plain" / "a.xml", P::NoFolder, "保存先フォルダがありません"},
        {"the database itself", data / "qxacc.fdb", P::InDataFolder, "会計データのフォルダ内"},
        {"the information file", data / "qxacc.ini", P::InDataFolder, "会計データのフォルダ内"},
        {"a new file beside them", data / "new.xml", P::InDataFolder, "会計データのフォルダ内"},
        {"a sub-folder of the data", data / "sub" / "a.xml", P::InDataFolder, "会計データのフォルダ内"},
        {"a link to the database", out / "to-database.xml", P::InDataFolder, "会計データのフォルダ内"},
        {"the data folder by another name", out / "data-alias" / "a.xml", P::InDataFolder,
         "会計データのフォルダ内"},
        {"a folder", out / "folder", P::NotRegularFile, "通常のファイル以外"},
        {"a FIFO", out / "fifo", P::NotRegularFile, "通常のファイル以外"},
        {"a loop of links", out / "loop-a", P::NotRegularFile, "通常のファイル以外"},
        {"a copy of a database", out / "copy.fdb", P::Database, "データベースファイル"},
        {"a read-only file", out / "protected.xml", P::ReadOnly, "読み取り専用"},
    };
    for (const auto& c : cases) {
        // Every case is checked against data as the chosen data folder, so links that lead into it
        // count as inside it.
        const TOutputPathCheck check = CheckOutputPath(c.path, data);
        EXPECT_EQ(check.problem, c.problem) << c.what << ": " << check.reason;
        EXPECT_NE(check.reason.find(c.text), std::string::npos) << c.what << ": " << check.reason;
        // Every refusal for a non-empty path includes a line naming the file after a \r; an empty
        // path has no such line.
        if (!c.path.empty()) {
            EXPECT_NE(check.reason.find("\rファイル: "), std::string::npos) << c.what;
        }
    }
    // A device node of the test's own (only root may make one): refused like any other device.
    const fs::path device = out / "null";
    // mknod for a character device fails without privilege, and then both device cases are
    // skipped, /dev/null included.
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        EXPECT_EQ(CheckOutputPath(device, data).problem, P::NotRegularFile);
        EXPECT_EQ(CheckOutputPath("/dev/null", data).problem, P::NotRegularFile);
    }
    // Nothing was touched on the way.
    EXPECT_EQ(IsFirebirdDatabaseFile(data / "qxacc.fdb"), true);
    EXPECT_TRUE(fs::is_fifo(out / "fifo"));
    EXPECT_FALSE(fs::exists(data / "new.xml"));
    EXPECT_FALSE(fs::exists("/karuneo-test-nothing.xml"));
}

TEST_F(OutputPathTest, AcceptsNewFilesEarlierFilesAndLinksToThemWithTheirTarget) {
    WriteBytes(out / "earlier.xml", "<?xml version=\"1.0\"?><REPORT/>");
    fs::create_symlink("earlier.xml", out / "link.xml");
    struct Case {
        const char* what;
        fs::path path;
        fs::path target;
    } cases[] = {
        {"a new file", out / "new.xml", out / "new.xml"},
        {"an earlier intermediate file", out / "earlier.xml", out / "earlier.xml"},
        {"a link to it", out / "link.xml", out / "earlier.xml"},
        {"a path with ..", out / "sub" / ".." / "new.xml", out / "new.xml"},
    };
    // Each expected target is the canonical output folder plus a file name, so the link resolves
    // to earlier.xml and the ".." step collapses; canonical also resolves any links in the
    // temporary folder's own path.
    for (const auto& c : cases) {
        const TOutputPathCheck check = CheckOutputPath(c.path, data);
        EXPECT_TRUE(check.ok()) << c.what << ": " << check.reason;
        EXPECT_EQ(check.target, fs::canonical(out) / c.target.filename()) << c.what;
        // An accepted path carries an empty reason.
        EXPECT_TRUE(check.reason.empty());
    }
    // Without a chosen data set only the data-folder rule is left out.
    EXPECT_TRUE(CheckOutputPath(data / "new.xml", fs::path()).ok());
    EXPECT_EQ(CheckOutputPath(data / "qxacc.fdb", fs::path()).problem, P::Database);
}

}  // namespace
}  // namespace karuneo::platform
