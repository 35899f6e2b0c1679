/*
 * Checks the error reports of the data module. ShowFbError writes a log pair under LogDir and
 * shows a dialog; it turns some codes into a fatal state or into a reopening of the connections.
 * ShowDbErrorReport writes FB_ERROR files to the install folder, or to the log folder when that is
 * refused; ShowErrorDetail and ShowMessageLines lay out dialogs. The fixture fills Env with fixed
 * values and records dialogs through ScriptedMessages. dm.Reports holds shared state (Fatal,
 * TerminationRequested, OnTermination, Repair, DataVersion); FakeRepair stands in for the
 * connections, and ErrorReportDatabaseTest repeats the reopening on real databases.
 */
#include "data/error_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "data/fb_error_text.h"
#include "data/system_def.h"
#include "support/data_module_fixture.h"
#include "support/files.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace karuneo::data {
namespace {

namespace fs = std::filesystem;
using karuneo::test::ReadBytes;

// Tail of every fatal message, expected after the explanation or the network text.
constexpr const char* kRestart =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]"
    "後、何回かメッセージが表示される場合があります）"
    "\rアプリケーションが終了しましたら再起動して下さい。\r";
// Added only in stand-alone mode (InstallMode 0); the client-mode cases expect the text without
// it.
constexpr const char* kNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
const std::string kNetworkLost = std::string(
                                     "何らかの原因でネットワークが物理的に切断されている か "
                                     "Firebirdサービス(RDBMS)との通信が切断されました。") +
                                 kRestart;

// The lines of a CP932 file whose every line ends in CR LF, as UTF-8; fails the test on a bare
// line end or bytes that are not CP932.
std::vector<std::string> ReadCp932Lines(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    std::vector<std::string> lines;
    // Splits on CR LF only. A CR or LF left inside a line fails the check below, and a tail with
    // no CR LF ends the loop with a failure, so a file with bare line ends cannot pass.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line of " << file << " has no CR LF";
            break;
        }
        const std::string line = bytes.substr(pos, end - pos);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare line end in " << file;
        // Each line is turned into UTF-8 so it compares directly with the literals in the tests.
        lines.push_back(Cp932ToUtf8(line, true));
        pos = end + 2;
    }
    return lines;
}

// A local time "YYYY/MM/DD hh:nn:ss" within a few minutes of now.
void ExpectRecentLocalTime(const std::string& text) {
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, "%Y/%m/%d %H:%M:%S");
    ASSERT_FALSE(in.fail()) << text;
    // A tm_isdst of -1 lets mktime decide daylight saving itself; the absolute difference
    // tolerates a clock a little either way, up to 180 seconds.
    tm.tm_isdst = -1;
    const double diff = std::difftime(std::time(nullptr), std::mktime(&tm));
    EXPECT_LT(std::abs(diff), 180.0) << text;
}

// The run-time environment of a report, messages recorded, a data module that opens nothing.
class ErrorReportTest : public ::testing::Test {
protected:
    // Each value is one the log lines must carry, or, for the password, must not.
    void SetUp() override {
        TSystemDef& def = context.Env;
        def.LogDir = (dir.path() / "log").string();
        def.InstallDir = (dir.path() / "install").string();
        fs::create_directories(def.InstallDir);
        def.MachineName = "testpc";
        def.Operator.code = 100010001;
        def.SerialNumber = "QX-0042";
        def.ProgramVersion = "1.4.2";
        def.HostName = "dbsrv";
        def.DbPassword = "secretpw";
        dm.Reports.DataVersion = "8.1.2";
    }

    // ext is ".txt" or ".log", giving the two files of one log pair.
    fs::path logFile(const char* ext) const {
        return fs::path(context.Env.LogDir) / (std::string("ErrFbAccess") + ext);
    }

    karuneo::test::TempDir dir;
    // messages and dm are built from context, so it is declared before them.
    TAppContext context;
    karuneo::test::ScriptedMessages messages{context};
    TDM dm{context};
};

const db::EDatabaseError kLockConflict("lock conflict on no wait transaction", 335544345, -901);

