// karuneo-export on data sets and installations that are broken the way real ones break: every
// fault fails the run with its message, writes nothing and leaves an earlier file at the output
// path exactly as it was; text the file cannot carry is written in a form XML 1.0 allows and
// listed as a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/login_defaults.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"
#include "support/files.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using karuneo::test::ReadBytes;

// Runs `read` in a transaction on the user database, as the programs' login.
template <typename Read>
void ReadFrom(const fs::path& database, Read read) {
    db::Database db = db::Database::attach(database.string(), WithDefaultLogin<db::ConnectParams>());
    {
        db::Transaction tr(db);
        tr.start();
        read(db, tr);
        tr.commit();
    }
    db.detach();
}

// The first integer of the first row of a query.
std::int64_t QueryNumber(db::Database& db, db::Transaction& tr, const std::string& sql) {
    db::Statement q(db, tr, sql);
    q.open();
    const std::int64_t n = q.fetch() ? q.field(0u).asInt64() : -1;
    if (q.isOpen()) q.close();
    return n;
}

std::int64_t CountRows(const fs::path& database, const std::string& sql) {
    std::int64_t n = 0;
    ReadFrom(database, [&](db::Database& db, db::Transaction& tr) { n = QueryNumber(db, tr, sql); });
    return n;
}

// The first pointer page of a table and the page size, as the database itself records them.
struct PageOf {
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
};

PageOf PointerPageOf(const fs::path& database, const std::string& table) {
    PageOf out;
    ReadFrom(database, [&](db::Database& db, db::Transaction& tr) {
        out.page = QueryNumber(db, tr,
                               "SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R "
                               "ON R.RDB$RELATION_ID = P.RDB$RELATION_ID WHERE R.RDB$RELATION_NAME = '" +
                                   table + "' AND P.RDB$PAGE_TYPE = 4 AND P.RDB$PAGE_SEQUENCE = 0");
        out.pageSize = QueryNumber(db, tr, "SELECT MON$PAGE_SIZE FROM MON$DATABASE");
    });
    return out;
}

void ZeroPage(const fs::path& database, const PageOf& page) {
    std::fstream f(database, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(page.page * page.pageSize);
    const std::string zeros(static_cast<std::size_t>(page.pageSize), '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

class ExportFaultsTest : public test::ExportProcessTest {
protected:
    fs::path makeDataSet(admin::BooksKind kind = admin::BooksKind::General) {
        const fs::path folder = dir_.path() / "data";
        admin::CreateUserDatabase(folder, admin::GenerateBooks(kind, 2025, 5, 300));
        return folder;
    }

    // The files of a folder other than `keep`, to find temporaries left behind.
    static std::vector<std::string> OtherFiles(const fs::path& folder, const fs::path& keep) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path() != keep) names.push_back(e.path().filename().string());
        return names;
    }
};

struct FaultCase {
    const char* name;
    // Breaks the data set in `data` or the installation below `dir`; returns the program to run.
    std::function<std::string(const fs::path& data, const fs::path& dir)> breakIt;
    std::vector<std::string> expected;  // texts the output must hold
};

const std::string kProgram = KARUNEO_BINARY_DIR "/karuneo-export";

// A copy of the program in a folder of its own, with `appInfo` as its AppInfo.ini (none when
// empty): the program reads its identity from its own folder.
std::string ProgramWithAppInfo(const fs::path& dir, const std::string& appInfo) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::copy_file(kProgram, bin / "karuneo-export", fs::copy_options::overwrite_existing);
    if (!appInfo.empty()) std::ofstream(bin / "AppInfo.ini", std::ios::binary) << appInfo;
    return (bin / "karuneo-export").string();
}

