// The operator's display defaults and system settings: creation for a new operator in both
// editions, the bit switches and writing everything back.
#include <gtest/gtest.h>

#include "data/settings.h"
#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// The cases number bits from 1, so bit 5 is 1 << 4; bits 5 and 6 are read together as the
// three-state Reserve4Bit56, and every other bit up to 11 is its own switch.
TEST(ReserveSwitchTest, BitsSplitAndJoin) {
    struct Case {
        int reserve4;
        int bit56;    // the three-state switch read
        int written;  // Reserve4 rebuilt from the switches
    };
    // Traced: 1 << 4 reads as 1 and 1 << 5 as 2. In the last case, 0x7FF sets bits 1 to 11 and 1
    // << 11 is bit 12; writing drops bit 12 and bit 6, leaving 0x7FF & ~(1 << 5).
    const Case cases[] = {
        {0, 0, 0},
        {1 << 4, 1, 1 << 4},
        {1 << 5, 2, 1 << 5},
        {(1 << 4) | (1 << 5), 1, 1 << 4},  // bit 5 wins; bit 6 is dropped on writing
        {(1 << 9) | (1 << 6), 0, (1 << 9) | (1 << 6)},
        {0x7FF | (1 << 11), 1, 0x7FF & ~(1 << 5)},  // bits above 11 are no switches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reserve4);
        TSysDefRec rec;
        rec.Reserve4 = c.reserve4;
        // With 3 both Reserve2 switches must read true and the join must give 3 back, so splitting
        // Reserve4 is shown not to disturb Reserve2.
        rec.Reserve2 = 3;
        SplitReserveSwitches(rec);
        EXPECT_EQ(rec.Reserve4Bit56, c.bit56);
        // Bits 5 and 6 are left out because they are read only through Reserve4Bit56.
        for (int n : {1, 2, 3, 4, 7, 8, 9, 10, 11}) EXPECT_EQ(rec.Reserve4Sw[n], BitOf(c.reserve4, n)) << n;
        // WarekiDisplay follows bit 10, which is 1 << 9.
        EXPECT_EQ(rec.WarekiDisplay(), BitOf(c.reserve4, 10));
        EXPECT_TRUE(rec.Reserve2Sw[1] && rec.Reserve2Sw[2]);
        JoinReserveSwitches(rec);
        EXPECT_EQ(rec.Reserve4, c.written);
        EXPECT_EQ(rec.Reserve2, 3);
    }
}

// Each test gets a freshly made system database with a live DEF connection, and SysDef is cleared
// on both sides so no test sees a record left by another.
class SysDefTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        dm.SysDef = TSysDefRec{};
        makeSystemDatabase();
        ASSERT_TRUE(dm.fnAccDefConnected());
    }
    void TearDown() override {
        dm.SysDef = TSysDefRec{};
        DataModuleTest::TearDown();
    }

    // A value of the operator's SYSDEF row.
    int sysDefInt(const std::string& column) {
        // Reads in its own committed transaction, so it sees only what has been stored; a missing
        // row gives -1.
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr, "SELECT " + column + " FROM SYSDEF WHERE OPCODE=:O");
        st.setInt("O", context.Env.Operator.code);
        st.open();
        const int v = st.fetch() ? st.field(0u).asInt() : -1;
        st.close();
        tr.commit();
        return v;
    }
    // An empty optional means no row for that operator and setting name, which keeps a missing row
    // apart from an empty text.
    std::optional<std::string> sysRegText(int opcode, const std::string& name) {
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr, "SELECT STEXT FROM SYSREG WHERE OPCODE=:O AND SCODE=:S");
        st.setInt("O", opcode);
        st.setString("S", name);
        st.open();
        std::optional<std::string> r;
        if (st.fetch()) r = st.field(0u).asString();
        st.close();
        tr.commit();
        return r;
    }
    // COUNT(*) always yields a row, so the fetch needs no check.
    std::int64_t sysRegCount(int opcode) {
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr, "SELECT COUNT(*) FROM SYSREG WHERE OPCODE=:O");
        st.setInt("O", opcode);
        st.open();
        st.fetch();
        const auto n = st.field(0u).asInt64();
        st.close();
        tr.commit();
        return n;
    }
};