// The first line holds seven comma-separated fields: local time, machine, operator code, Serial=,
// AppVer=, DBName= and DataVer=.
TEST_F(ErrorReportTest, LogLinesHaveTheirFieldsAndNoPassword) {
    ShowFbError(dm, kLockConflict, "TDM.Test", "読めませんでした。");

    const std::vector<std::string> lines = ReadCp932Lines(logFile(".txt"));
    ASSERT_EQ(lines.size(), 2u);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_match(lines[0], m,
                         std::regex(R"(^(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}),([^,]*),(-?\d+),([^,]*),)"
                                    R"(([^,]*),([^,]*),([^,]*)$)")))
        << lines[0];
    ExpectRecentLocalTime(m[1]);
    EXPECT_EQ(m[2], "testpc");
    EXPECT_EQ(m[3], "100010001");
    EXPECT_EQ(m[4], "Serial=QX-0042");
    EXPECT_EQ(m[5], "AppVer=1.4.2");
    EXPECT_EQ(m[6], "DBName=dbsrv:");  // no data module: no user database name
    EXPECT_EQ(m[7], "DataVer=8.1.2");
    // The second line joins the operation name, the code in brackets, the SQL code in parentheses,
    // the explanation and, after a comma, the server's text.
    EXPECT_EQ(lines[1], "Error=TDM.Test [335544345] (-901) " + GetFbErrorText(335544345, -901) +
                            ",lock conflict on no wait transaction");
    // The password must not appear in the appended log either.
    EXPECT_EQ(ReadBytes(logFile(".log")).find("secretpw"), std::string::npos);
}

TEST_F(ErrorReportTest, LogIsAppendedTextIsRewrittenBothInCp932) {
    ShowFbError(dm, kLockConflict, "TDM.First", "");
    ShowFbError(dm, db::EDatabaseError("I/O error", 335544344, -902), "TDM.Second", "");

    const std::vector<std::string> log = ReadCp932Lines(logFile(".log"));
    const std::vector<std::string> txt = ReadCp932Lines(logFile(".txt"));
    // The .log is appended (two reports, four lines) while the .txt is rewritten to hold only the
    // latest report, which equals the last two lines of the .log.
    ASSERT_EQ(log.size(), 4u);
    ASSERT_EQ(txt.size(), 2u);
    EXPECT_EQ(log[1].rfind("Error=TDM.First ", 0), 0u);
    EXPECT_EQ(log[3].rfind("Error=TDM.Second ", 0), 0u);
    EXPECT_EQ(txt[0], log[2]);
    EXPECT_EQ(txt[1], log[3]);

    // The explanation is stored as CP932 bytes, not as UTF-8.
    const std::string explanation = GetFbErrorText(335544344, -902);
    const std::string raw = ReadBytes(logFile(".txt"));
    // Finding the CP932 form but not the UTF-8 form of the explanation shows that the conversion
    // is done on writing.
    EXPECT_NE(raw.find(Utf8ToCp932(explanation)), std::string::npos);
    EXPECT_EQ(raw.find(explanation), std::string::npos);
}