const FaultCase kFaultCases[] = {
    {"a page of the balance table zeroed",
     [](const fs::path& data, const fs::path&) {
         ZeroPage(data / "qxacc.fdb", PointerPageOf(data / "qxacc.fdb", "KAMOKU_MS"));
         return kProgram;
     },
     {"試算表読込", "中間ファイルの作成に失敗しました。", "試算表の読込に失敗しました。"}},
    {"a column of a statement table dropped",
     [](const fs::path& data, const fs::path&) {
         test::ExecuteOn(data / "qxacc.fdb", {"ALTER TABLE AO_KYUUYO DROP GENSEN"});
         return kProgram;
     },
     {"青色申告決算書レコードの取得に失敗しました。", "GENSEN", "中間ファイルの作成に失敗しました。"}},
    {"a statement table dropped",
     [](const fs::path& data, const fs::path&) {
         test::ExecuteOn(data / "qxacc.fdb", {"DROP TABLE AO_NOTE"});
         return kProgram;
     },
     {"青色申告決算書レコードの取得に失敗しました。", "AO_NOTE", "中間ファイルの作成に失敗しました。"}},
    {"an asset the depreciation cannot compute",
     [](const fs::path& data, const fs::path&) {
         test::ExecuteOn(data / "qxacc.fdb",
                         {"UPDATE KS_SISAN SET TAIYOUYY = 0, ISINPFUTUSYOUKIN = 0 WHERE GSHOUHOU = 6"});
         return kProgram;
     },
     {"青色申告決算書レコードの取得に失敗しました。", "の減価償却費を計算できません。", "(REC ",
      "中間ファイルの作成に失敗しました。"}},
    {"no installed product recorded",
     [](const fs::path&, const fs::path& dir) {
         fs::remove(dir / "registry.ini");
         return kProgram;
     },
     {"のバージョンに対応していません。", "バージョン:8.0.0以降をインストールしてください。",
      "karuneo-admin init-system"}},
    {"an installed product below the required version",
     [](const fs::path&, const fs::path& dir) {
         TAppInfoRec app = DefaultAppInfo();
         (void)ReadAppInfo(fs::path(KARUNEO_BINARY_DIR) / "AppInfo.ini", app);
         platform::Registry(dir / "registry.ini")
             .writeValue(admin::InstalledProductKey(app), "Version", "7.9.9");
         return kProgram;
     },
     {"のバージョンに対応していません。", "records", "7.9.9"}},
    {"AppInfo.ini missing",
     [](const fs::path&, const fs::path& dir) { return ProgramWithAppInfo(dir, ""); },
     {"アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。", "AppInfo.ini is missing"}},
    {"AppInfo.ini without OEM",
     [](const fs::path&, const fs::path& dir) {
         return ProgramWithAppInfo(dir, "[Application]\r\nRegKey=SOFTWARE\\Moorvane\r\n");
     },
     {"アプリケーションの設定ファイル(AppInfo.ini)の値を参照できませんでした。", "\"OEM\""}},
};

TEST_F(ExportFaultsTest, EachFaultFailsTheRunAndKeepsTheEarlierFile) {
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        const fs::path data = makeDataSet();
        const fs::path outDir = dir_.path() / "out";
        fs::create_directories(outDir);
        const fs::path out = outDir / "intermediate.xml";
        const std::string earlier = "<?xml version=\"1.0\"?>\r\n<EARLIER/>";
        std::ofstream(out, std::ios::binary) << earlier;

        const std::string program = c.breakIt(data, dir_.path());
        std::string log;
        const int rc =
            run("--data '" + data.string() + "' --out '" + out.string() + "' --breakdowns", &log, program);

        EXPECT_EQ(rc, 2) << log;
        for (const std::string& text : c.expected)
            EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        EXPECT_EQ(ReadBytes(out), earlier);
        EXPECT_TRUE(OtherFiles(outDir, out).empty());

        fs::remove_all(data);
        fs::remove_all(outDir);
        fs::remove_all(dir_.path() / "bin");
        writeRegistry();  // as it was, for the next case
    }
}