TEST_F(SysDefTest, NewOperatorGetsTheEditionsColoursAndEverySystemSetting) {
    struct Case {
        const char* oem;
        int edition, clientColor2, totalColor, activeColor, dicSwitch, dicTekAuto, dicTorAuto;
        std::size_t settings;
    };
    // OEM maps to edition 0 and TovarinData to edition 1; each edition has its own colours,
    // dictionary switches and number of settings.
    const Case cases[] = {
        {"OEM", 0, 14807295, 9357311, 2386943, 0, 1, 1, 31},
        {"TovarinData", 1, 15925230, 14090184, 32768, 2, 2, 0, 38},
    };
    int op = context.Env.Operator.code + 10;  // an operator without a SYSDEF row
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oem);
        context.AppInfo.Application.OEM = c.oem;
        ASSERT_EQ(Edition(context.AppInfo), c.edition);
        // Each case takes a new code, so the second edition is not read back from the row the
        // first case created.
        context.Env.Operator.code = ++op;

        ASSERT_TRUE(fnGetSysDef(dm));
        // The DEF transaction must be closed again after the new rows are written.
        EXPECT_FALSE(dm.IBTransactionDEF.active());
        const TSysDefRec& d = dm.SysDef;
        EXPECT_EQ(d.OPCODE, op);
        EXPECT_EQ(d.SankakuPlus, 1);
        EXPECT_EQ(d.ColHeaderColor, 14408667);
        EXPECT_EQ(d.ClientColor2, c.clientColor2);
        EXPECT_EQ(d.TotalColor, c.totalColor);
        EXPECT_EQ(d.ActiveColor, c.activeColor);
        EXPECT_EQ(d.NetColor2, 14155735);
        EXPECT_EQ(d.PLineColor1, 30976);
        EXPECT_EQ(d.DicSwitch, c.dicSwitch);
        EXPECT_EQ(d.DicTekAuto, c.dicTekAuto);
        EXPECT_EQ(d.DicTorAuto, c.dicTorAuto);
        // Reading the colour back from the table shows the new row was stored and not only filled
        // in memory.
        EXPECT_EQ(sysDefInt("ACTIVECOLOR"), c.activeColor);

        // Every setting has its row now, the installation-wide one under the group's code.
        EXPECT_EQ(d.Settings.size(), c.settings);
        // The data-damage check is stored under InstallationSettingsCode rather than the operator,
        // so the operator has one row fewer: 31 settings give 30 rows.
        EXPECT_EQ(sysRegCount(op), static_cast<std::int64_t>(c.settings - 1));
        EXPECT_EQ(sysRegText(InstallationSettingsCode(context.Env), kSettingDataDamageCheck), "1");
        EXPECT_EQ(sysRegText(op, "試算表タイトル"), "試　算　表");
        EXPECT_EQ(d.settingText("全科目ＢＳタイトル"), "資産・負債・純資産");
        EXPECT_EQ(d.setting("試算表集計出力区分"), c.edition == 1 ? 1 : 0);
        EXPECT_EQ(d.setting("試算表ＢＳ改ページ区"), c.edition == 1 ? 0 : 1);
        EXPECT_EQ(d.Settings.count("次項目移動区分"), c.edition == 1 ? 1u : 0u);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SysDefTest, ExistingOperatorKeepsStoredValuesAndDerivesSwitches) {
    const int op = context.Env.Operator.code;
    // RESERVE4 sets bits 10, 7 and 6, so wareki display, switch 7 and a Reserve4Bit56 of 2 are
    // expected; RESERVE2=2 turns on only its second switch.
    execDef(
        "UPDATE SYSDEF SET DATADIR='/data/0001', RESERVE4=" + std::to_string((1 << 9) | (1 << 6) | (1 << 5)) +
        ", RESERVE2=2, COLHEADERGRADCOLOR1=0, COLHEADERGRADCOLOR2=0, KINGAKUPLUS=1 WHERE OPCODE=" +
        std::to_string(op));
    // SSTR holds NAME and TEL lines joined by CR LF, from which the company name and phone number
    // are split.
    execDef(
        "UPDATE SYSTEMINI SET SSTR='NAME=山田会計事務所' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
        "'TEL=03-1111', "
        "RESERVE2=7 WHERE REC=10");
    // RESERVE1=1 on record 20 is what turns OperatorManagementOff on.
    execDef("UPDATE SYSTEMINI SET RESERVE1=1 WHERE REC=20");
    // A stored 0 that edition 0 must still read as 1.
    execDef("INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (" + std::to_string(op) +
            ", '消費税コード印刷区分', '整数', '0')");
    execDef("INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (" + std::to_string(op) +
            ", '決算書手形相殺区分', '整数', '1')");

    ASSERT_TRUE(fnGetSysDef(dm));
    const TSysDefRec& d = dm.SysDef;
    EXPECT_EQ(d.DataDir, "/data/0001");
    EXPECT_EQ(d.KingakuPlus, 1);
    // Zero gradient colours come back as the defaults 16777215 and 12303291.
    EXPECT_EQ(d.ColHeaderGradColor1, 16777215);
    EXPECT_EQ(d.ColHeaderGradColor2, 12303291);
    EXPECT_TRUE(d.WarekiDisplay());
    EXPECT_TRUE(d.Reserve4Sw[7]);
    EXPECT_EQ(d.Reserve4Bit56, 2);
    EXPECT_FALSE(d.Reserve2Sw[1]);
    EXPECT_TRUE(d.Reserve2Sw[2]);
    EXPECT_EQ(d.CompanyName, "山田会計事務所");
    EXPECT_EQ(d.CompanyTel, "03-1111");
    EXPECT_EQ(d.SysIniReserve2, 7);
    EXPECT_TRUE(d.OperatorManagementOff);
    EXPECT_EQ(d.setting(kSettingTegataSousai), 1);
    EXPECT_EQ(d.setting("消費税コード印刷区分"), 1);  // always 1 in edition 0
    // Bit 7 of Reserve4 is the edition-0 default of the ledger's closing-balance line.
    EXPECT_EQ(d.setting("元帳最終行残高出力区"), 1);
}