TEST_F(ErrorReportTest, ExplanationInTheLogDependsOnCodeAndSqlCode) {
    struct Case {
        long code;
        int sqlCode;
        std::string explanation;
    };
    // The explanation depends on both numbers: the same code with -902 gives a single space, as an
    // unknown code does.
    const Case cases[] = {
        {123456, -1, " "},
        {335544788, -901,
         "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりません。）"},
        {335544788, -902, " "},
        {335544336, -913, "（デッドロック：変更できません。）"},
    };
    for (const Case& c : cases) {
        ShowFbError(dm, db::EDatabaseError("server text", c.code, c.sqlCode), "T.Op", "");
        const std::vector<std::string> lines = ReadCp932Lines(logFile(".txt"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Error=T.Op [" + std::to_string(c.code) + "] (" + std::to_string(c.sqlCode) +
                                ") " + c.explanation + ",server text");
    }
    // An empty client text logs the error but shows no dialog.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ErrorReportTest, MessageIsShownWithCodeClientTextAndExplanation) {
    ShowFbError(dm, kLockConflict, "TDM.Test", "読めませんでした。");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Error);
    EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
    // Layout: the client text, a blank line, the details header, the code line, the server text,
    // then the explanation.
    EXPECT_EQ(messages.shown[0].text,
              "読めませんでした。\r\r[詳細情報]\rIBXエラーコード:335544345\r"
              "lock conflict on no wait transaction\r（NO WAIT トランザクションのロックが衝突しています）");
    // A lock conflict does not make the state fatal.
    EXPECT_FALSE(dm.Reports.Fatal);
}

// The client library's messages have several lines: each becomes a line of its own with CR LF,
// in both files, and the record keeps its lines in order.
TEST_F(ErrorReportTest, AMessageOfSeveralLinesIsWrittenWithCrLfLineEnds) {
    // LF, CR LF and a bare CR each count as one break, so the message gives a first line and three
    // continuation lines, five lines in the .txt.
    const db::EDatabaseError e("Dynamic SQL Error\n-SQL error code = -204\r\n-Table unknown\r-NO_SUCH",
                               335544569, -204);
    ShowFbError(dm, e, "TDM.Test", "");
    // The FB_ERROR report keeps the same lines: its third line is the first line of the server
    // text, and its sixth is the last.
    ShowDbErrorReport(dm, e, "試算表");

    const std::vector<std::string> txt = ReadCp932Lines(logFile(".txt"));
    ASSERT_EQ(txt.size(), 5u);
    EXPECT_EQ(txt[1],
              "Error=TDM.Test [335544569] (-204) " + GetFbErrorText(335544569, -204) + ",Dynamic SQL Error");
    EXPECT_EQ(std::vector<std::string>(txt.begin() + 2, txt.end()),
              (std::vector<std::string>{"-SQL error code = -204", "-Table unknown", "-NO_SUCH"}));
    EXPECT_EQ(ReadCp932Lines(logFile(".log")), txt);
    const std::vector<std::string> report = ReadCp932Lines(fs::path(context.Env.InstallDir) / "FB_ERROR.TXT");
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[2], "Dynamic SQL Error");
    EXPECT_EQ(report[5], "-NO_SUCH");
}

