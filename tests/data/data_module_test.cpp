// Connections of the data module: connection strings, the system and user databases, the
// registration of an opened data set and the data-damage notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ini_file.h"
#include "data/data_info.h"
#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

TEST_F(DataModuleTest, ConnectionStringByInstallModeAndHost) {
    struct Case {
        int mode;
        std::string host;
        std::string expected;
    };
    const Case cases[] = {
        {0, "", "/d/0001/qxacc.fdb"},
        {0, "server1", "/d/0001/qxacc.fdb"},          // stand-alone never names a host
        {1, "server1", "server1:/d/0001/qxacc.fdb"},  // client of a server
        {1, "127.0.0.1", "/d/0001/qxacc.fdb"},        // the loopback address means local access
        {1, "localhost", "localhost:/d/0001/qxacc.fdb"},
    };
    for (const Case& c : cases) {
        context.Env.InstallMode = static_cast<std::uint8_t>(c.mode);
        EXPECT_EQ(dm.DatabaseName(c.host, "/d/0001", "qxacc.fdb"), c.expected) << c.mode << " " << c.host;
    }
    EXPECT_EQ(dm.DatabaseName("", "/d/0001/", "qxacc.fdb"), "/d/0001/qxacc.fdb");
}

TEST_F(DataModuleTest, ConnectionParamsComeFromTheEnvironment) {
    context.Env.DbUser = "ALICE";
    context.Env.DbPassword = "secret";
    const db::ConnectParams p = dm.ConnectionParams();
    EXPECT_EQ(p.user, "ALICE");
    EXPECT_EQ(p.password, "secret");
    EXPECT_EQ(p.lcCtype, "SJIS_0208");
}

TEST_F(DataModuleTest, SystemDatabaseConnectsOnceAndKeepsAnOpenConnection) {
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    const std::string name = dm.IBDatabaseDEF.name();
    // Already connected: nothing is rebuilt, even when the inputs would now give another name.
    context.Env.SysDataDir = (dir.path() / "elsewhere").string();
    EXPECT_TRUE(dm.fnAccDefConnected("otherhost"));
    EXPECT_EQ(dm.IBDatabaseDEF.name(), name);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, MissingSystemDatabaseReportsOrPassesTheErrorOn) {
    EXPECT_FALSE(dm.fnAccDefConnected());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("システムデータベースの接続処理に失敗しました。"),
              std::string::npos);
    EXPECT_THROW(dm.fnAccDefConnected({}, false), db::EDatabaseError);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(DataModuleTest, RegisteredConnectionMarksTheFolderInUseAndDisconnectReleasesIt) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder, true));
    EXPECT_TRUE(dm.IBDatabaseDAT.connected());
    EXPECT_EQ(dm.DatFolder(), folder);

    TDataInfomationRec rec;
    ASSERT_TRUE(ReadIniFile(context, "", folder, rec));
    EXPECT_EQ(rec.Status, 2);
    EXPECT_EQ(rec.OpCode, admin::SignInCode(1));
    EXPECT_EQ(rec.OpName, "管理者");
    EXPECT_EQ(rec.Shougou, "山田商店");

    EXPECT_TRUE(dm.AccDatDisconnect("", true));
    EXPECT_FALSE(dm.IBDatabaseDAT.connected());
    EXPECT_TRUE(dm.DatFolder().empty());
    ASSERT_TRUE(ReadIniFile(context, "", folder, rec));
    EXPECT_EQ(rec.Status, 1);
    EXPECT_EQ(rec.OpCode, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataModuleTest, ConnectionWithoutRegisterFlagWritesNoInformationFile) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder, false));
    EXPECT_FALSE(fs::exists(fs::path(folder) / DataInfoFileName(context.AppInfo)));
    dm.AccDatDisconnect();
    EXPECT_FALSE(fs::exists(fs::path(folder) / DataInfoFileName(context.AppInfo)));
}

TEST_F(DataModuleTest, UserConnectionIsAlwaysReopened) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    // A transaction left open on the first attachment proves the second one is new: the
    // reconnection rolls it back.
    dm.IBTransactionDAT.start();
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    EXPECT_TRUE(dm.IBDatabaseDAT.connected());
}

TEST_F(DataModuleTest, CurrentDataPathIsUsedWhenNoFolderIsGiven) {
    context.Env.DataPath = makeUserDatabase("0002");
    ASSERT_TRUE(dm.fnAccDatConnected());
    EXPECT_EQ(dm.IBDatabaseDAT.name(), (fs::path(context.Env.DataPath) / "qxacc.fdb").string());
}

