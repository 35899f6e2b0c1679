#include "core/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_in_child.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using karuneo::test::FolderNames;
using karuneo::test::ReadBytes;
using karuneo::test::RunInChild;
using karuneo::test::WriteBytes;

// CP932 bytes: 財務 8D E0 96 B1, ア 83 41, ヂ 83 61, ゾ 83 5D, ソ 83 5C.
const std::string kZaimu = "\x8D\xE0\x96\xB1";

class IniFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir.path() / "settings.ini";
};

TEST_F(IniFileTest, ReadsWithWindowsNameAndValueRules) {
    WriteBytes(file,
               "; leading comment\r\n"
               "Orphan=before any section\r\n"
               "[Local]\r\n"
               "  HostName =  server1  \r\n"
               "Empty=\r\n"
               "Quoted=\"  spaced  \"\r\n"
               "Single='x'\r\n"
               "Half=\"open\r\n"
               "Dup=first\r\n"
               "Dup=second\r\n"
               "not a key line\r\n"
               "; Hidden=comment\r\n"
               "Eq=a=b\r\n"
               "[ Other ] trailing text\r\n"
               "Key=other\r\n"
               "[LOCAL]\r\n"
               "Late=in a second LOCAL section\r\n");
    IniFile ini(file);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Local", "HostName", "server1"},
        {"LOCAL", "hostname", "server1"},
        {" local ", " HOSTNAME ", "server1"},
        {"Local", "Empty", ""},  // present and empty: not the fallback
        {"Local", "Quoted", "  spaced  "},
        {"Local", "Single", "x"},
        {"Local", "Half", "\"open"},
        {"Local", "Dup", "first"},
        {"Local", "Eq", "a=b"},
        {"Other", "key", "other"},
        {"Local", "Hidden", "<none>"},
        {"Local", "not a key line", "<none>"},
        {"Local", "Late", "<none>"},  // only the first section of a name counts
        {"Local", "Orphan", "<none>"},
        {"Missing", "HostName", "<none>"},
        {"Local", "Missing", "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, "<none>"), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.readString("Local", "Missing"), "");
    EXPECT_TRUE(ini.valueExists("local", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("Local", "Hidden"));
    EXPECT_TRUE(ini.sectionExists("other"));
    EXPECT_FALSE(ini.sectionExists("Orphan"));
    const IniSnapshot snapshot = ini.snapshot();
    WriteBytes(file, "[Local]\r\nHostName=changed after the snapshot\r\n");
    for (const auto& c : cases) {
        // A snapshot answers as the file did when it was taken, whatever the file holds later.
        EXPECT_EQ(snapshot.readString(c.section, c.key, "<none>"), c.expected)
            << "snapshot " << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.readString("Local", "HostName"), "changed after the snapshot");
    EXPECT_EQ(IniSnapshot().readString("Local", "HostName", "<none>"), "<none>");
}

TEST_F(IniFileTest, ReadsIntegersWithFallback) {
    WriteBytes(file, "[N]\na=12\nb= -7 \nc=+3\nd=12abc\ne=\nf=abc\ng=99999999999\nh=0x10\ni=1.5\n");
    IniFile ini(file);
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 12}, {"b", -7}, {"c", 3},  {"d", 42}, {"e", 42},
                 {"f", 42}, {"g", 42}, {"h", 42}, {"i", 42}, {"missing", 42}};
    const IniSnapshot snapshot = ini.snapshot();
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readInteger("N", c.key, 42), c.expected) << c.key;
        EXPECT_EQ(snapshot.readInteger("N", c.key, 42), c.expected) << "snapshot " << c.key;
    }
}

TEST_F(IniFileTest, ToleratesLfOnlyGarbageAndTrailingLineWithoutBreak) {
    WriteBytes(file, "\x01\x02garbage\xFF\n[broken header\n]\n[S]\nk=v\n\xFF\xFE\x80\nk2 = v2");
    IniFile ini(file);
    EXPECT_EQ(ini.readString("S", "k"), "v");
    EXPECT_EQ(ini.readString("S", "k2"), "v2");
    EXPECT_EQ(ini.readSectionNames(), (std::vector<std::string>{"S"}));
}