// A name that is not UTF-8 (a folder of the file system) still makes a log record, with "?" for
// what is no character, instead of an encoding error instead of the report.
TEST_F(ErrorReportTest, ANameThatIsNotUtf8IsLoggedReadably) {
    db::EDatabaseError e("I/O error", 335544344, -902);
    e.setDatabaseName("/data/s\x82\xa0j/qxacc.fdb");
    ShowFbError(dm, e, "TDM.Test", "");
    const std::vector<std::string> lines = ReadCp932Lines(logFile(".txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(",DBName=dbsrv:/data/s??j/qxacc.fdb,"), std::string::npos) << lines[0];
}

TEST_F(ErrorReportTest, MissingLogFolderIsCreatedUnwritableOnePropagates) {
    // Missing folders along LogDir are created.
    context.Env.LogDir = (dir.path() / "a" / "b" / "log").string();
    ShowFbError(dm, kLockConflict, "T.Op", "");
    EXPECT_TRUE(fs::exists(logFile(".log")));

    // A log folder below a plain file cannot exist: the failure reaches the caller and nothing
    // is shown.
    std::ofstream(dir.path() / "plain") << "x";
    context.Env.LogDir = (dir.path() / "plain" / "log").string();
    // A log that cannot be written throws to the caller before anything is shown, the client text
    // included.
    EXPECT_ANY_THROW(ShowFbError(dm, kLockConflict, "T.Op", "見せない"));
    EXPECT_TRUE(messages.shown.empty());

    // An empty LogDir throws as well.
    context.Env.LogDir.clear();
    EXPECT_ANY_THROW(ShowFbError(dm, kLockConflict, "T.Op", ""));
}

TEST_F(ErrorReportTest, ConsistencyCheckEntersFatalStateAndSilencesLaterReports) {
    struct Case {
        std::uint8_t installMode;
        std::string note;
    };
    // Both install modes are run; Reports and the recorded dialogs are reset for each.
    for (const Case& c : {Case{0, kNote}, Case{1, ""}}) {
        dm.Reports = TReportState{};
        messages.shown.clear();
        context.Env.InstallMode = c.installMode;
        int terminations = 0;
        dm.Reports.OnTermination = ([&] { ++terminations; });

        // The consistency-check code is fatal. It asks for termination once, and shows only the
        // explanation with kRestart (plus kNote in mode 0), dropping the client text.
        ShowFbError(dm, db::EDatabaseError("consistency check", 335544333, -902), "T.Op", "元のメッセージ");
        EXPECT_TRUE(dm.Reports.Fatal);
        EXPECT_TRUE(dm.Reports.TerminationRequested);
        EXPECT_EQ(terminations, 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].type, DialogType::Error);
        EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
        EXPECT_EQ(messages.shown[0].text, GetFbErrorText(335544333, -902) + kRestart + c.note);

        // Once Fatal, every later report of any kind neither logs nor shows, and termination is
        // not asked for again.
        const std::string logBefore = ReadBytes(logFile(".log"));
        ShowFbError(dm, kLockConflict, "T.Later", "後のメッセージ");
        ShowErrorDetail(dm, "詳細", "x", DialogType::Error);
        ShowDbErrorReport(dm, kLockConflict, "試算表");
        EXPECT_EQ(ReadBytes(logFile(".log")), logBefore);
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(terminations, 1);
    }
}

// Connections that close and reopen as a test says, recording what was asked of them.
class FakeRepair final : public TConnectionRepair {
public:
    // Flags for whether each connection is up, whether the user database was opened in this run,
    // and whether each close or reopen works; calls records the order of the requests.
    bool defConnected = true, datConnected = true, datOpened = true;
    bool defCloses = true, datCloses = true, defReopens = true, datReopens = true;
    std::vector<std::string> calls;

    bool DefConnected() override { return defConnected; }
    void ForceCloseDef() override {
        calls.push_back("closeDef");
        // A close that fails leaves the connection up, which the repair sees through DefConnected.
        if (defCloses) defConnected = false;
    }
    bool ReconnectDef() override {
        calls.push_back("openDef");
        // A reconnection leaves the connection in the state its result says.
        defConnected = defReopens;
        return defReopens;
    }
    bool DatConnected() override { return datConnected; }
    void ForceCloseDat() override {
        calls.push_back("closeDat");
        if (datCloses) datConnected = false;
    }
    bool DatWasOpened() override { return datOpened; }
    bool ReconnectDat() override {
        calls.push_back("openDat");
        datConnected = datReopens;
        return datReopens;
    }
};

const db::EDatabaseError kNetwork("connection lost to database", 335544721, -902);

TEST_F(ErrorReportTest, LostConnectionRepairedShowsNothingButIsLogged) {
    // Whichever code the server gave for it: unreachable, stopped or killed under a read or a
    // write, the attachment shut down by an administrator.
    for (long code : {335544721L, 335544726L, 335544727L, 335544856L}) {
        SCOPED_TRACE(code);
        FakeRepair fake;
        dm.Reports.Repair = (&fake);
        ShowFbError(dm, db::EDatabaseError("connection gone", code, -902), "TDM.Op", "読めませんでした。");

        // The system database is closed and reopened before the user database.
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"closeDef", "openDef", "closeDat", "openDat"}));
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(dm.Reports.Fatal);
        EXPECT_FALSE(dm.Reports.TerminationRequested);
        // A repaired loss is still logged under the operation's name and the code.
        EXPECT_EQ(ReadCp932Lines(logFile(".txt"))
                      .at(1)
                      .rfind("Error=TDM.Op [" + std::to_string(code) + "] (-902) ", 0),
                  0u);
    }

    FakeRepair fake;
    dm.Reports.Repair = (&fake);

    // A user database never opened in this run is left alone.
    fake.calls.clear();
    fake.datOpened = false;
    fake.datConnected = false;
    ShowFbError(dm, kNetwork, "TDM.Op", "");
    // Only the system database is closed and reopened.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"closeDef", "openDef"}));
    EXPECT_FALSE(dm.Reports.Fatal);

    // Without the report flag (the connection operations' own reports) nothing is reopened.
    fake.calls.clear();
    // Passing false as the last argument reopens nothing and shows nothing, even with a client
    // text.
    ShowFbError(dm, kNetwork, "TDM.fnAccDefConnected", "x", false);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ErrorReportTest, LostConnectionNotRepairedEndsInFatalState) {
    struct Case {
        const char* name;
        bool defCloses, defReopens, datCloses, datReopens;
        std::size_t networkMessages;
        int defCloseCalls;
        bool datReopenTried;
    };
    // Expected per case: the network dialogs shown, the closeDef calls, and whether openDat was
    // tried. A system database that stays up gives 2 dialogs and 5 closes; one that cannot reopen
    // gives 2 dialogs and 1 close; user-database failures give 1 dialog each, and one that stays
    // up is never reopened.
    const Case cases[] = {
        {"system database stays connected", false, true, true, true, 2, 5, true},
        {"system database does not reopen", true, false, true, true, 2, 1, true},
        {"user database stays connected", true, true, false, true, 1, 1, false},
        {"user database does not reopen", true, true, true, false, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm.Reports = TReportState{};
        messages.shown.clear();
        FakeRepair fake;
        fake.defCloses = c.defCloses;
        fake.defReopens = c.defReopens;
        fake.datCloses = c.datCloses;
        fake.datReopens = c.datReopens;
        dm.Reports.Repair = (&fake);
        int terminations = 0;
        dm.Reports.OnTermination = ([&] { ++terminations; });

        ShowFbError(dm, kNetwork, "TDM.Op", "読めませんでした。");

        EXPECT_TRUE(dm.Reports.Fatal);
        // Termination is required at least once, not exactly once.
        EXPECT_GE(terminations, 1);
        ASSERT_EQ(messages.shown.size(), c.networkMessages);
        for (const auto& s : messages.shown) {
            EXPECT_EQ(s.text, kNetworkLost + kNote);
            EXPECT_EQ(s.type, DialogType::Error);
            EXPECT_EQ(s.buttons, Buttons::Ok);
        }
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "closeDef"), c.defCloseCalls);
        EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "openDat"), c.datReopenTried ? 1 : 0);
        // The user database is always closed, even after the system database failed.
        EXPECT_GE(std::count(fake.calls.begin(), fake.calls.end(), "closeDat"), 1);

        // After the fatal state a later report writes nothing and shows nothing.
        const std::string logBefore = ReadBytes(logFile(".log"));
        ShowFbError(dm, kLockConflict, "T.Later", "後");
        EXPECT_EQ(ReadBytes(logFile(".log")), logBefore);
        EXPECT_EQ(messages.shown.size(), c.networkMessages);
    }
}

