// karuneo-export on data sets that the data module must refuse or carry over, each made by the
// administration program's code and then broken by the test: the exit code, what the run says,
// and what becomes of an earlier file at the output path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/ini_file.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"
#include "support/files.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using karuneo::test::FolderNames;
using karuneo::test::ReadBytes;

class DataFaultsExport : public test::ExportProcessTest {
protected:
    // A general data set with generated books, made where the database can be made and then moved
    // to `folder` (the library cannot make one in some of the folders these tests need).
    fs::path makeDataSet(const std::string& folderName) {
        const fs::path made = dir_.path() / "made";
        admin::CreateUserDatabase(made, admin::GenerateBooks(admin::BooksKind::General, 2025, 3, 200));
        const fs::path folder = dir_.path() / folderName;
        fs::rename(made, folder);
        return folder;
    }

    // The output folder with an earlier file at the output path.
    fs::path earlierOutput() {
        const fs::path out = dir_.path() / "out" / "a.xml";
        fs::create_directories(out.parent_path());
        std::ofstream(out, std::ios::binary) << kEarlier;
        return out;
    }

    int exportTo(const fs::path& data, const fs::path& out, std::string* log) {
        return run("--data '" + data.string() + "' --out '" + out.string() + "'", log);
    }

    static constexpr const char* kEarlier = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<REPORT/>\r\n";
};

// Data sets the data module refuses: the run fails before anything is written, says why, and the
// earlier file stays byte for byte, with nothing left beside it.
TEST_F(DataFaultsExport, ARefusedDataSetWritesNothingAndKeepsTheEarlierFile) {
    const struct {
        const char* what;
        std::string folder;
        std::function<void(const fs::path&)> breakIt;
        std::string said;
    } cases[] = {
        {"first month of use 13", "kaisino",
         [](const fs::path& data) { test::ExecuteOn(data / "qxacc.fdb", {"UPDATE ACCDEF1 SET KAISINO=13"}); },
         "基本情報の取得に失敗しました。\n\n\n[詳細情報]\n基本設定の開始月（KAISINO）が13になっています。\n"
         "開始月は1～12の値でなければなりません。\nデータが損傷している可能性があります。"},
        {"a ':' in the folder name", "2024:03", nullptr,
         "ユーザーデータベースの接続処理に失敗しました。\nフォルダ名に「:」が含まれているため、"
         "データベースを開くことができません。"},
        {"a folder name that is not UTF-8", "s\x82\xa0j", nullptr,
         "ユーザーデータベースの接続処理に失敗しました。\nフォルダ名に文字として読めないバイト（UTF-8 "
         "でない名前）"
         "が含まれているため、データベースを開くことができません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = makeDataSet(c.folder);
        if (c.breakIt) c.breakIt(data);
        const fs::path out = earlierOutput();

        std::string log;
        EXPECT_EQ(exportTo(data, out, &log), 2) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(ReadBytes(out), kEarlier);
        EXPECT_EQ(FolderNames(out.parent_path()), std::vector<std::string>{"a.xml"});
        fs::remove_all(out.parent_path());
        fs::remove_all(data);
    }
}

// A client name with a line break and with bytes that are no Shift_JIS character: the data set's
// information file holds it in a form it can, the run says so, and the file is written.
TEST_F(DataFaultsExport, AClientNameTheInformationFileCannotHoldStillExports) {
    const fs::path data = makeDataSet("name");
    test::ExecuteOn(data / "qxacc.fdb",
                    {"UPDATE ACCDEF1 SET SHOUGOU = '山田' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                     "CAST(x'85404142' AS VARCHAR(4) CHARACTER SET OCTETS)"});
    const fs::path out = earlierOutput();

    std::string log;
    EXPECT_EQ(exportTo(data, out, &log), 0) << log;
    const fs::path ini = data / "qxacc.ini";
    EXPECT_NE(log.find("karuneo-export: warning: " + ini.string() +
                       " [DATAINFO] SHOUGOU: 改行を空白、U+FFFD を \"&#65533;\" に置き換えて保存しました。"),
              std::string::npos)
        << log;
    EXPECT_EQ(IniFile(ini).readString("DATAINFO", "SHOUGOU"), "山田 &#65533;AB");
    EXPECT_EQ(IniFile(ini).readInteger("DATASTS", "STATUS", 0), 1) << "released at the end";
    EXPECT_NE(ReadBytes(out), kEarlier);
    EXPECT_NO_THROW(test::ReadXmlFile(out));
}

}  // namespace
}  // namespace karuneo
