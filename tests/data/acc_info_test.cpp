// The client's basic settings read from hand-made user databases of each data kind.
#include "data/acc_info.h"

#include <gtest/gtest.h>

#include <set>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// The fixture connects the system database once per test. Each open() call creates and connects a
// new user database, and execDat changes its tables directly before fnGetAccInfo reads them into
// dm.AccInf.
class AccInfoTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Clearing AccInf first means every test starts from empty settings and cannot see values
        // from an earlier test.
        dm.AccInf = TACCINF{};
        makeSystemDatabase();
        // Connecting the user databases in the tests below needs this connection in place.
        ASSERT_TRUE(dm.fnAccDefConnected());
    }
    void TearDown() override {
        dm.AccInf = TACCINF{};
        DataModuleTest::TearDown();
    }

    // The made counter gives each database a distinct name, so repeated calls in one test never
    // reuse a data set. With the default data type 2 the kind reads back as "個人".
    void open(int dataType = 2, int codeType = 1) {
        ASSERT_TRUE(dm.fnAccDatConnected(
            {}, makeUserDatabase("d" + std::to_string(++made), true, dataType, codeType)));
    }
    // Adds an account under its internal code kcode, linked to usercode in KAMOKUMST and named
    // kname in ACCDEF2.
    void account(const std::string& kname, const std::string& kcode, const std::string& usercode) {
        execDat("INSERT INTO KAMOKUMST (KCODE, USERCODE) VALUES ('" + kcode + "', '" + usercode + "')");
        execDat("INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('" + kname + "', '" + kcode + "')");
    }

    // The default reading date, 15 May 2023, drives the derived periods checked below.
    const Date today = EncodeDateOrZero(2023, 5, 15);
    int made = 0;
};