TEST_F(IniFileTest, Utf8ByteOrderMarkIsSkippedAndKept) {
    WriteBytes(file, "\xEF\xBB\xBF[Zaimu]\r\nAppTitle=財務\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.readString("Zaimu", "AppTitle"), "財務");
    ini.writeString("Zaimu", "AppName", "帳簿");
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[Zaimu]\r\nAppTitle=財務\r\nAppName=帳簿\r\n");
}

TEST_F(IniFileTest, JapaneseTextIsCp932OnDiskAndFoldsOnlyAsciiLetters) {
    IniFile ini(file);
    ini.writeString("ゾーン", "ア", "財務");
    // ゾ carries a "]" trail byte and ア an "A": neither may confuse parsing or case folding.
    EXPECT_EQ(ReadBytes(file), "[\x83\x5D\x81\x5B\x83\x93]\r\n\x83\x41=" + kZaimu + "\r\n");
    EXPECT_EQ(ini.readString("ゾーン", "ア"), "財務");
    EXPECT_EQ(ini.readString("ゾーン", "ヂ", "<none>"), "<none>");  // 83 61 is 83 41 with "a"
    EXPECT_EQ(ini.readSectionNames(), (std::vector<std::string>{"ゾーン"}));

    // Bytes that are not CP932 read as U+FFFD and survive a rewrite of another line untouched.
    WriteBytes(file, "[S]\r\nbad=\x81\x20x\r\nok=1\r\n");
    EXPECT_EQ(ini.readString("S", "bad"), "\xEF\xBF\xBD x");
    ini.writeString("S", "ok", "2");
    EXPECT_EQ(ReadBytes(file), "[S]\r\nbad=\x81\x20x\r\nok=2\r\n");
}

TEST_F(IniFileTest, ReadsWholeSectionsAndSectionNames) {
    WriteBytes(file,
               "[A]\r\nx=1\r\n\r\n; note\r\n  loose line  \r\ny = \"2\" \r\n"
               "[b]\r\n[B]\r\nz=3\r\n[C]\r\n");
    IniFile ini(file);
    EXPECT_EQ(ini.readSection("a"), (std::vector<IniEntry>{{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(ini.readSectionLines("A"), (std::vector<std::string>{"x=1", "loose line", "y = \"2\""}));
    EXPECT_TRUE(ini.readSection("B").empty());  // the first [b] is empty
    EXPECT_TRUE(ini.readSectionLines("C").empty());
    EXPECT_TRUE(ini.readSection("missing").empty());
    EXPECT_EQ(ini.readSectionNames(), (std::vector<std::string>{"A", "b", "C"}));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsNotCreatedByErasing) {
    IniFile ini(dir.path() / "none" / "absent.ini");
    EXPECT_EQ(ini.readString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(ini.readInteger("S", "k", 7), 7);
    EXPECT_TRUE(ini.readSection("S").empty());
    EXPECT_TRUE(ini.readSectionNames().empty());
    IniFile sibling(file);
    sibling.eraseSection("S");
    sibling.deleteKey("S", "k");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndOrder) {
    IniFile ini(file);
    ini.writeString("LOCAL", "HOSTNAME", "pc1");
    EXPECT_EQ(ReadBytes(file), "[LOCAL]\r\nHOSTNAME=pc1\r\n");

    WriteBytes(file,
               "; top comment\n"
               "[Local]\n"
               "HostName=old\n"
               "junk line\n"
               "User=u\n"
               "\n"
               "; about the next section\n"
               "[Server]\n"
               "Port=3050\n");
    ini.writeString("local", "hostname", "new");       // replaced in place, spelling kept
    ini.writeString("LOCAL", "Password", " secret ");  // after the last key of the section
    ini.writeInteger("Server", "Timeout", -5);
    ini.writeString("New", "Key", "value");  // a new section at the end
    EXPECT_EQ(ReadBytes(file),
              "; top comment\r\n"
              "[Local]\r\n"
              "HostName=new\r\n"
              "junk line\r\n"
              "User=u\r\n"
              "Password= secret \r\n"
              "\r\n"
              "; about the next section\r\n"
              "[Server]\r\n"
              "Port=3050\r\n"
              "Timeout=-5\r\n"
              "\r\n"
              "[New]\r\n"
              "Key=value\r\n");
    EXPECT_EQ(ini.readString("Local", "Password"), "secret");
    EXPECT_EQ(IniFile(file).readInteger("server", "timeout", 0), -5);  // another object sees it at once
}

TEST_F(IniFileTest, ErasesSectionsAndKeys) {
    WriteBytes(file, "[A]\r\nk=1\r\nK=dup\r\nm=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\n");
    IniFile ini(file);
    ini.deleteKey("a", "K");  // every k of the first A; other sections untouched
    EXPECT_EQ(ReadBytes(file), "[A]\r\nm=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\n");
    ini.eraseSection("A");  // both spellings
    EXPECT_EQ(ReadBytes(file), "[B]\r\nk=3\r\n");
    ini.deleteKey("B", "missing");
    ini.eraseSection("missing");
    EXPECT_EQ(ReadBytes(file), "[B]\r\nk=3\r\n");
}

TEST_F(IniFileTest, ReplacesASectionAndSetsSeveralKeysInOneRewrite) {
    WriteBytes(file, "[A]\r\nold=1\r\n[B]\r\nk=3\r\n[a]\r\nold=2\r\n");
    IniFile ini(file);
    ini.replaceSection("A", {{"x", "1"}, {"y", "財務"}});  // both spellings go, one section comes back
    EXPECT_EQ(ReadBytes(file), "[B]\r\nk=3\r\n\r\n[A]\r\nx=1\r\ny=" + kZaimu + "\r\n");
    ini.writeStrings("B", {{"k", "4"}, {"n", "5"}});
    EXPECT_EQ(ReadBytes(file), "[B]\r\nk=4\r\nn=5\r\n\r\n[A]\r\nx=1\r\ny=" + kZaimu + "\r\n");
    // A bad key anywhere in the batch leaves the file as it was.
    const std::string before = ReadBytes(file);
    EXPECT_THROW(ini.writeStrings("B", {{"k", "6"}, {"bad=key", "7"}}), EIniFileError);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(IniFileTest, ReplacesSeveralSectionsAndSetsAndRemovesKeysInOneRewrite) {
    const std::string start =
        "; head\r\n[DATASTS]\r\nSTATUS=1\r\nOPCODE=7\r\n[OTHER]\r\nk=v\r\n[DATAINFO]\r\nold=1\r\n";
    WriteBytes(file, start);
    IniFile ini(file);
    // The same file as two replaceSection calls in a row give.
    ini.replaceSections(
        {{"DATASTS", {{"STATUS", "2"}, {"OPCODE", "10001"}}}, {"DATAINFO", {{"SHOUGOU", "財務"}}}});
    const std::string both = ReadBytes(file);
    WriteBytes(file, start);
    ini.replaceSection("DATASTS", {{"STATUS", "2"}, {"OPCODE", "10001"}});
    ini.replaceSection("DATAINFO", {{"SHOUGOU", "財務"}});
    EXPECT_EQ(both, ReadBytes(file));
    EXPECT_EQ(
        both,
        "; head\r\n[OTHER]\r\nk=v\r\n[DATASTS]\r\nSTATUS=2\r\nOPCODE=10001\r\n\r\n[DATAINFO]\r\nSHOUGOU=" +
            kZaimu + "\r\n");

    // Set one key and remove two (one of them missing) of the same section at once.
    ini.writeStrings("DATASTS", {{"STATUS", "1"}}, {"OPCODE", "OPERATOR"});
    EXPECT_EQ(ini.readSection("DATASTS"), (std::vector<IniEntry>{{"STATUS", "1"}}));
    EXPECT_EQ(ini.readString("OTHER", "k"), "v");

    // A bad name in any part of a batch leaves the file as it was: nothing is written piecemeal.
    const std::string before = ReadBytes(file);
    EXPECT_THROW(ini.replaceSections({{"DATASTS", {{"STATUS", "9"}}}, {"DATAINFO", {{"bad=key", "1"}}}}),
                 EIniFileError);
    EXPECT_THROW(ini.replaceSections({{"DATASTS", {{"STATUS", "9"}}}, {"BAD]", {}}}), EIniFileError);
    EXPECT_THROW(ini.writeStrings("DATASTS", {{"STATUS", "9"}, {"bad=key", "1"}}, {"STATUS"}), EIniFileError);
    EXPECT_EQ(ReadBytes(file), before);
}

// A rewrite replaces the file by a new one; writing values again as they are leaves the file
// itself alone, unless its bytes would change (line ends are written as CRLF).
TEST_F(IniFileTest, WritingWhatIsThereAlreadyDoesNotReplaceTheFile) {
    // Whether the path still names the file that `fd` holds open (an open file's inode cannot be
    // given to a new file meanwhile).
    auto samefile = [&](int fd) {
        struct stat opened {};
        struct stat named {};
        return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 &&
               opened.st_ino == named.st_ino;
    };
    WriteBytes(file, "[S]\r\nk=v\r\nm=" + kZaimu + "\r\n");
    IniFile ini(file);
    const int held = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ini.writeString("S", "k", "v");
    ini.writeStrings("S", {{"m", "財務"}, {"k", "v"}}, {"absent"});
    ini.replaceSections({{"S", {{"k", "v"}, {"m", "財務"}}}});
    EXPECT_TRUE(samefile(held));
    ini.writeString("S", "k", "w");
    EXPECT_FALSE(samefile(held));
    EXPECT_EQ(ini.readString("S", "k"), "w");
    ::close(held);

    WriteBytes(file, "[S]\nk=v\n");
    const int lf = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(lf, 0);
    ini.writeString("S", "k", "v");
    EXPECT_FALSE(samefile(lf));
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=v\r\n");
    ::close(lf);
}

TEST_F(IniFileTest, RefusesWhatCannotBeWrittenAndLeavesTheFileAlone) {
    WriteBytes(file, "[S]\r\nk=v\r\n");
    IniFile ini(file);
    EXPECT_THROW(ini.writeString("S", "k", "emoji \xF0\x9F\x98\x80"), EIniFileError);  // not in CP932
    EXPECT_THROW(ini.writeString("S", "k", "two\r\nlines"), EIniFileError);
    EXPECT_THROW(ini.writeString("S", "a=b", "v"), EIniFileError);
    EXPECT_THROW(ini.writeString("S", " ", "v"), EIniFileError);
    EXPECT_THROW(ini.writeString("S]", "k", "v"), EIniFileError);
    EXPECT_THROW(ini.writeString("", "k", "v"), EIniFileError);
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=v\r\n");
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"settings.ini"}));
}

TEST_F(IniFileTest, IoFailuresThrowNamingThePath) {
    fs::create_directory(dir.path() / "folder.ini");
    IniFile folder(dir.path() / "folder.ini");
    try {
        folder.readString("S", "k");
        FAIL() << "reading a folder must fail";
    } catch (const EIniFileError& e) {
        EXPECT_NE(std::string(e.what()).find("folder.ini"), std::string::npos) << e.what();
        EXPECT_EQ(e.path(), dir.path() / "folder.ini");
    }

    IniFile noFolder(dir.path() / "missing" / "x.ini");
    try {
        noFolder.writeString("S", "k", "v");
        FAIL() << "writing into a missing folder must fail";
    } catch (const EIniFileError& e) {
        EXPECT_NE(std::string(e.what()).find((dir.path() / "missing" / "x.ini").string()), std::string::npos)
            << e.what();
    }
}

// The rewrite goes through a temporary file: when writing it fails, the old file stays whole and
// no temporary file is left behind.
TEST_F(IniFileTest, FailedWriteLeavesOldFileIntact) {
    const std::string original = "[S]\r\nk=old\r\n";
    WriteBytes(file, original);
    int code = RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16;  // smaller than the new content
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        try {
            IniFile(file).writeString("S", "k", std::string(100, 'x'));
        } catch (const EIniFileError& e) {
            return std::string(e.what()).find(file.string()) != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "1: no error, 2: message without path, 3: limit not set";
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"settings.ini"}));
}

TEST_F(IniFileTest, UnwritableFolderLeavesOldFileIntact) {
    const std::string original = "[S]\r\nk=old\r\n";
    WriteBytes(file, original);
    fs::permissions(file, fs::perms::all);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    auto attempt = [&] {
        try {
            IniFile(file).writeString("S", "k", "new");
        } catch (const EIniFileError& e) {
            return std::string(e.what()).find(file.string()) != std::string::npos ? 0 : 2;
        }
        return 1;
    };
    int code;
    if (::geteuid() == 0) {
        // Permissions do not bind root: try as an ordinary user in a child process. The folder
        // is owned by root, so that user cannot create the temporary file in it.
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no unprivileged user to test with";
        code = RunInChild([&] {
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return 3;
            return attempt();
        });
    } else {
        fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
        code = attempt();
        fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(code, 0) << "1: no error, 2: message without path, 3: could not drop privileges";
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"settings.ini"}));
}

}  // namespace
}  // namespace karuneo