// An old building of life 60 under the rules before April 2007 has every rate it needs.
TEST_F(ExportFaultsTest, OldAssetsOfLongLifeExport) {
    const fs::path folder = dir_.path() / "old";
    admin::GenerateOptions options;
    options.seed = 5;
    options.year = 2025;
    options.journalCount = 300;
    options.edgeCases = true;
    admin::CreateUserDatabase(folder, admin::GenerateBooks(options));
    test::ExecuteOn(folder / "qxacc.fdb",
                    {"DELETE FROM KS_SISAN WHERE NOT (TAIYOUYY = 60 AND SYUTODATE < '2007-04-01')"});
    ASSERT_EQ(CountRows(folder / "qxacc.fdb", "SELECT COUNT(*) AS N FROM KS_SISAN WHERE GSHOUHOU IN (1, 2)"),
              2);
    const fs::path out = dir_.path() / "old.xml";
    std::string log;
    ASSERT_EQ(run("--data '" + folder.string() + "' --out '" + out.string() + "' --breakdowns", &log), 0)
        << log;
    EXPECT_NO_THROW(test::ReadXmlFile(out));
}

TEST_F(ExportFaultsTest, ControlCharactersAndUnreadableBytesAreReplacedAndListed) {
    const fs::path data = makeDataSet();
    // BEL and ESC in the client name, a vertical tab in an employee's name, a byte pair that
    // Shift_JIS leaves unassigned in another's.
    test::ExecuteOn(
        data / "qxacc.fdb",
        {"UPDATE ACCDEF1 SET SHOUGOU = 'A' || ASCII_CHAR(7) || 'B' || ASCII_CHAR(27) || 'C'",
         "UPDATE AO_KYUUYO SET SIMEI = 'X' || ASCII_CHAR(11) || 'Y' WHERE SENJYU = 0 AND NUMBER = 1",
         "UPDATE AO_KYUUYO SET SIMEI = CAST(x'8540' AS VARCHAR(2) CHARACTER SET SJIS_0208) "
         "WHERE SENJYU = 0 AND NUMBER = 2"});
    const fs::path out = dir_.path() / "warned.xml";
    std::string log;
    const int rc = run("--data '" + data.string() + "' --out '" + out.string() + "' --breakdowns", &log);
    ASSERT_EQ(rc, 0) << log;

    const test::XmlDocument doc = test::ReadXmlFile(out);  // throws on anything XML 1.0 cannot carry
    EXPECT_EQ(doc.root.textAt("BASIC/KOMONSAKINAME"), "A B C");
    const test::XmlElement& kyuyo = doc.root.at("DATA/EIGYOUSYOTOKU/KYUURYOUTINGIN");
    ASSERT_GE(kyuyo.children.size(), 2u);
    EXPECT_EQ(kyuyo.children[0].textAt("SIMEI"), "X Y");
    EXPECT_EQ(kyuyo.children[1].textAt("SIMEI"), "\xEF\xBF\xBD");

    for (const char* line : {
             "warning: REPORT/BASIC/KOMONSAKINAME: 制御文字 U+0007 を空白に置き換えました。",
             "warning: REPORT/BASIC/KOMONSAKINAME: 制御文字 U+001B を空白に置き換えました。",
             "warning: REPORT/DATA/EIGYOUSYOTOKU/KYUURYOUTINGIN/KYUURYOU_UTIWAKE[COUNT=1]/SIMEI (AO_KYUUYO "
             "NUMBER=1): 制御文字 "
             "U+000B を空白に置き換えました。",
             "warning: REPORT/DATA/EIGYOUSYOTOKU/KYUURYOUTINGIN/KYUURYOU_UTIWAKE[COUNT=2]/SIMEI (AO_KYUUYO "
             "NUMBER=2): "
             "Shift_JIS として読めなかった文字 U+FFFD を文字参照 &#65533; で書き出しました。",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
}  // namespace karuneo