TEST_F(AccInfoTest, ReadsTheBasicSettingsRowAndItsDerivedValues) {
    open();
    execDat(
        "UPDATE ACCDEF1 SET SIME=20, KAISINO=4, KAISI='2023-04-01', TAXDEFUH=1, KURIKOSI1=0, BUMON=1, "
        "NEW_TAX_RATE1=10, CHG_DAYS2='2019-10-01', GENKA_HWORD6='第六', FUMEI_KCODE='900'");
    execDat("INSERT INTO KAMOKUMST (KCODE, USERCODE) VALUES ('900', '9999')");
    execDat("INSERT INTO ACCTOTALNAME (REC, KGROUP, PLUSNAME) VALUES (1, '5880', '売上総利益')");
    execDat("INSERT INTO BUMONMST (BCODE) VALUES ('')");
    execDat("INSERT INTO BUMONMST (BCODE) VALUES ('01')");
    execDat("INSERT INTO BUMONMST (BCODE) VALUES ('02')");
    execDat("INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (2, 8, 3, 0)");
    execDat("INSERT INTO TUSIN_ID (REC, HOLDER, PASWORD) VALUES (1, 'H001', 'xx')");
    execDat(
        "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '印刷用期間（期首）', '日付', "
        "'2023/04/01')");
    execDat(
        "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES ('基本設定', '印刷用期間（期末）', '日付', "
        "'')");

    // The read must succeed without any message and must end its transaction.
    ASSERT_TRUE(fnGetAccInfo(dm, today));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    EXPECT_TRUE(messages.shown.empty());
    const TACCINF& a = dm.AccInf;
    EXPECT_EQ(a.SHOUGOU, "山田商店");
    EXPECT_EQ(a.DataTypeName, "個人");
    EXPECT_EQ(a.CodeTypeName, "一般");
    EXPECT_EQ(a.KISHU, EncodeDateOrZero(2023, 1, 1));
    EXPECT_EQ(a.SIME, 20);
    // Numbered columns land in zero-based arrays: NEW_TAX_RATE1 fills index 0, CHG_DAYS2 fills
    // index 1 and GENKA_HWORD6 fills index 5.
    EXPECT_EQ(a.NEW_TAX_RATE[0], Amount::fromYen(10));
    EXPECT_EQ(a.CHG_DAYS[1], EncodeDateOrZero(2019, 10, 1));
    EXPECT_EQ(a.GENKA_HWORD[5], "第六");
    EXPECT_EQ(a.KURIKOSI1, 0);  // the column exists, so its own value counts
    EXPECT_EQ(a.TotalNames.at("5880"), "売上総利益");
    // Group "5580" has an entry with an empty name even though no ACCTOTALNAME row holds it.
    EXPECT_EQ(a.TotalNames.at("5580"), "");
    // FUMEI_KCODE '900' is resolved through KAMOKUMST to its user code '9999'.
    EXPECT_EQ(a.FumeiUserCode, "9999");
    EXPECT_TRUE(a.HasTusinId);
    EXPECT_EQ(a.TusinHolder, "H001");
    // Three BUMONMST rows give 2, because the row with a blank BCODE does not count.
    EXPECT_EQ(a.BumonCount, 2);
    EXPECT_EQ(a.VerMajor, 8);
    EXPECT_EQ(a.VerMinor1, 3);  // the newest row, not REC 1
    EXPECT_EQ(a.PrintKikanStart, EncodeDateOrZero(2023, 4, 1));
    // An ACCREG date with empty text reads as 0.
    EXPECT_EQ(a.PrintKikanEnd, 0);
    EXPECT_EQ(a.KobetsuGenkaName, "個別原価");

    // Derived periods: books from April (period index 4); 15 May with closing day 20 is the
    // fifth month of the year, period 6.
    EXPECT_EQ(a.StartPeriodIndex, 4);
    // KISHU is January and the books start in April: 3 months apart.
    EXPECT_EQ(a.MonthsToKaisi, 3);
    EXPECT_EQ(a.MonthsToToday, 4);
    EXPECT_EQ(a.CurrentPeriod, 6);

    // Previous years from twelve months before KISHU, each ending the day before the next start.
    EXPECT_EQ(a.ZenkiKishu, EncodeDateOrZero(2022, 1, 1));
    EXPECT_EQ(a.ZenkiKimatu, EncodeDateOrZero(2022, 12, 31));
    EXPECT_EQ(a.ZenzenkiKishu, EncodeDateOrZero(2021, 1, 1));
    EXPECT_EQ(a.ZenzenkiKimatu, EncodeDateOrZero(2021, 12, 31));

    // Missing client settings were created with their defaults.
    db::Transaction tr(dm.IBDatabaseDAT);
    tr.start();
    // The setting row is read back in a separate transaction, with its name bound to parameter C.
    db::Statement st(dm.IBDatabaseDAT, tr,
                     "SELECT ATEXT FROM ACCREG WHERE AGROUP='減価償却設定' AND ACODE=:C");
    st.setString("C", "200%定率法で償却する経過措置");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.field(0u).asString(), "0");
    st.close();
    tr.commit();
}

