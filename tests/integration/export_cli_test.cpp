// karuneo-export as a whole process: exit codes, what it writes, what it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/cp932.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;

// Exit status and the combined log of one run, kept together so a failed check can print the log.
struct ProcessRun {
    int exitCode = -1;
    std::string output;  // standard error and output, UTF-8
};

class ExportCliTest : public test::ExportProcessTest {
protected:
    // Wraps the base fixture's run, which fills the log through the pointer and returns the exit
    // code.
    ProcessRun run(const std::string& args) {
        ProcessRun r;
        r.exitCode = ExportProcessTest::run(args, &r.output);
        return r;
    }

    // Every data set is generated books of the given kind made with the same fixed arguments,
    // written as a user database into a folder under the fixture's temporary directory.
    fs::path makeDataSet(const char* name, admin::BooksKind kind) {
        fs::path folder = dir_.path() / name;
        admin::CreateUserDatabase(folder, admin::GenerateBooks(kind, 2025, 3, 200));
        return folder;
    }
};

TEST_F(ExportCliTest, WritesTheIntermediateFileOfAGeneralDataSet) {
    fs::path data = makeDataSet("general", admin::BooksKind::General);
    fs::path out = dir_.path() / "out" / "a.xml";
    // The output folder is made first, so only the program itself can cause a failure here.
    fs::create_directories(out.parent_path());
    ProcessRun r = run("--data '" + data.string() + "' --out '" + out.string() +
                       "' --income-kind other --tax exclusive");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The file is Shift_JIS, so it is turned into UTF-8 before the text checks; the declaration, a
    // CRLF and the opening REPORT and SYSTEM tags must begin it exactly.
    const std::string xml = Cp932ToUtf8(bytes.str(), true);
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT><SYSTEM>", 0), 0u);
    // The option value "other" is expected to come out as income kind 2.
    EXPECT_NE(xml.find("<SYOTOKUSYURUI>2</SYOTOKUSYURUI>"), std::string::npos) << "income kind 2 chosen";
    EXPECT_NE(xml.find("<DATA>"), std::string::npos);
    EXPECT_NE(r.output.find("消費税計算区分: 税抜き"), std::string::npos) << r.output;
}

TEST_F(ExportCliTest, RefusesDataThatIsNotAnIndividualsAndWritesNothing) {
    fs::path data = makeDataSet("corporate", admin::BooksKind::Corporate);
    fs::path out = dir_.path() / "c.xml";
    ProcessRun r = run("--data '" + data.string() + "' --out '" + out.string() + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("指定された会計データは個人データではありません。"), std::string::npos)
        << r.output;
    // Corporate books are refused before any output file is created.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ExportCliTest, AMissingDataSetOrAnUnwritableOutputFailsWithoutAFile) {
    ProcessRun missing = run("--data '" + (dir_.path() / "nothing").string() + "' --out '" +
                             (dir_.path() / "m.xml").string() + "'");
    EXPECT_EQ(missing.exitCode, 2) << missing.output;
    EXPECT_NE(missing.output.find("データの接続に失敗しました。"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(dir_.path() / "m.xml"));

    fs::path data = makeDataSet("general", admin::BooksKind::General);
    // The parent folder is never created, so the write fails; the run still exits with 2 and
    // leaves no file.
    fs::path out = dir_.path() / "no-such-folder" / "x.xml";
    ProcessRun bad = run("--data '" + data.string() + "' --out '" + out.string() + "'");
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ExportCliTest, BadUsageExitsWith64) {
    // Exit 64 for an empty command line, a missing --out, a missing --data, an unknown --tax value
    // and an unknown option.
    for (const char* args : {"", "--data x", "--out y", "--data x --out y --tax maybe", "--bogus"}) {
        EXPECT_EQ(run(args).exitCode, 64) << args;
    }
}

}  // namespace
}  // namespace karuneo