// Switches and settings are packed into RESERVE4, RESERVE2 and SYSREG, then a cleared record is
// filled again from the database.
TEST_F(SysDefTest, ChangesWrittenBackAndReadAgain) {
    ASSERT_TRUE(fnGetSysDef(dm));
    TSysDefRec& d = dm.SysDef;
    d.DataDir = "/data/0002";
    d.ZenkaiDrive = "/mnt/share";
    d.PreviewZOOM = 150;
    d.Reserve4Sw[1] = true;
    d.Reserve4Sw[10] = true;
    d.Reserve4Bit56 = 2;
    d.Reserve2Sw[1] = true;
    d.Settings[kSettingTegataSousai] = TSettingValue::integer(1);
    d.Settings["試算表タイトル"] = TSettingValue::text("残高試算表");
    ASSERT_TRUE(fnPutSysDef(dm));
    EXPECT_FALSE(dm.IBTransactionDEF.active());
    // Traced: switch 1 is 1, switch 10 is 1 << 9 and Reserve4Bit56 = 2 sets 1 << 5, so 1 + 512 +
    // 32 = 545.
    EXPECT_EQ(sysDefInt("RESERVE4"), 1 | (1 << 9) | (1 << 5));
    // Only Reserve2Sw[1] is on, so RESERVE2 is 1.
    EXPECT_EQ(sysDefInt("RESERVE2"), 1);
    EXPECT_EQ(sysRegText(context.Env.Operator.code, kSettingTegataSousai), "1");

    // Clearing the record first makes the second read prove the values come from the database.
    dm.SysDef = TSysDefRec{};
    ASSERT_TRUE(fnGetSysDef(dm));
    EXPECT_EQ(dm.SysDef.DataDir, "/data/0002");
    EXPECT_EQ(dm.SysDef.ZenkaiDrive, "/mnt/share");
    EXPECT_EQ(dm.SysDef.PreviewZOOM, 150);
    EXPECT_TRUE(dm.SysDef.WarekiDisplay());
    EXPECT_EQ(dm.SysDef.Reserve4Bit56, 2);
    EXPECT_EQ(dm.SysDef.setting(kSettingTegataSousai), 1);
    EXPECT_EQ(dm.SysDef.settingText("試算表タイトル"), "残高試算表");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SysDefTest, FailuresReportedWithTheirMessages) {
    // Without SYSTEMINI the read fails, shows its message and must still close the DEF
    // transaction.
    execDef("DROP TABLE SYSTEMINI");
    EXPECT_FALSE(fnGetSysDef(dm));
    EXPECT_TRUE(shownContaining("システム情報の取得に失敗しました。\rアプリケーションを終了します。"));
    EXPECT_FALSE(dm.IBTransactionDEF.active());

    messages.shown.clear();
    // With the connection closed the write fails and shows its own message, distinct from the
    // read's.
    dm.IBDatabaseDEF.forceClose();
    EXPECT_FALSE(fnPutSysDef(dm));
    EXPECT_TRUE(
        shownContaining("システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。"));
}

}  // namespace
}  // namespace karuneo::data::test