// A first month of use that is no month of the year would place every opening balance nowhere:
// the data set is refused, the value named, and the settings of the set read before stay.
TEST_F(AccInfoTest, AFirstMonthOutsideTheYearIsRefusedWithTheValueFound) {
    open();
    ASSERT_TRUE(fnGetAccInfo(dm, today));
    const std::string shougou = dm.AccInf.SHOUGOU;
    // Each bad value must fail with exactly one message. The SHOUGOU from the earlier successful
    // read must survive, and no transaction may be left open.
    for (int kaisino : {0, 13, -1}) {
        SCOPED_TRACE(kaisino);
        messages.shown.clear();
        execDat("UPDATE ACCDEF1 SET KAISINO=" + std::to_string(kaisino));
        EXPECT_FALSE(fnGetAccInfo(dm, today));
        ASSERT_EQ(messages.shown.size(), 1u);
        const std::string& text = messages.shown[0].text;
        // rfind at position 0 tests that the message starts with the failure header.
        EXPECT_EQ(text.rfind("基本情報の取得に失敗しました。\r", 0), 0u) << text;
        EXPECT_NE(text.find("開始月（KAISINO）が" + std::to_string(kaisino) + "になっています。\r"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(KaisinoOutOfRangeText(kaisino)), std::string::npos) << text;
        EXPECT_EQ(dm.AccInf.SHOUGOU, shougou);
        EXPECT_FALSE(dm.IBTransactionDAT.active());
    }
    // 12 is the upper bound accepted, and it maps to period index 14.
    execDat("UPDATE ACCDEF1 SET KAISINO=12");
    EXPECT_TRUE(fnGetAccInfo(dm, today));
    EXPECT_EQ(dm.AccInf.StartPeriodIndex, 14);
}

// Four account names are common to every kind, and each data kind adds its own. Data type 1 adds
// bill accounts, type 2 adds owner accounts (under code type 1 or 4 alike) and type 3 adds payroll
// accounts and the business-type layout.
TEST_F(AccInfoTest, SystemAccountsAndLayoutFollowTheDataKind) {
    struct Case {
        int dataType, codeType;
        bool businessType;
        std::set<std::string> names;
    };
    const std::set<std::string> common = {"現金", "仮払消費税", "仮受消費税", "諸口"};
    auto with = [&](std::initializer_list<const char*> more) {
        std::set<std::string> s = common;
        for (const char* m : more) s.insert(m);
        return s;
    };
    const Case cases[] = {
        {1, 1, false, with({"繰越利益剰余金", "受取手形", "割引手形", "裏書手形"})},
        {2, 1, false, with({"繰越利益剰余金", "事業主貸", "事業主借", "元入金"})},
        {2, 4, false, with({"繰越利益剰余金", "事業主貸", "事業主借", "元入金"})},
        {3, 1, true, with({"給料", "賞与", "賞与引当金繰入額", "退職給付費用", "前期繰越利益"})},
    };
    for (const auto& c : cases) {
        // The trace shows the data type and code type as one number, for example 24.
        SCOPED_TRACE(c.dataType * 10 + c.codeType);
        open(c.dataType, c.codeType);
        // These rows let the test check that the codes found for 現金 and 元入金 come from KAMOKUMST
        // and ACCDEF2.
        account("現金", "111", "1111");
        account("元入金", "311", "3111");
        ASSERT_TRUE(fnGetAccInfo(dm, today));
        const TACCINF& a = dm.AccInf;
        std::set<std::string> names;
        for (const auto& [name, codes] : a.SystemAccounts) names.insert(name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(a.SystemAccounts.at("現金").USERCODE, "1111");
        // 元入金 appears among the system accounts only for data type 2.
        if (c.dataType == 2) {
            EXPECT_EQ(a.SystemAccounts.at("元入金").KCODE, "311");
        }
        EXPECT_EQ(dm.DataType, c.dataType);
        EXPECT_EQ(dm.CodeType, c.codeType);
        EXPECT_EQ(dm.BusinessTypeLayout, c.businessType);
    }
}

// The data set loses optional columns and the TUSIN_ID table, which must still read without any
// message.
TEST_F(AccInfoTest, OlderDataSetsWithoutOptionalColumnsStillRead) {
    open();
    execDat("UPDATE ACCDEF1 SET TAXDEFUH=1, ZKISHU='2021-07-01', ZZKISHU='2020-07-01'");
    execDat("ALTER TABLE ACCDEF1 DROP KESSAN_KIKAN");
    execDat("ALTER TABLE ACCDEF1 DROP KURIKOSI1");
    execDat("ALTER TABLE ACCDEF1 DROP KURIKOSI2");
    execDat("ALTER TABLE ACCDEF1 DROP WEB_HOLDER");
    execDat("DROP TABLE TUSIN_ID");
    ASSERT_TRUE(fnGetAccInfo(dm, today));
    const TACCINF& a = dm.AccInf;
    EXPECT_EQ(a.KESSAN_KIKAN, 0);
    EXPECT_EQ(a.KURIKOSI1, 1);  // the tax mode stands in for the missing columns
    EXPECT_EQ(a.KURIKOSI2, 1);
    EXPECT_FALSE(a.HasTusinId);
    // The previous year starts at ZKISHU (2021-07-01) and ends the day before KISHU 2023-01-01, so
    // on 2022-12-31. The year before that ends 2021-06-30, the day before ZKISHU.
    EXPECT_EQ(a.ZenkiKishu, EncodeDateOrZero(2021, 7, 1));
    EXPECT_EQ(a.ZenkiKimatu, EncodeDateOrZero(2022, 12, 31));
    EXPECT_EQ(a.ZenzenkiKishu, EncodeDateOrZero(2020, 7, 1));
    EXPECT_EQ(a.ZenzenkiKimatu, EncodeDateOrZero(2021, 6, 30));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AccInfoTest, GeneratedDataSetsOfEveryKind) {
    using admin::BooksKind;
    // Each generated kind must read back its data type, code type, accounts and a print period
    // spanning the whole year 2023.
    for (BooksKind kind :
         {BooksKind::General, BooksKind::RealEstate, BooksKind::Agriculture, BooksKind::Corporate}) {
        SCOPED_TRACE(std::string(admin::BooksKindName(kind)));
        admin::UserDatabaseOptions o;
        o.folder = dir.path() / ("gen" + std::to_string(++made));
        o.login = dm.ConnectionParams();
        admin::CreateUserDatabase(o, admin::GenerateBooks(kind, 2023, 7, 0, true));
        ASSERT_TRUE(dm.fnAccDatConnected({}, o.folder.string()));

        // Reading on 31 August gives current period 10.
        ASSERT_TRUE(fnGetAccInfo(dm, EncodeDateOrZero(2023, 8, 31)));
        EXPECT_TRUE(messages.shown.empty());
        const TACCINF& a = dm.AccInf;
        EXPECT_EQ(a.DATATYPE, admin::DataTypeOf(kind));
        EXPECT_EQ(a.CODETYPE, admin::CodeTypeOf(kind));
        EXPECT_EQ(a.KISHU, EncodeDateOrZero(2023, 1, 1));
        EXPECT_EQ(a.CurrentPeriod, 10);  // August: the eighth month
        EXPECT_EQ(a.ZenkiKimatu, EncodeDateOrZero(2022, 12, 31));
        EXPECT_FALSE(a.SystemAccounts.at("現金").KCODE.empty());
        EXPECT_FALSE(a.SystemAccounts.at("現金").USERCODE.empty());
        if (admin::IsSoleProprietor(kind)) {
            EXPECT_FALSE(a.SystemAccounts.at("元入金").KCODE.empty());
        }
        EXPECT_EQ(a.PrintKikanStart, EncodeDateOrZero(2023, 1, 1));
        EXPECT_EQ(a.PrintKikanEnd, EncodeDateOrZero(2023, 12, 31));
        EXPECT_EQ(a.VerMajor, 8);
        EXPECT_FALSE(dm.IBTransactionDAT.active());
    }
}

// Three failures are checked in turn: a missing settings row, an unhandled code type and a missing
// ACCVERSION table.
TEST_F(AccInfoTest, FailuresReportedAndTheTransactionCommitted) {
    open();
    dm.AccInf.SHOUGOU = "前のデータ";
    execDat("DELETE FROM ACCDEF1");
    EXPECT_FALSE(fnGetAccInfo(dm, today));
    EXPECT_TRUE(shownContaining("基本情報の取得に失敗しました。\r"));
    EXPECT_TRUE(shownContaining("基本設定(ACCDEF1)のレコードが見つかりませんでした。"));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    // Setting SHOUGOU by hand before the failure proves that fnGetAccInfo does not overwrite
    // AccInf when it fails.
    EXPECT_EQ(dm.AccInf.SHOUGOU, "前のデータ");  // a failed read leaves the last good settings

    messages.shown.clear();
    open(2, 5);  // a code type this program cannot handle
    EXPECT_FALSE(fnGetAccInfo(dm, today));
    EXPECT_TRUE(shownContaining("(CodeType=5)"));

    // Rows that the read added before the failure are kept: the transaction is committed.
    messages.shown.clear();
    open();
    execDat("DROP TABLE ACCVERSION");
    EXPECT_FALSE(fnGetAccInfo(dm, today));
    EXPECT_TRUE(shownContaining("基本情報の取得に失敗しました。\r"));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    db::Transaction tr(dm.IBDatabaseDAT);
    tr.start();
    db::Statement st(dm.IBDatabaseDAT, tr, "SELECT COUNT(*) FROM ACCREG WHERE AGROUP='基本設定'");
    st.open();
    st.fetch();
    // A count above zero shows that the 基本設定 rows written during the failed read were kept.
    EXPECT_GT(st.field(0u).asInt64(), 0);
    st.close();
    tr.commit();
}

}  // namespace
}  // namespace karuneo::data::test
