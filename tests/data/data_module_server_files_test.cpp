// File operations of the data module: local in stand-alone mode, refused in client mode until
// the server procedures exist.
#include <gtest/gtest.h>

#include <fstream>

#include "data/server_files.h"
#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// Creates missing parent folders first, so a test can place a file at any depth in one call.
void touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A missing file gives an empty string, since the stream simply yields nothing.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Mode 0 acts on the local disk: making an existing folder still succeeds, a file path is not a
// folder, and removal with false deletes the whole tree, then fails once it is gone.
TEST_F(DataModuleTest, LocalFolderOperations) {
    const fs::path folder = dir.path() / "a" / "b" / "c";
    EXPECT_FALSE(dm.ServerDirExists(folder.string(), 0));
    EXPECT_TRUE(dm.ServerMakeDir(folder.string(), 0));
    EXPECT_TRUE(dm.ServerDirExists(folder.string(), 0));
    EXPECT_TRUE(dm.ServerMakeDir(folder.string(), 0));  // already there
    touch(folder / "f.txt");
    EXPECT_FALSE(dm.ServerDirExists((folder / "f.txt").string(), 0));
    EXPECT_TRUE(dm.ServerRemoveDir((dir.path() / "a").string(), false, 0));
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
    EXPECT_FALSE(dm.ServerRemoveDir((dir.path() / "a").string(), false, 0));
    EXPECT_TRUE(messages.shown.empty());
}

// Copy overwrites an existing target, move refuses one and leaves the source in place, and
// deleting a missing file returns false.
TEST_F(DataModuleTest, LocalFileOperations) {
    const fs::path src = dir.path() / "src" / "qxacc.fbk";
    touch(src, "backup");
    EXPECT_TRUE(dm.ServerFileExists(src.string(), 0));
    EXPECT_FALSE(dm.ServerFileExists(src.parent_path().string(), 0));  // a folder is no file

    const fs::path copy = dir.path() / "dst" / "copy.fbk";
    fs::create_directories(copy.parent_path());
    touch(copy, "old");
    EXPECT_TRUE(dm.ServerCopyFile(src.string(), copy.string(), 0));  // replaces without asking
    EXPECT_EQ(readAll(copy), "backup");

    const fs::path moved = dir.path() / "dst" / "moved.fbk";
    EXPECT_FALSE(dm.ServerMoveFile(src.string(), copy.string(), 0));  // the target exists
    EXPECT_TRUE(dm.ServerMoveFile(src.string(), moved.string(), 0));
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(readAll(moved), "backup");

    EXPECT_TRUE(dm.ServerDeleteFile(moved.string(), false, 0));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_FALSE(dm.ServerDeleteFile(moved.string(), false, 0));
}

// With true, items go to the Trash under the fixture's xdg directory: the item lands in files/, a
// .trashinfo in info/ records its path with space and percent written as %20 and %25, and a
// clashing name gets .2 added.
TEST_F(DataModuleTest, UndoableRemovalGoesToTheTrash) {
    const fs::path file = dir.path() / "work" / "a b%.txt";
    touch(file, "keep me");
    const fs::path folder = dir.path() / "work" / "0007";
    touch(folder / "qxacc.ini");
    EXPECT_TRUE(dm.ServerDeleteFile(file.string(), true, 0));
    EXPECT_TRUE(dm.ServerRemoveDir(folder.string(), true, 0));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));

    const fs::path trash = dir.path() / "xdg" / "Trash";
    EXPECT_EQ(readAll(trash / "files" / "a b%.txt"), "keep me");
    EXPECT_TRUE(fs::exists(trash / "files" / "0007" / "qxacc.ini"));
    const std::string info = readAll(trash / "info" / "a b%.txt.trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
    EXPECT_NE(info.find("/work/a%20b%25.txt\n"), std::string::npos);
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);

    // A second item of the same name gets a name of its own in the trash.
    touch(file, "second");
    EXPECT_TRUE(dm.ServerDeleteFile(file.string(), true, 0));
    EXPECT_EQ(readAll(trash / "files" / "a b%.txt.2"), "second");
    EXPECT_TRUE(fs::exists(trash / "info" / "a b%.txt.2.trashinfo"));
}

// Each spelling of root or /usr, with spaces, a trailing slash, .. or a symlink to /, is refused
// with exactly one message quoting the path as given, and /usr/bin is still there afterwards.
TEST_F(DataModuleTest, RootAndSystemFolderAreNeverRemoved) {
    fs::create_directory_symlink("/", dir.path() / "rootlink");
    const std::string refused[] = {"/",     " / ",         "/usr",
                                   "/usr/", "/usr/../usr", (dir.path() / "rootlink").string()};
    for (const std::string& f : refused) {
        messages.shown.clear();
        EXPECT_FALSE(dm.ServerRemoveDir(f, false, 0)) << f;
        ASSERT_EQ(messages.shown.size(), 1u) << f;
        EXPECT_EQ(messages.shown[0].text, "ルート・システムディレクトリは、削除できません。<" + f + "> ");
    }
    EXPECT_TRUE(fs::exists("/usr/bin"));
    // A folder below a protected one is not itself protected; the second argument is the folder
    // compared against.
    EXPECT_FALSE(IsProtectedFolder("/usr/local/x", "/usr"));
    EXPECT_TRUE(IsProtectedFolder("/opt/sys", "/opt/sys"));
}

// Mode 1 refuses each operation with a message naming it, and the disk is left unchanged.
TEST_F(DataModuleTest, ClientModeFileOperationsAreRefusedPlainly) {
    const fs::path file = dir.path() / "f.txt";
    touch(file);
    EXPECT_FALSE(dm.ServerFileExists(file.string(), 1));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("サーバーへのファイル操作(FEXIST)に失敗しました。", 0), 0u);
    EXPECT_NE(messages.shown[0].text.find("まだ利用できません"), std::string::npos);
    EXPECT_FALSE(dm.ServerMakeDir((dir.path() / "new").string(), 1));
    EXPECT_FALSE(fs::exists(dir.path() / "new"));
    EXPECT_FALSE(dm.ServerMoveFile(file.string(), (dir.path() / "g.txt").string(), 1));
    EXPECT_TRUE(fs::exists(file));
}

// An unknown operation name, a blank path or a blank target each give false with no message shown.
TEST_F(DataModuleTest, ServerFileOperationRefusesBadArgumentsSilently) {
    EXPECT_FALSE(dm.ServerFileOperation("RENAME", "/a", "/b"));
    EXPECT_FALSE(dm.ServerFileOperation("fexist", "   "));
    EXPECT_FALSE(dm.ServerFileOperation("FCopy", "/a", " "));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace karuneo::data::test