TEST_F(ErrorReportTest, NetworkMessageInClientModeHasNoStandAloneNote) {
    context.Env.InstallMode = 1;
    FakeRepair fake;
    fake.datReopens = false;
    dm.Reports.Repair = (&fake);
    // With InstallMode 1 and a user database that cannot reopen, one dialog is shown without
    // kNote.
    ShowFbError(dm, kNetwork, "TDM.Op", "");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNetworkLost);
}

TEST_F(ErrorReportTest, ErrorDetailLayout) {
    struct Case {
        std::string message, details, shown;
    };
    // With empty details only the message is shown; with an empty message the text begins with the
    // two CRs. If both are empty nothing is shown, as checked below.
    const Case cases[] = {
        {"失敗しました。", "disk full", "失敗しました。\r\r[詳細情報]\rdisk full"},
        {"失敗しました。", "", "失敗しました。"},
        {"", "disk full", "\r\r[詳細情報]\rdisk full"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        ShowErrorDetail(dm, c.message, c.details, DialogType::Warning);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, c.shown);
        EXPECT_EQ(messages.shown[0].type, DialogType::Warning);
        EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
    }
    messages.shown.clear();
    ShowErrorDetail(dm, "", "", DialogType::Error);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ErrorReportTest, MessageLines) {
    std::string many;
    std::string expected;
    // 53 comma-separated numbers: the first 50 each become a line, and the rest stays joined with
    // commas on one last line, so the text is split at most 50 times.
    for (int i = 1; i <= 53; ++i) {
        many += (i > 1 ? "," : "") + std::to_string(i);
        if (i <= 50) expected += std::to_string(i) + "\r";
    }
    expected += "51,52,53\r";

    struct Case {
        std::string text, shown;
    };
    // "//" starts a remark that is dropped, and empty items give empty lines. A text that is only
    // a remark still shows a dialog, with empty text.
    const Case cases[] = {
        {"a,b//remark", "a\rb\r"}, {"単語", "単語\r"}, {"a,,b,", "a\r\rb\r\r"},
        {"//only a remark", ""},   {many, expected},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        ShowMessageLines(dm, c.text, DialogType::Information);
        ASSERT_EQ(messages.shown.size(), 1u) << c.text;
        EXPECT_EQ(messages.shown[0].text, c.shown) << c.text;
        EXPECT_EQ(messages.shown[0].type, DialogType::Information);
        EXPECT_EQ(messages.shown[0].buttons, Buttons::Ok);
    }
}