TEST_F(DataModuleTest, MissingUserDatabaseFailsWithTheMessageAndNoDamageCheck) {
    int hookCalls = 0;
    dm.DataCheckHook = ([&](const std::string&, const std::string&, bool) { return ++hookCalls; });
    EXPECT_FALSE(dm.fnAccDatConnected("", (dir.path() / "nowhere").string(), true));
    EXPECT_FALSE(dm.IBDatabaseDAT.connected());
    EXPECT_TRUE(
        shownContaining("ユーザーデータベースの接続処理に失敗しました。\rDBファイルが削除、破損 または "
                        "使用中の可能性がありますので接続パスを確認して下さい。"));
    // A missing file is an I/O error, not damage.
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(DataModuleTest, DamagedUserDatabaseIsHandedToTheDataCheck) {
    const fs::path folder = dir.path() / "0003";
    fs::create_directories(folder);
    {
        std::FILE* f = std::fopen((folder / "qxacc.fdb").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string junk(32768, 'x');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    std::string seenFolder;
    bool seenQuiet = false;
    dm.DataCheckHook = ([&](const std::string&, const std::string& f, bool quiet) {
        seenFolder = f;
        seenQuiet = quiet;
        return 1;
    });
    EXPECT_FALSE(dm.fnAccDatConnected("", folder.string()));
    EXPECT_EQ(seenFolder, folder.string());
    EXPECT_TRUE(seenQuiet);
}

// The client library cannot open a folder whose name holds a ":" (it takes it for a host
// separator) or bytes that are not UTF-8; it would report a network error or an invalid
// connection string. The data module says the real reason and names the folder.
TEST_F(DataModuleTest, AFolderNameTheLibraryCannotTakeIsRefusedForThatReason) {
    const std::string good = makeUserDatabase("0001");
    int hookCalls = 0;
    dm.DataCheckHook = ([&](const std::string&, const std::string&, bool) { return ++hookCalls; });
    const struct {
        std::string name;
        const char* reason;
        std::string shownFolder;
    } cases[] = {
        {"2024:03", "フォルダ名に「:」が含まれているため", "2024:03"},
        {"s\x82\xa0j", "フォルダ名に文字として読めないバイト（UTF-8 でない名前）が含まれているため",
         "s\xEF\xBF\xBD\xEF\xBF\xBDj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownFolder);
        messages.shown.clear();
        const fs::path folder = dir.path() / c.name;
        fs::create_directories(folder);
        fs::copy_file(fs::path(good) / "qxacc.fdb", folder / "qxacc.fdb");
        ASSERT_TRUE(dm.fnAccDatConnected("", good));

        EXPECT_FALSE(dm.fnAccDatConnected("", folder.string(), true));
        EXPECT_FALSE(dm.IBDatabaseDAT.connected()) << "the previous data set is closed as for any connection";
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string& text = messages.shown[0].text;
        EXPECT_EQ(text.rfind(std::string("ユーザーデータベースの接続処理に失敗しました。\r") + c.reason, 0),
                  0u)
            << text;
        EXPECT_EQ(text.find("DBファイルが削除、破損"), std::string::npos) << text;
        EXPECT_NE(text.find("[詳細情報]\r" + (dir.path() / c.shownFolder).string()), std::string::npos)
            << text;
        EXPECT_FALSE(fs::exists(folder / DataInfoFileName(context.AppInfo)));
    }
    EXPECT_EQ(hookCalls, 0) << "a name is no damage";

    // The system database's folder alike; without the report flag the refusal is passed on.
    messages.shown.clear();
    context.Env.SysDataDir = (dir.path() / "sys:1").string();
    EXPECT_FALSE(dm.fnAccDefConnected());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0].text.rfind("システムデータベースの接続処理に失敗しました。\rフォルダ名に「:」", 0),
        0u)
        << messages.shown[0].text;
    EXPECT_THROW(dm.fnAccDefConnected({}, false), std::runtime_error);
}

// A client name typed with a line break, or bytes in the database that are no Shift_JIS character,
// cannot go into the information file as they are. They are stored in a form it holds and
// reported, and the data set connects and is released as any other.
TEST_F(DataModuleTest, ANameTheInformationFileCannotHoldIsStoredReplacedAndReported) {
    const std::string folder = makeUserDatabase("0001");
    {
        db::Database d =
            db::Database::attach((fs::path(folder) / "qxacc.fdb").string(), dm.ConnectionParams());
        db::Transaction tr(d);
        tr.start();
        // Written as raw bytes, as another program may have: 0x85 0x40 is no CP932 character.
        db::Statement st(
            d, tr,
            "UPDATE ACCDEF1 SET SHOUGOU = '山田' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
            "CAST(x'85404142' AS VARCHAR(4) CHARACTER SET OCTETS), ENTTEXT = 'A' || ASCII_CHAR(10) || 'B'");
        st.execute();
        tr.commit();
    }
    ASSERT_TRUE(dm.fnAccDatConnected("", folder, true));
    const fs::path ini = fs::path(folder) / DataInfoFileName(context.AppInfo);
    EXPECT_EQ(IniFile(ini).readString("DATAINFO", "SHOUGOU"), "山田 &#65533;AB");
    EXPECT_EQ(IniFile(ini).readString("DATAINFO", "DATALISTNAME"), "A B");
    EXPECT_EQ(IniFile(ini).readInteger("DATASTS", "STATUS", 0), 2);
    EXPECT_TRUE(dm.AccDatDisconnect("", true));
    EXPECT_EQ(IniFile(ini).readInteger("DATASTS", "STATUS", 0), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dm.Warnings.Items(),
              (std::vector<std::string>{
                  ini.string() + " [DATAINFO] DATALISTNAME: 改行を空白に置き換えて保存しました。",
                  ini.string() +
                      " [DATAINFO] SHOUGOU: 改行を空白、U+FFFD を \"&#65533;\" に置き換えて保存しました。",
              }))
        << "one warning per key, though the file was written twice";
}

// A registration that cannot be written fails the connection and leaves nothing attached.
TEST_F(DataModuleTest, AConnectionWhoseRegistrationFailsIsClosed) {
    const std::string folder = makeUserDatabase("0001");
    fs::create_directories(fs::path(folder) /
                           DataInfoFileName(context.AppInfo));  // a folder where the file goes
    EXPECT_FALSE(dm.fnAccDatConnected("", folder, true));
    EXPECT_FALSE(dm.IBDatabaseDAT.connected());
    EXPECT_TRUE(dm.DatFolder().empty());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(DataModuleTest, NotifyDataDamageFollowsTheHookAndTheSetting) {
    // Without a hook: sound, whatever is asked.
    EXPECT_EQ(dm.NotifyDataDamage("", "/x", true, true), 1);

    int calls = 0;
    dm.DataCheckHook = ([&](const std::string&, const std::string&, bool) {
        ++calls;
        return -3;
    });
    EXPECT_EQ(dm.NotifyDataDamage("", "/x", true, false), -3);  // forced
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    EXPECT_EQ(dm.NotifyDataDamage("", "/x", false, true), -3);  // setting not stored: on
    // Reading it stored the default for the installation, so the switch has a row to change.
    execDef("UPDATE SYSREG SET STEXT='0' WHERE OPCODE=100009999 AND SCODE='データ破損チェック区'");
    EXPECT_EQ(dm.NotifyDataDamage("", "/x", false, true), 1);  // switched off
    EXPECT_EQ(calls, 2);
}

TEST_F(DataModuleTest, DisconnectWithListUpdateCallsTheRegisteredListUpdate) {
    const std::string folder = makeUserDatabase("0001");
    ASSERT_TRUE(dm.fnAccDatConnected("", folder));
    std::string updatedFolder;
    int updatedStatus = -1;
    dm.DataListUpdateHook = ([&](const std::string& f, const TDataInfomationRec& rec) {
        updatedFolder = f;
        updatedStatus = rec.Status;
    });
    EXPECT_TRUE(dm.AccDatDisconnect("", false, true));
    EXPECT_EQ(updatedFolder, folder);
    EXPECT_EQ(updatedStatus, 1);
    // The register flag was off: no information file.
    EXPECT_FALSE(fs::exists(fs::path(folder) / DataInfoFileName(context.AppInfo)));
}

TEST_F(DataModuleTest, DropDatabaseDeletesTheFileAndRefusesAnEmptyFolder) {
    const std::string folder = makeUserDatabase("0001");
    EXPECT_FALSE(dm.AccDatDropDatabase("", ""));
    EXPECT_TRUE(dm.AccDatDropDatabase("", folder));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "qxacc.fdb"));
    EXPECT_FALSE(dm.AccDatDropDatabase("", folder));
    EXPECT_TRUE(
        shownContaining("ユーザーデータベースの削除処理に失敗しました。\r接続パスを確認して下さい。"));
}

}  // namespace
}  // namespace karuneo::data::test
