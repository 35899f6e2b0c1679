// The data module as a client of a database server (install mode 1): the system and user
// databases are reached as "host:folder/file" through the private server, and what is read over
// TCP must be what the embedded engine reads from the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/system_database.h"
#include "admin/user_database.h"
#include "core/app_info.h"
#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "data/settings.h"
#include "data/system_def.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/balance.h"
#include "engine/balance_calc.h"
#include "engine/total_layout.h"
#include "engine/trial_balance.h"
#include "support/firebird_environment.h"
#include "support/firebird_server.h"
#include "support/scripted_messages.h"

namespace karuneo::test {
namespace {

namespace fs = std::filesystem;
using admin::BooksKind;

class DataModuleClientMode : public FirebirdServerTest {
protected:
    void SetUp() override {
        FirebirdServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        local_ = folder() / "local";
        fs::create_directories(local_ / "log");
        setenv("KARUNEO_DATA_ROOT", local_.c_str(), 1);
        context.Env = data::TSystemDef{};
        context.AppInfo = DefaultAppInfo();
        data::TSystemDef& def = context.Env;
        def.DataDir = local_.string();
        def.LogDir = (local_ / "log").string();
        def.InstallDir = local_.string();
        def.SystemDir = "/usr";
        def.SysDataDir = (folder() / "sys").string();
        def.DbUser = server().login().user;
        def.DbPassword = server().login().password;
        def.MachineName = "testpc";
        def.Operator.code = admin::SignInCode(1);
        def.Operator.name = "管理者";
        def.Operator.jobClass = 9;

        // Made by the embedded engine as the administration program would, then handed over.
        books = admin::GenerateBooks(BooksKind::General, 2023, 7, 800);
        admin::CreateUserDatabase(dataFolder(), books);
        admin::SystemDatabaseOptions sys;
        sys.folder = def.SysDataDir;
        sys.slotRoot = folder() / "slots";
        sys.dataListCount = 2;
        sys.login = dm.ConnectionParams();
        admin::CreateSystemDatabase(sys);
        FirebirdServer::ShareWithServer(folder());
    }

    void TearDown() override {
        dm.IBDatabaseDEF.forceClose();
        dm.IBDatabaseDAT.forceClose();
        context.Env = data::TSystemDef{};
        context.AppInfo = DefaultAppInfo();
        unsetenv("KARUNEO_DATA_ROOT");
        FirebirdServerTest::TearDown();
    }

    fs::path dataFolder() const { return folder() / "data"; }

    void standAlone() {
        context.Env.InstallMode = 0;
        context.Env.HostName.clear();
    }
    void clientOf(const std::string& host) {
        context.Env.InstallMode = 1;
        context.Env.HostName = host;
    }

    // The balance table as the engine loads it, one text per line with every loaded value.
    std::vector<std::string> loadBalances(int taxMode) {
        const int count = engine::GetBalanceLineCount(false);
        std::vector<engine::TBALANCE> lines(count);
        std::vector<engine::TQSORT> sort(count);
        engine::TLoadSettings settings;
        settings.dataType = admin::DataTypeOf(BooksKind::General);
        settings.codeType = admin::CodeTypeOf(BooksKind::General);
        settings.kaisino = 1;
        engine::TBalanceLoad load;
        EXPECT_NO_THROW(engine::LoadKessanBalance(dm, lines, count - 1, sort, 0, 0, taxMode, 1, count - 1,
                                                  settings, &load));
        // The totals computed from the loaded lines are compared too.
        engine::TCalcSettings cs{settings.dataType, 1, false};
        EXPECT_EQ(engine::pcBalanceSheet_Calcu(lines, count - 1, 0, engine::kKindGiven, 1, 16, cs, nullptr),
                  "");
        EXPECT_NE(lines[engine::TotalIndex("1900")].RangeClose, Amount()) << "the books have assets";
        std::vector<std::string> out;
        for (const engine::TBALANCE& b : lines) {
            std::ostringstream s;
            s << b.KMK.KCODE << '|' << b.KMK.USERCODE << '|' << b.KMK.GROUPM1 << '|' << b.KMK.GROUPM2 << '|'
              << b.KMK.KNAME << '|' << b.KMK.TAISHAKU << '|' << b.KMK.BSPL << '|' << b.MSTREC << '|'
              << b.SUBREC << '|' << b.TotalCount << '|' << b.HOJCNT;
            for (Amount a : {b.KAISIZAN, b.KISHU0, b.RangeOpen, b.RangeDebit, b.RangeCredit, b.RangeClose,
                             b.RangeRatio, b.PriorAmount, b.KAISIZAN2})
                s << '|' << a.raw();
            for (const auto* slots : {&b.Kar, &b.Kas, &b.Net, &b.Zan})
                for (Amount a : *slots) s << '|' << a.raw();
            for (const engine::THOJOUTIWAKE& h : b.HOJ) {
                s << "|H:" << h.HCODE << ':' << h.HNAME << ':' << h.RangeOpen.raw() << ':'
                  << h.RangeDebit.raw() << ':' << h.RangeCredit.raw() << ':' << h.RangeClose.raw();
            }
            out.push_back(s.str());
        }
        return out;
    }