TEST_F(ErrorReportTest, DbErrorReportShowsAndWritesTheInstallFolder) {
    ShowDbErrorReport(dm, kLockConflict, "試算表の読み込みに失敗しました。");
    ShowDbErrorReport(dm, kLockConflict, "二回目");

    const std::string explanation = GetFbErrorText(335544345, -901);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Error);
    // The dialog mixes line ends: CR LF after the title and code line, and a CR before the CR LF
    // that precedes the explanation.
    EXPECT_EQ(messages.shown[0].text,
              "試算表の読み込みに失敗しました。\r\nErrCode<335544345>  SQLCODE<-901>\r\n"
              "lock conflict on no wait transaction\r\r\n" +
                  explanation + "\r\n");

    const fs::path install = context.Env.InstallDir;
    const std::vector<std::string> txt = ReadCp932Lines(install / "FB_ERROR.TXT");
    // FB_ERROR.TXT is rewritten with the latest report's 13 lines; FB_ERROR.LOG gains 13 per
    // report, so 26 after two.
    ASSERT_EQ(txt.size(), 13u);
    const std::vector<std::string> head = {"二回目",
                                           "ErrCode<335544345>  SQLCODE<-901>",
                                           "lock conflict on no wait transaction",
                                           "",
                                           explanation,
                                           "PG_VERSION[1.4.2]",
                                           "DB_VERSION[8.1.2]",
                                           "Serial[QX-0042]",
                                           "Server[dbsrv]",
                                           "DatabaseName[]"};
    EXPECT_EQ(std::vector<std::string>(txt.begin(), txt.begin() + 10), head);
    ExpectRecentLocalTime(txt[10]);
    EXPECT_EQ(txt[11], "testpc");
    EXPECT_EQ(txt[12], "100010001");

    const std::vector<std::string> log = ReadCp932Lines(install / "FB_ERROR.LOG");
    ASSERT_EQ(log.size(), 26u);
    EXPECT_EQ(log[0], "試算表の読み込みに失敗しました。");
    EXPECT_EQ(log[13], "二回目");
    // A usable install folder leaves nothing in the log folder.
    EXPECT_FALSE(fs::exists(fs::path(context.Env.LogDir) / "FB_ERROR.TXT"));
}

TEST_F(ErrorReportTest, DbErrorReportWithTextsAndAnUnwritableInstallFolder) {
    std::ofstream(dir.path() / "plain") << "x";
    // A folder below a plain file cannot exist, so the report falls back to LogDir.
    context.Env.InstallDir = (dir.path() / "plain" / "install").string();
    const std::vector<std::string> texts = {"科目コード=100", "期間=1-16"};
    ShowDbErrorReport(dm, db::EDatabaseError("server text", 1, -1), "表題", &texts);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "表題\r\nErrCode<1>  SQLCODE<-1>\r\n科目コード=100\r\n期間=1-16\r\n \r\n");
    const std::vector<std::string> txt = ReadCp932Lines(fs::path(context.Env.LogDir) / "FB_ERROR.TXT");
    ASSERT_GE(txt.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(txt.begin(), txt.begin() + 5),
        (std::vector<std::string>{"表題", "ErrCode<1>  SQLCODE<-1>", "科目コード=100", "期間=1-16", " "}));
    EXPECT_TRUE(fs::exists(fs::path(context.Env.LogDir) / "FB_ERROR.LOG"));
}

