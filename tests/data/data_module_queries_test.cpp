// The data module's queries on real system and user databases.
#include <gtest/gtest.h>

#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// The version is formatted as major.minor1.minor2, and a transaction already open is committed
// rather than causing failure; a database made with false as second argument gives 0.0.0 with no
// message shown.
TEST_F(DataModuleTest, DataBaseVersionFromTheRowOrZero) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    dm.IBTransactionDAT.start();  // an open transaction is committed first, not an obstacle
    EXPECT_EQ(dm.fnGetDataBaseVer(), "8.1.2");
    EXPECT_FALSE(dm.IBTransactionDAT.active());

    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0002", false)));
    EXPECT_EQ(dm.fnGetDataBaseVer(), "0.0.0");
    EXPECT_TRUE(messages.shown.empty());
}

// With the table gone the query fails: a message is shown, the result is still 0.0.0, and the
// transaction is ended.
TEST_F(DataModuleTest, DataBaseVersionWithoutTheTableReportsAndGivesZero) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    execDat("DROP TABLE ACCVERSION");
    EXPECT_EQ(dm.fnGetDataBaseVer(), "0.0.0");
    EXPECT_TRUE(shownContaining("データベースのバージョンの取得に失敗しました。"));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

// For data type 2 the flag false gives only the code-type word and true prefixes the data-type
// name with ／; for types 1 and 3, code type 1 gives an empty string without the flag and the
// data-type name with it.
TEST_F(DataModuleTest, DataTypeAndCodeTypeNames) {
    EXPECT_EQ(TDM::GetDataTypeName(1), "法人");
    EXPECT_EQ(TDM::GetDataTypeName(2), "個人");
    EXPECT_EQ(TDM::GetDataTypeName(3), "医療法人");
    struct Case {
        int dt, ct;
        bool with;
        std::string name;
    };
    const Case cases[] = {
        {2, 1, false, "一般"}, {2, 2, false, "不動産"},    {2, 3, false, "クリニック"},
        {2, 4, false, "農業"}, {2, 4, true, "個人／農業"}, {1, 1, false, ""},
        {1, 1, true, "法人"},  {3, 1, true, "医療法人"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDM::GetCodeTypeName(c.dt, c.ct, c.with), c.name) << c.dt << "/" << c.ct;
}

// Each refused pair throws EDataKindError whose text is a fixed sentence plus the number in
// brackets; for data type 1 the data-type sentence is used while the number shown is the code
// type.
TEST_F(DataModuleTest, UnknownKindsAreRefusedWithTheirNumbers) {
    const std::string dataMsg = "このプログラムでは、該当のデータタイプを処理することが出来ません。";
    const std::string codeMsg = "このプログラムでは、該当のコードタイプを処理することが出来ません。";
    struct Case {
        int dt, ct;
        std::string message;
    };
    const Case cases[] = {
        {2, 5, codeMsg + "(CodeType=5)"},
        {3, 2, codeMsg + "(CodeType=2)"},
        {1, 2, dataMsg + "(CodeType=2)"},  // corporate data: the data-type sentence
        {4, 1, dataMsg + "(DataType=4)"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE is reached only if no exception was thrown; an exception of another type
        // would escape the loop and fail the test.
        try {
            TDM::GetCodeTypeName(c.dt, c.ct, false);
            ADD_FAILURE() << c.dt << "/" << c.ct << " was accepted";
        } catch (const EDataKindError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    try {
        TDM::GetDataTypeName(0);
        ADD_FAILURE() << "data type 0 was accepted";
    } catch (const EDataKindError& e) {
        EXPECT_EQ(e.what(), dataMsg + "(DataType=0)");
    }
}

// fnIsMbData is true only for DataType 3 with CodeType 1, and BusinessTypeLayout, read after each
// call, matches its result.
TEST_F(DataModuleTest, BusinessTypeDataAndTheLayoutSwitch) {
    dm.DataType = 3;
    dm.CodeType = 1;
    EXPECT_TRUE(dm.fnIsMbData());
    EXPECT_TRUE(dm.BusinessTypeLayout);
    dm.DataType = 2;
    EXPECT_FALSE(dm.fnIsMbData());
    EXPECT_FALSE(dm.BusinessTypeLayout);
    dm.DataType = 3;
    dm.CodeType = 2;
    EXPECT_FALSE(dm.fnIsMbData());
    EXPECT_FALSE(dm.BusinessTypeLayout);
}

// Both checks run their own queries and leave no transaction open; a column counts only on the
// named table, so DELFLG exists on SIWAKE but not on ACCDEF1.
TEST_F(DataModuleTest, ExistenceOfTablesAndFields) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    EXPECT_TRUE(dm.fnExistence_Table("ACCDEF1"));
    EXPECT_FALSE(dm.fnExistence_Table("NO_SUCH_TABLE"));
    EXPECT_TRUE(dm.fnExistence_Field("SIWAKE", "DELFLG"));
    EXPECT_FALSE(dm.fnExistence_Field("SIWAKE", "NO_SUCH_COLUMN"));
    EXPECT_FALSE(dm.fnExistence_Field("ACCDEF1", "DELFLG"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

// Without fnAccDatConnected the check returns false and shows a message rather than throwing.
TEST_F(DataModuleTest, ExistenceWithoutAConnectionIsReported) {
    EXPECT_FALSE(dm.fnExistence_Table("ACCDEF1"));
    EXPECT_TRUE(shownContaining("テーブルの存在情報の取得に失敗しました。"));
}

// Rows come newest first; an emptied table and a detached database both give an empty vector, and
// neither shows a message.
TEST_F(DataModuleTest, LoadGengoNewestFirstOrEmpty) {
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    std::vector<TGengoRow> rows = dm.LoadGengo();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "令和");
    EXPECT_EQ(rows[0].sign, "R");
    EXPECT_EQ(rows[0].startYear, 2019);
    EXPECT_EQ(rows[0].startDate, EncodeDateOrZero(2019, 5, 1));
    EXPECT_EQ(rows[1].name, "平成");

    execDef("DELETE FROM GENGO");
    EXPECT_TRUE(dm.LoadGengo().empty());
    dm.IBDatabaseDEF.detach();
    EXPECT_TRUE(dm.LoadGengo().empty());  // failure: silent
    EXPECT_TRUE(messages.shown.empty());
}

// The column name is accepted in either case but must be one the method allows; text that would
// extend the SQL gives an empty result, a message, and no open transaction.
TEST_F(DataModuleTest, AccTotalNameReadsAListedColumnOnly) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    execDat(
        "INSERT INTO ACCTOTALNAME (REC, KGROUP, KOUMOKU, PLUSNAME) VALUES (1, '9001', '売上高合計', '増')");
    EXPECT_EQ(dm.fnGetAccTotalName("9001", "KOUMOKU"), "売上高合計");
    EXPECT_EQ(dm.fnGetAccTotalName("9001", "plusname"), "増");
    EXPECT_EQ(dm.fnGetAccTotalName("9999", "KOUMOKU"), "");
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_EQ(dm.fnGetAccTotalName("9001", "KOUMOKU FROM ACCDEF1 --"), "");
    EXPECT_TRUE(shownContaining("集計名称の取得に失敗しました。"));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

// Branch 01 has SIWAKECOUNT 10 and 02 has 5; entries 1 and 2 are in 01 with DELFLG 1, entry 3 is
// in 02 with DELFLG 2, and entry 4 has DELFLG 0.
TEST_F(DataModuleTest, JournalCounts) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('01', '本店', 10)");
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, SIWAKECOUNT) VALUES ('02', '支店', 5)");
    execDat(
        "INSERT INTO SIWAKE (REC, TAISHAKU, DENDATE, SCODE, DELFLG) VALUES (1, 1, '2023-01-05', '01', 1)");
    execDat(
        "INSERT INTO SIWAKE (REC, TAISHAKU, DENDATE, SCODE, DELFLG) VALUES (2, 2, '2023-01-05', '01', 1)");
    execDat(
        "INSERT INTO SIWAKE (REC, TAISHAKU, DENDATE, SCODE, DELFLG) VALUES (3, 1, '2023-01-06', '02', 2)");
    execDat(
        "INSERT INTO SIWAKE (REC, TAISHAKU, DENDATE, SCODE, DELFLG) VALUES (4, 1, '2023-01-07', '02', 0)");

    // A blank code sums SIWAKECOUNT over all branches, 10 + 5 = 15; a branch code gives its own
    // count.
    EXPECT_EQ(dm.GetYukouSiwakeCount(" "), 15);
    EXPECT_EQ(dm.GetYukouSiwakeCount("02"), 5);
    // Entries 1 and 3 have TAISHAKU 1 and DELFLG 1 or 2, giving 2; entry 2 has TAISHAKU 2 and
    // entry 4 DELFLG 0, so neither counts, and branch 01 keeps only entry 1.
    EXPECT_EQ(dm.GetUpDelSiwakeCount(""), 2);  // debit lines of changed or deleted entries
    EXPECT_EQ(dm.GetUpDelSiwakeCount("01"), 1);
    // GetSiwakeCount combines both counts for 01: live 10 from SIWAKECOUNT, changed 1, sum 11.
    const TSiwakeCount c = dm.GetSiwakeCount("01");
    EXPECT_EQ(c.live, 10);
    EXPECT_EQ(c.changed, 1);
    EXPECT_EQ(c.sum, 11);
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

// Unlike the version and existence queries, these counts show nothing: the error goes to
// ErrFbAccess.log under LogDir and is rethrown as db::EDatabaseError, with the transaction ended.
TEST_F(DataModuleTest, JournalCountErrorsAreLoggedSilentlyAndPassedOn) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    execDat("DROP TABLE SIWAKE");
    EXPECT_THROW(dm.GetUpDelSiwakeCount(""), db::EDatabaseError);
    EXPECT_THROW(dm.GetSiwakeCount(""), db::EDatabaseError);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    EXPECT_TRUE(fs::exists(fs::path(context.Env.LogDir) / "ErrFbAccess.log"));
}

// GetOpeDefSisetu also sets CurrentSCode and CurrentSisetuColor; the colour comes from COLOR= in
// the branch's XSTR and falls back to kDefaultSisetuColor when XSTR is empty.
TEST_F(DataModuleTest, OperatorRightsAndTheUsualBranch) {
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, XSTR) VALUES ('01', '本店', 'COLOR=255')");
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, XSTR) VALUES ('02', '支店', '')");

    // Operator management is off after installation: everybody may, no query needed.
    context.Env.Operator.jobClass = 1;
    EXPECT_TRUE(dm.fnOpeDataRight());
    // Without branches in use: the whole company.
    EXPECT_EQ(dm.GetOpeDefSisetu(), "山田商店");
    // With SITEN 0 the single blank code stands for the whole company.
    EXPECT_EQ(dm.CurrentSCode, " ");
    EXPECT_EQ(dm.CurrentSisetuColor, kDefaultSisetuColor);
    // With branches: the smallest code, its colour.
    execDat("UPDATE ACCDEF1 SET SITEN=1");
    EXPECT_EQ(dm.GetOpeDefSisetu(), "本店");
    EXPECT_EQ(dm.CurrentSCode, "01");
    EXPECT_EQ(dm.CurrentSisetuColor, 255);

    // Management on (RESERVE1 other than 1): a restricted operator needs a licence and a branch of his own.
    execDef("UPDATE SYSTEMINI SET RESERVE1=0 WHERE REC=20");
    // RESERVE1=0 in the REC 20 row turns management on, so an operator with jobClass 1 and no
    // OPLICENSE row is refused.
    EXPECT_FALSE(dm.fnOpeDataRight());
    execDat("INSERT INTO OPLICENSE (OPCODE) VALUES (100000001)");
    // DEFFLG 1 makes 02 this operator's branch, chosen over the smaller code 01; its empty XSTR
    // gives the default colour.
    execDat("INSERT INTO OPDEFSISETU (OPCODE, SCODE, DEFFLG) VALUES (100000001, '02', 1)");
    EXPECT_TRUE(dm.fnOpeDataRight());
    EXPECT_EQ(dm.GetOpeDefSisetu(), "支店");
    EXPECT_EQ(dm.CurrentSisetuColor, kDefaultSisetuColor);
    // Without the installation record nothing switches management off: still restricted.
    execDat("DELETE FROM OPLICENSE");
    execDef("DELETE FROM SYSTEMINI WHERE REC=20");
    EXPECT_FALSE(dm.fnOpeDataRight());
    // An administrator is never restricted.
    context.Env.Operator.jobClass = 9;
    EXPECT_TRUE(dm.fnOpeDataRight());
    EXPECT_TRUE(messages.shown.empty());
}

// DataType 3 with CodeType 1 and SITEN 0 gives an empty name and the damage message. Once branches
// are on, '00' is used only while it is the sole branch. Adding '10' makes that one chosen, and
// CurrentJigyoKbn follows the chosen row's MB_JIGYOU.
TEST_F(DataModuleTest, BusinessTypeDataWithoutBranchesIsReportedAsDamaged) {
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001", true, 3, 1)));
    dm.DataType = 3;
    dm.CodeType = 1;
    EXPECT_EQ(dm.GetOpeDefSisetu(), "");
    EXPECT_TRUE(shownContaining("このデータは医療法人データですが、施設管理がおこなわれていません。"));

    execDat("UPDATE ACCDEF1 SET SITEN=1");
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('00', '法人本部', 4)");
    EXPECT_EQ(dm.GetOpeDefSisetu(), "法人本部");  // only '00': the fallback
    EXPECT_EQ(dm.CurrentJigyoKbn, 4);
    execDat("INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES ('10', '第一病院', 2)");
    EXPECT_EQ(dm.GetOpeDefSisetu(), "第一病院");
    EXPECT_EQ(dm.CurrentJigyoKbn, 2);
}

TEST_F(DataModuleTest, DeleteLogonInfoRemovesOnlyTheSignedInOperator) {
    makeSystemDatabase();
    ASSERT_TRUE(dm.fnAccDefConnected());
    execDef(
        "INSERT INTO LOGONUSERLIST (GROUPID, OPCODE, OPERATORCODE, PCNAME) VALUES (10000, 100000001, 1, "
        "'a')");
    execDef(
        "INSERT INTO LOGONUSERLIST (GROUPID, OPCODE, OPERATORCODE, PCNAME) VALUES (10000, 10002, 2, 'b')");
    // Only the row whose OPCODE is the signed-in operator's, 100000001 here, is deleted; 10002
    // must remain as the sole row.
    dm.DeleteLogonInfo();
    auto q = dm.CreateAccQuery("ACCDEF");
    ASSERT_NE(q, nullptr);
    // The scope starts a transaction on IBTransactionDEF for the read, and the explicit commit
    // ends it.
    db::TransactionScope scope(dm.IBTransactionDEF);
    q->setSql("SELECT OPCODE FROM LOGONUSERLIST");
    q->open();
    ASSERT_TRUE(q->fetch());
    EXPECT_EQ(q->field("OPCODE").asInt(), 10002);
    EXPECT_FALSE(q->fetch());
    scope.commit();
}

// CreateAccQuery with true binds IBTransactionDATSS, which must be started before open;
// CreateAccSql binds the default data transaction, inactive here, so its open throws.
TEST_F(DataModuleTest, QueryFactoriesBindTheRightTransaction) {
    ASSERT_TRUE(dm.fnAccDatConnected("", makeUserDatabase("0001")));
    auto snap = dm.CreateAccQuery("ACCDAT", true);
    ASSERT_NE(snap, nullptr);
    dm.IBTransactionDATSS.start();
    snap->setSql("SELECT SHOUGOU FROM ACCDEF1");
    snap->open();  // would fail on the inactive default transaction
    ASSERT_TRUE(snap->fetch());
    EXPECT_EQ(snap->field("SHOUGOU").asString(), "山田商店");
    snap->close();
    dm.IBTransactionDATSS.commit();

    auto plain = dm.CreateAccSql("ACCDAT");
    ASSERT_NE(plain, nullptr);
    plain->setSql("SELECT SHOUGOU FROM ACCDEF1");
    EXPECT_THROW(plain->open(), db::EDatabaseError);  // the default transaction is not active
}

}  // namespace
}  // namespace karuneo::data::test