    fs::path local_;
    data::TAppContext context;
    ScriptedMessages messages{context};
    data::TDM dm{context};
    admin::Books books;
};

TEST_F(DataModuleClientMode, ConnectsThroughTheServerAndReadsTheSameSettings) {
    // What the embedded engine reads from the files...
    standAlone();
    ASSERT_TRUE(dm.fnAccDatConnected({}, dataFolder().string()));
    ASSERT_TRUE(data::fnGetAccInfo(dm));
    const data::TACCINF embedded = dm.AccInf;
    const std::string embeddedVersion = dm.fnGetDataBaseVer();
    dm.AccDatDisconnect();
    EXPECT_EQ(embedded.KISHU, books.kishu);
    EXPECT_EQ(embedded.KIMATU, books.kimatu);

    // ...is what the data module reads from the server that now holds them.
    clientOf(server().host());
    dm.AccInf = data::TACCINF{};
    ASSERT_TRUE(dm.fnAccDefConnected());
    EXPECT_EQ(dm.IBDatabaseDEF.name(), server().databaseName(folder() / "sys" / "qxaccdef.fdb"));
    ASSERT_TRUE(dm.fnAccDatConnected({}, dataFolder().string()));
    EXPECT_EQ(dm.IBDatabaseDAT.name(), server().databaseName(dataFolder() / "qxacc.fdb"));
    EXPECT_EQ(dm.DatHost(), server().host());
    ASSERT_TRUE(data::fnGetAccInfo(dm));
    const data::TACCINF& remote = dm.AccInf;
    EXPECT_EQ(remote.SHOUGOU, embedded.SHOUGOU);
    EXPECT_FALSE(remote.SHOUGOU.empty());
    EXPECT_EQ(remote.DATATYPE, embedded.DATATYPE);
    EXPECT_EQ(remote.CODETYPE, embedded.CODETYPE);
    EXPECT_EQ(remote.KISHU, embedded.KISHU);
    EXPECT_EQ(remote.KIMATU, embedded.KIMATU);
    EXPECT_EQ(remote.TAXDEFUH, embedded.TAXDEFUH);
    EXPECT_EQ(remote.TotalNames, embedded.TotalNames);
    EXPECT_EQ(dm.fnGetDataBaseVer(), embeddedVersion);
    EXPECT_TRUE(data::fnGetSysDef(dm));
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;

    // The server holds the file now: the embedded engine alone cannot open it.
    db::ConnectParams local = dm.ConnectionParams();
    local.embeddedOnly = true;
    EXPECT_THROW(db::Database::attach((dataFolder() / "qxacc.fdb").string(), local), db::EDatabaseError);
}

TEST_F(DataModuleClientMode, AFailedConnectionIsLoggedWithItsCodeNotThrown) {
    // A refused login is shown; a server that cannot be reached counts as a lost connection,
    // which is not shown here (the caller reports the failed connection).
    struct Case {
        const char* what;
        bool wrongPassword;
        bool deadHost;
        long code;
        bool shown;
    } cases[] = {{"wrong password", true, false, db::kGdsLoginFailed, true},
                 {"no server on the port", false, true, db::kGdsNetworkError, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        fs::remove_all(context.Env.LogDir);
        fs::create_directories(context.Env.LogDir);
        context.Env.DbPassword = c.wrongPassword ? "not-the-password" : server().login().password;
        // Port 1 of this machine: nothing listens there.
        clientOf(c.deadHost ? "localhost/1" : server().host());
        EXPECT_FALSE(dm.fnAccDatConnected({}, dataFolder().string()));
        EXPECT_FALSE(dm.IBDatabaseDAT.connected());
        EXPECT_EQ(messages.shown.size(), c.shown ? 1u : 0u);
        if (c.shown && !messages.shown.empty()) {
            EXPECT_NE(messages.shown.front().text.find("ユーザーデータベースの接続処理に失敗しました。"),
                      std::string::npos)
                << messages.shown.front().text;
        }
        std::string log;
        for (const fs::directory_entry& e : fs::directory_iterator(context.Env.LogDir)) {
            if (e.path().extension() != ".log") continue;
            std::ifstream in(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_NE(log.find("[" + std::to_string(c.code) + "]"), std::string::npos) << log;
        EXPECT_EQ(log.find(server().login().password), std::string::npos) << "the password is never logged";
    }
}

TEST_F(DataModuleClientMode, BalanceLoadOverTcpEqualsTheEmbeddedLoad) {
    standAlone();
    ASSERT_TRUE(dm.fnAccDatConnected({}, dataFolder().string()));
    const std::vector<std::string> embeddedInclusive = loadBalances(0);
    const std::vector<std::string> embeddedExclusive = loadBalances(1);
    dm.AccDatDisconnect();
    ASSERT_NE(embeddedInclusive, embeddedExclusive) << "the tax modes differ on these books";

    clientOf(server().host());
    ASSERT_TRUE(dm.fnAccDatConnected({}, dataFolder().string()));
    ASSERT_EQ(dm.IBDatabaseDAT.name(), server().databaseName(dataFolder() / "qxacc.fdb"));
    EXPECT_EQ(loadBalances(0), embeddedInclusive);
    EXPECT_EQ(loadBalances(1), embeddedExclusive);
    EXPECT_TRUE(messages.shown.empty());
}

// The server taken away under an open data set, as a stopped service, a crashed server or an
// administrator would: the operation fails, and its error report closes both connections and
// opens them again, or ends the program when they cannot be opened.
class ServerGoneMidRun : public DataModuleClientMode {
protected:
    void SetUp() override {
        DataModuleClientMode::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dm.Reports.OnTermination = ([this] { ++terminations; });
        clientOf(server().host());
        ASSERT_TRUE(dm.fnAccDefConnected());
        ASSERT_TRUE(dm.fnAccDatConnected({}, dataFolder().string(), true));
        version = dm.fnGetDataBaseVer();
        ASSERT_NE(version, "0.0.0");
        ASSERT_TRUE(messages.shown.empty());
    }
    void TearDown() override {
        // The other tests of this program share the server.
        if (SharedFirebirdServer() != nullptr && !server().running()) server().restart();
        DataModuleClientMode::TearDown();
    }

    std::string log() const {
        std::ifstream in(fs::path(context.Env.LogDir) / "ErrFbAccess.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t networkMessages() const {
        std::size_t n = 0;
        for (const auto& m : messages.shown)
            n += m.text.rfind("何らかの原因でネットワークが物理的に切断されている か", 0) == 0;
        return n;
    }

    int terminations = 0;
    std::string version;
};

TEST_F(ServerGoneMidRun, AServerThatDoesNotComeBackEndsTheProgram) {
    server().stop();

    EXPECT_EQ(dm.fnGetDataBaseVer(), "0.0.0");
    // The first call on the broken attachment reads nothing (335544726); the new attachment to a
    // stopped server cannot be made (335544721). Both are logged, neither shown as a failure of
    // its own: the user is told that the connection is gone, for each database not reopened.
    const std::string written = log();
    EXPECT_NE(written.find("Error=TDM.fnGetDataBaseVer [335544726]"), std::string::npos) << written;
    EXPECT_NE(written.find("Error=TDM.fnAccDefConnected [335544721]"), std::string::npos) << written;
    EXPECT_TRUE(dm.Reports.Fatal);
    EXPECT_GE(terminations, 1);
    EXPECT_EQ(networkMessages(), 2u);
    EXPECT_EQ(networkMessages(), messages.shown.size()) << messages.shown.front().text;
    EXPECT_FALSE(dm.IBDatabaseDEF.connected());
    EXPECT_FALSE(dm.IBDatabaseDAT.connected());

    // Nothing more is logged or shown once the program is ending.
    EXPECT_FALSE(data::fnGetAccInfo(dm));
    EXPECT_EQ(log(), written);
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(ServerGoneMidRun, AConnectionThatCanBeMadeAgainIsMadeAgainWithoutAWord) {
    const struct {
        const char* what;
        std::function<void()> breakIt;
        long code;
    } cases[] = {
        {"server stopped and started again",
         [&] {
             server().stop();
             server().restart();
         },
         db::kGdsNetReadError},
        {"attachment deleted by an administrator",
         [&] {
             db::Database admin =
                 db::Database::attach(server().databaseName(dataFolder() / "qxacc.fdb"), server().sysdba());
             db::Transaction tr(admin);
             tr.start();
             db::Statement kill(admin, tr,
                                "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
             kill.execute();
             tr.commit();
         },
         db::kGdsAttachmentShutdown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        c.breakIt();

        // The operation that met the broken connection fails as usual...
        EXPECT_EQ(dm.fnGetDataBaseVer(), "0.0.0");
        EXPECT_NE(log().find("Error=TDM.fnGetDataBaseVer [" + std::to_string(c.code) + "]"),
                  std::string::npos)
            << log();
        EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
        EXPECT_FALSE(dm.Reports.Fatal);
        EXPECT_EQ(terminations, 0);
        // ...and the next ones work on the new connections.
        EXPECT_TRUE(dm.IBDatabaseDEF.connected());
        EXPECT_TRUE(dm.IBDatabaseDAT.connected());
        EXPECT_EQ(dm.DatFolder(), dataFolder().string());
        EXPECT_EQ(dm.fnGetDataBaseVer(), version);
        EXPECT_TRUE(data::fnGetAccInfo(dm));
        EXPECT_TRUE(data::fnGetSysDef(dm));
        EXPECT_TRUE(messages.shown.empty());
    }
}

}  // namespace
}  // namespace karuneo::test