// The install folder is the folder above the program's: "/tmp" for a program built in a folder of
// /tmp, where anybody may plant a link at the fixed names. The report never follows a link there
// and never writes into a folder others may write or that belongs to another user; it goes to the
// log folder instead, and what was planted is left as it was.
TEST_F(ErrorReportTest, DbErrorReportWritesTheInstallFolderOnlyWhenItIsSafe) {
    const fs::path install = context.Env.InstallDir;
    const fs::path logDir = context.Env.LogDir;
    const fs::path victim = dir.path() / "victim";
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool rootOnly;
    };
    const Case cases[] = {
        {"a link at the report's name", [&] { fs::create_symlink(victim, install / "FB_ERROR.TXT"); }, false},
        {"a link at the log's name", [&] { fs::create_symlink(victim, install / "FB_ERROR.LOG"); }, false},
        {"a dangling link", [&] { fs::create_symlink(dir.path() / "nothing", install / "FB_ERROR.LOG"); },
         false},
        {"a pipe at the report's name",
         [&] { ASSERT_EQ(::mkfifo((install / "FB_ERROR.TXT").c_str(), 0666), 0); }, false},
        {"a folder everybody may write (as /tmp)", [&] { fs::permissions(install, fs::perms(01777)); },
         false},
        {"a folder of another user", [&] { ASSERT_EQ(::chown(install.c_str(), 12345, 12345), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changing a folder's owner needs root, so that case is skipped otherwise.
        if (c.rootOnly && ::geteuid() != 0) continue;
        // Each case starts from empty install and log folders and a victim file with known
        // content.
        fs::remove_all(install);
        fs::remove_all(logDir);
        fs::create_directories(install);
        fs::create_directories(logDir);
        std::ofstream(victim, std::ios::binary | std::ios::trunc) << "keep me";
        c.plant();
        std::vector<std::pair<std::string, fs::file_status>> before;
        // symlink_status records a link as a link, without following it.
        for (const fs::directory_entry& e : fs::directory_iterator(install))
            before.emplace_back(e.path().filename().string(), fs::symlink_status(e.path()));

        ShowDbErrorReport(dm, kLockConflict, "試算表の読み込みに失敗しました。");

        EXPECT_EQ(ReadBytes(victim), "keep me");
        std::vector<std::pair<std::string, fs::file_status>> after;
        for (const fs::directory_entry& e : fs::directory_iterator(install))
            after.emplace_back(e.path().filename().string(), fs::symlink_status(e.path()));
        ASSERT_EQ(after.size(), before.size()) << "nothing new in the install folder";
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].first, before[i].first);
            EXPECT_EQ(after[i].second.type(), before[i].second.type()) << after[i].first;
            if (after[i].second.type() == fs::file_type::regular) {
                // Regular files in the install folder must stay empty.
                EXPECT_EQ(fs::file_size(install / after[i].first), 0u)
                    << "nothing written into " << after[i].first;
            }
        }
        // The report and its log land in the log folder instead.
        EXPECT_EQ(ReadCp932Lines(logDir / "FB_ERROR.TXT").at(0), "試算表の読み込みに失敗しました。");
        EXPECT_EQ(ReadCp932Lines(logDir / "FB_ERROR.LOG").at(0), "試算表の読み込みに失敗しました。");
    }

    // A folder of our own that only we may write keeps the reports, also when written before.
    fs::remove_all(install);
    fs::create_directories(install);
    fs::permissions(install, fs::perms(0755));
    ShowDbErrorReport(dm, kLockConflict, "一回目");
    ShowDbErrorReport(dm, kLockConflict, "二回目");
    // The .txt was rewritten, so its first line is the second report; the .log was appended,
    // reaching 26 lines.
    EXPECT_EQ(ReadCp932Lines(install / "FB_ERROR.TXT").at(0), "二回目");
    EXPECT_EQ(ReadCp932Lines(install / "FB_ERROR.LOG").size(), 26u);
}

// Lost connections on real embedded databases, reopened through the data module.
class ErrorReportDatabaseTest : public test::DataModuleTest {};

TEST_F(ErrorReportDatabaseTest, LostConnectionReopensBothDatabases) {
    makeSystemDatabase();
    context.Env.DataPath = makeUserDatabase("client1");
    ASSERT_TRUE(dm.fnAccDefConnected());
    ASSERT_TRUE(dm.fnAccDatConnected());
    // A transaction left open on the user database shows below whether the attachment was
    // replaced.
    dm.IBTransactionDAT.start();

    ShowFbError(dm, kNetwork, "TDM.Op", "読めませんでした。");

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dm.Reports.Fatal);
    EXPECT_TRUE(dm.IBDatabaseDEF.connected());
    EXPECT_TRUE(dm.IBDatabaseDAT.connected());
    // The old attachment is gone: its transaction did not survive.
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    // A query through the reopened system database still answers.
    EXPECT_EQ(dm.fnGetDataBaseVer(), "8.1.2");

    const std::vector<std::string> lines = ReadCp932Lines(fs::path(context.Env.LogDir) / "ErrFbAccess.txt");
    ASSERT_EQ(lines.size(), 2u);
    // DBName has an empty host before ":" and names the user database file.
    EXPECT_NE(lines[0].find(",DBName=:" + dm.IBDatabaseDAT.name() + ","), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find(context.Env.DbPassword), std::string::npos);
}

// The log names the database whose operation failed, not the one that was open before.
TEST_F(ErrorReportDatabaseTest, TheLogNamesTheDatabaseThatFailed) {
    makeSystemDatabase();
    const std::string opened = makeUserDatabase("client1");
    ASSERT_TRUE(dm.fnAccDefConnected());
    ASSERT_TRUE(dm.fnAccDatConnected({}, opened));
    const fs::path logTxt = fs::path(context.Env.LogDir) / "ErrFbAccess.txt";

    const std::string missing = (dir.path() / "client2").string();
    fs::create_directories(missing);
    // The folder has no database file: the connection fails, and the log names that file, not the
    // one opened before.
    EXPECT_FALSE(dm.fnAccDatConnected({}, missing));
    std::vector<std::string> lines = ReadCp932Lines(logTxt);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find(",DBName=:" + (fs::path(missing) / "qxacc.fdb").string() + ","),
              std::string::npos)
        << lines[0];

    // A statement of the system database names the system database.
    try {
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        // Preparing a statement against a table that does not exist throws, with the system
        // database as the error's database.
        db::Statement st(dm.IBDatabaseDEF, tr, "SELECT X FROM NO_SUCH_TABLE");
        ADD_FAILURE() << "prepared";
    } catch (const db::EDatabaseError& e) {
        ShowFbError(dm, e, "TDM.Test", "");
    }
    lines = ReadCp932Lines(logTxt);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find(",DBName=:" + dm.IBDatabaseDEF.name() + ","), std::string::npos) << lines[0];
}

TEST_F(ErrorReportDatabaseTest, SystemDatabaseThatCannotBeReopenedEndsTheProgram) {
    makeSystemDatabase();
    context.Env.DataPath = makeUserDatabase("client1");
    ASSERT_TRUE(dm.fnAccDefConnected());
    ASSERT_TRUE(dm.fnAccDatConnected());
    // Moving SysDataDir makes the reopening of the system database fail.
    context.Env.SysDataDir = (dir.path() / "gone").string();
    bool asked = false;
    dm.Reports.OnTermination = ([&] { asked = true; });

    ShowFbError(dm, kNetwork, "TDM.Op", "読めませんでした。");

    EXPECT_TRUE(dm.Reports.Fatal);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(dm.IBDatabaseDEF.connected());
    int network = 0;
    for (const auto& s : messages.shown) network += s.text == kNetworkLost + kNote;
    // The network dialog appears twice on this path, as in the fake case where the system database
    // does not reopen.
    EXPECT_EQ(network, 2);
}

}  // namespace
}  // namespace karuneo::data
