// Typed settings: conversion rules, and the operator's and client's named settings on real
// databases.
#include "data/settings.h"

#include <gtest/gtest.h>

#include "support/data_module_fixture.h"

namespace karuneo::data::test {
namespace {

// --- Conversion of stored texts --------------------------------------------------------------

struct ReadCase {
    TSettingType type;
    std::string stored;
    // True reads Boolean texts as the client's settings do: the text is upper-cased before it is
    // compared with TRUE. False compares it exactly, as the operator's settings do.
    bool upperCaseBoolean;
    std::string asString;
    int asInt;
};

// Each case checks that the type asked for is kept and what the string and integer forms then
// give. An empty Moji text reads as one blank. A Seisu text that does not parse, or is too large
// for an int, reads as 0. Kingaku 1234.5 gives 1234 through asInt, with the fraction dropped.
// Other reads as the text "Data Type Error".
TEST(SettingTextTest, StoredTextsReadByTypeWord) {
    const Date apr1 = EncodeDateOrZero(2023, 4, 1);
    const ReadCase cases[] = {
        {TSettingType::Moji, "試　算　表", false, "試　算　表", 0},
        {TSettingType::Moji, "", false, " ", 0},  // empty reads as one blank
        {TSettingType::Ronri, "TRUE", false, "TRUE", 1},
        {TSettingType::Ronri, "true", false, "FALSE", 0},  // operator's settings: exact
        {TSettingType::Ronri, "true", true, "TRUE", 1},    // client's settings: upper-cased
        {TSettingType::Ronri, "", true, "FALSE", 0},
        {TSettingType::Seisu, "12", false, "12", 12},
        {TSettingType::Seisu, "-7", false, "-7", -7},
        {TSettingType::Seisu, "1x", false, "0", 0},
        {TSettingType::Seisu, "99999999999", false, "0", 0},
        {TSettingType::Seisu, "", false, "0", 0},
        {TSettingType::Kingaku, "1234.5", false, "1234.5", 1234},
        {TSettingType::Kingaku, "abc", false, "0", 0},
        {TSettingType::Other, "12", false, "Data Type Error", 0},
    };
    for (const auto& c : cases) {
        // The trace shows the type word and the stored text, so a failing row of the table can be
        // told apart from the others.
        SCOPED_TRACE(SettingTypeWord(c.type) + " '" + c.stored + "'");
        const TSettingValue v = ReadSettingText(c.type, c.stored, c.upperCaseBoolean);
        // type() reports the type that was asked for, even for Other. It is not guessed from the
        // text.
        EXPECT_EQ(v.type(), c.type);
        EXPECT_EQ(v.asString(), c.asString);
        EXPECT_EQ(v.asInt(), c.asInt);
    }
    // Dates are read from the yyyy/mm/dd form. An empty text and an impossible day such as
    // February 30 both give 0, the same value that stands for no date.
    EXPECT_EQ(ReadSettingText(TSettingType::Hizuke, "2023/04/01", false).asDate(), apr1);
    EXPECT_EQ(ReadSettingText(TSettingType::Hizuke, "", false).asDate(), 0);
    EXPECT_EQ(ReadSettingText(TSettingType::Hizuke, "2023/02/30", false).asDate(), 0);
    // Amounts keep four decimals in raw form: 1234.5 × 10000 = 12345000. The asInt check above
    // drops the fraction instead.
    EXPECT_EQ(ReadSettingText(TSettingType::Kingaku, "1234.5", false).asAmount(), Amount::fromRaw(12345000));
}

// SettingText formats a value by the type word it is written under, not by the kind of value it
// holds. integer(0) written as Ronri gives FALSE, and text "42" written as Seisu stays "42". Date
// 0 gives an empty text, which mirrors reading an empty text as 0. Raw amount -5 is -5 / 10000 =
// "-0.0005". Other writes nothing.
TEST(SettingTextTest, ValuesWrittenInTheFormOfTheirTypeWord) {
    EXPECT_EQ(SettingText(TSettingType::Ronri, TSettingValue::boolean(true)), "TRUE");
    EXPECT_EQ(SettingText(TSettingType::Ronri, TSettingValue::integer(0)), "FALSE");
    EXPECT_EQ(SettingText(TSettingType::Hizuke, TSettingValue::date(EncodeDateOrZero(2024, 2, 29))),
              "2024/02/29");
    EXPECT_EQ(SettingText(TSettingType::Hizuke, TSettingValue::date(0)), "");
    EXPECT_EQ(SettingText(TSettingType::Seisu, TSettingValue::text("42")), "42");
    EXPECT_EQ(SettingText(TSettingType::Kingaku, TSettingValue::amount(Amount::fromRaw(-5))), "-0.0005");
    EXPECT_EQ(SettingText(TSettingType::Other, TSettingValue::text("x")), "");
    // Every named type survives a round trip through its word. A word that is not recognised maps
    // to Other rather than failing.
    for (TSettingType t : {TSettingType::Moji, TSettingType::Ronri, TSettingType::Hizuke, TSettingType::Seisu,
                           TSettingType::Kingaku})
        EXPECT_EQ(SettingTypeFromWord(SettingTypeWord(t)), t);
    EXPECT_EQ(SettingTypeFromWord("数値"), TSettingType::Other);
}

// KeyValueText looks up KEY=value among CRLF-separated lines. The key matches regardless of case,
// so TEL finds "tel". A missing key gives an empty text, and a last line without '=' does not
// disturb the lookup.
TEST(SettingTextTest, KeyValueLines) {
    const std::string lines = "NAME=山田会計\r\nJYUSHO=東京都\r\ntel=03-1234\r\nX";
    EXPECT_EQ(KeyValueText(lines, "NAME"), "山田会計");
    EXPECT_EQ(KeyValueText(lines, "TEL"), "03-1234");
    EXPECT_EQ(KeyValueText(lines, "FAX"), "");
}

// --- Settings tables on real databases ------------------------------------------------------------

class SettingsDbTest : public DataModuleTest {
protected:
    // The system database is connected as DEF and a user database "data1" as DAT. ASSERT inside
    // SetUp stops the test if either connection fails.
    void SetUp() override {
        DataModuleTest::SetUp();
        makeSystemDatabase();
        ASSERT_TRUE(dm.fnAccDefConnected());
        ASSERT_TRUE(dm.fnAccDatConnected({}, makeUserDatabase("data1")));
    }

    // STYPE and STEXT of a SYSREG row; nullopt when there is none.
    std::optional<std::pair<std::string, std::string>> sysRegRow(int opcode, const std::string& name) {
        // Each helper runs in its own short transaction, separate from dm.IBTransactionDEF and
        // dm.IBTransactionDAT. That way the checks leave untouched the transaction state that the
        // tests assert on.
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr,
                         "SELECT STYPE, STEXT FROM SYSREG WHERE OPCODE=:O AND SCODE=:S");
        st.setInt("O", opcode);
        st.setString("S", name);
        st.open();
        std::optional<std::pair<std::string, std::string>> r;
        // Only the first row is read. An absent row gives nullopt, so a missing row can be told
        // apart from a row with empty texts.
        if (st.fetch()) r = std::make_pair(st["STYPE"].asString(), st["STEXT"].asString());
        st.close();
        tr.commit();
        return r;
    }
    std::optional<std::pair<std::string, std::string>> accRegRow(const std::string& group,
                                                                 const std::string& name) {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement st(dm.IBDatabaseDAT, tr,
                         "SELECT ATYPE, ATEXT FROM ACCREG WHERE AGROUP=:G AND ACODE=:C");
        st.setString("G", group);
        st.setString("C", name);
        st.open();
        std::optional<std::pair<std::string, std::string>> r;
        if (st.fetch()) r = std::make_pair(st["ATYPE"].asString(), st["ATEXT"].asString());
        st.close();
        tr.commit();
        return r;
    }
    // The insert helpers write the type word and text directly, bypassing the settings layer. This
    // lets tests plant texts the layer would never write itself, such as a lower-case "true".
    void insertSysReg(int opcode, const std::string& name, const std::string& type, const std::string& text) {
        db::Transaction tr(dm.IBDatabaseDEF);
        tr.start();
        db::Statement st(dm.IBDatabaseDEF, tr,
                         "INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (:O,:S,:T,:X)");
        st.setInt("O", opcode);
        st.setString("S", name);
        st.setString("T", type);
        st.setString("X", text);
        st.execute();
        tr.commit();
    }
    void insertAccReg(const std::string& group, const std::string& name, const std::string& type,
                      const std::string& text) {
        db::Transaction tr(dm.IBDatabaseDAT);
        tr.start();
        db::Statement st(dm.IBDatabaseDAT, tr,
                         "INSERT INTO ACCREG (AGROUP, ACODE, ATYPE, ATEXT) VALUES (:G,:C,:T,:X)");
        st.setString("G", group);
        st.setString("C", name);
        st.setString("T", type);
        st.setString("X", text);
        st.execute();
        tr.commit();
    }
    // This is the operator code under which funcGetSysReg and funcPutSysReg key rows when no
    // operator is passed.
    int opcode() const { return context.Env.Operator.code; }
};

TEST_F(SettingsDbTest, SystemSettingCreatedWithItsDefaultThenReadFromTheTable) {
    // The first read of a missing setting inserts a row holding the default, stored under the type
    // word of Seisu, and returns that default.
    EXPECT_EQ(funcGetSysReg(dm, "試算表集計出力区分", TSettingType::Seisu, "3").asInt(), 3);
    EXPECT_EQ(sysRegRow(opcode(), "試算表集計出力区分"),
              std::make_pair(std::string("整数"), std::string("3")));
    // The read does not leave the shared DEF transaction active.
    EXPECT_FALSE(dm.IBTransactionDEF.active());

    ASSERT_TRUE(funcPutSysReg(dm, "試算表集計出力区分", TSettingType::Seisu, TSettingValue::integer(5)));
    // Once a row exists its value wins over the default, so 5 comes back rather than 3.
    EXPECT_EQ(funcGetSysReg(dm, "試算表集計出力区分", TSettingType::Seisu, "3").asInt(), 5);
    // Another operator has a row of its own.
    EXPECT_EQ(funcGetSysReg(dm, "試算表集計出力区分", TSettingType::Seisu, "7", opcode() + 1).asInt(), 7);

    // Writing only updates: a missing row stays missing.
    ASSERT_TRUE(funcPutSysReg(dm, "存在しない設定", TSettingType::Seisu, TSettingValue::integer(1)));
    // Writing a setting that has no row still returns true, but inserts nothing.
    EXPECT_FALSE(sysRegRow(opcode(), "存在しない設定"));
    EXPECT_TRUE(messages.shown.empty());
}

// Each default is the opposite of the expected result, so a check passes only if the stored
// lower-case text was really read. The operator's exact comparison gives false; the client's
// upper-casing gives true.
TEST_F(SettingsDbTest, BooleanTrueInLowerCaseIsFalseForTheOperatorAndTrueForTheClient) {
    insertSysReg(opcode(), "論理設定", "論理", "true");
    insertAccReg("基本設定", "論理設定", "論理", "true");
    EXPECT_FALSE(funcGetSysReg(dm, "論理設定", TSettingType::Ronri, "TRUE").asBool());
    EXPECT_TRUE(GetAccReg(dm, "基本設定", "論理設定", TSettingType::Ronri, "FALSE").asBool());
}

TEST_F(SettingsDbTest, ClientSettingReadByItsStoredTypeWordAndCreatedWhenMissing) {
    insertAccReg("基本設定", "印刷用期間（期首）", "日付", "");
    insertAccReg("基本設定", "印刷用期間（期末）", "日付", "2023/12/31");
    insertAccReg("基本設定", "壊れた設定", "数値", "12");
    insertAccReg("基本設定", "文字で保存", "文字", "15");

    // The row exists, so its empty date reads as 0 instead of falling back to the default.
    EXPECT_EQ(GetAccReg(dm, "基本設定", "印刷用期間（期首）", TSettingType::Hizuke, "2023/01/01").asDate(),
              0);
    EXPECT_EQ(GetAccReg(dm, "基本設定", "印刷用期間（期末）", TSettingType::Hizuke, "").asDate(),
              EncodeDateOrZero(2023, 12, 31));
    // An unrecognised stored word reads as Other, whatever type the caller asked for. Its string
    // form is then "Data Type Error".
    EXPECT_EQ(GetAccReg(dm, "基本設定", "壊れた設定", TSettingType::Seisu, "0").asString(),
              "Data Type Error");
    // The stored word wins over the requested type, so the value comes back as Moji. Its asInt
    // still converts the text "15".
    const TSettingValue asText = GetAccReg(dm, "基本設定", "文字で保存", TSettingType::Seisu, "0");
    EXPECT_EQ(asText.type(), TSettingType::Moji);
    EXPECT_EQ(asText.asInt(), 15);

    // A missing client setting is created holding the default, under the word of the requested
    // type. The DAT transaction is not left active afterwards.
    EXPECT_EQ(GetAccReg(dm, "減価償却設定", "新しい設定", TSettingType::Seisu, "2").asInt(), 2);
    EXPECT_EQ(accRegRow("減価償却設定", "新しい設定"), std::make_pair(std::string("整数"), std::string("2")));
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

TEST_F(SettingsDbTest, ClientSettingWrittenDeletedAndKeepsItsStoredType) {
    // Unlike funcPutSysReg, PutAccReg inserts a row when none exists.
    PutAccReg(dm, "基本設定", "合算データ数", TSettingType::Seisu, TSettingValue::integer(4));
    EXPECT_EQ(accRegRow("基本設定", "合算データ数"), std::make_pair(std::string("整数"), std::string("4")));

    insertAccReg("基本設定", "期日", "文字", "x");
    // The text is written in the form of the requested Hizuke, but the row keeps the type word it
    // already had.
    PutAccReg(dm, "基本設定", "期日", TSettingType::Hizuke,
              TSettingValue::date(EncodeDateOrZero(2024, 3, 31)));
    EXPECT_EQ(accRegRow("基本設定", "期日"), std::make_pair(std::string("文字"), std::string("2024/03/31")));

    // Written as Other, the row ends up with an empty type word and an empty text.
    PutAccReg(dm, "基本設定", "不明", TSettingType::Other, TSettingValue::text("消える"));
    EXPECT_EQ(accRegRow("基本設定", "不明"), std::make_pair(std::string(""), std::string("")));

    // Only the named row goes away; the other row in the same group is kept.
    DeleteAccReg(dm, "基本設定", "合算データ数");
    EXPECT_FALSE(accRegRow("基本設定", "合算データ数"));
    EXPECT_TRUE(accRegRow("基本設定", "期日"));
}

// Once ACCREG is gone, each client-setting call throws to its caller instead of showing a message.
// Each also leaves the DAT transaction rolled back.
TEST_F(SettingsDbTest, ClientSettingErrorsReachTheCallerAndRollBack) {
    execDat("DROP TABLE ACCREG");
    EXPECT_THROW(GetAccReg(dm, "基本設定", "x", TSettingType::Seisu, "0"), db::EDatabaseError);
    EXPECT_THROW(PutAccReg(dm, "基本設定", "x", TSettingType::Seisu, TSettingValue::integer(1)),
                 db::EDatabaseError);
    EXPECT_THROW(DeleteAccReg(dm, "基本設定", "x"), db::EDatabaseError);
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    EXPECT_TRUE(messages.shown.empty());
}

// A stored empty text falls back to the default, while a non-empty stored text is returned.
// Without a default, a missing row reads as one blank.
TEST_F(SettingsDbTest, ReportTextsFallBackToTheDefaultAndCommitTheCallersTransaction) {
    execDat("INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('G', '空', '文字', '')");
    execDat(
        "INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTYPE, MDTEXT1) VALUES ('G', '有', '文字', '保存文')");
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "空", "文字", "既定"), "既定");
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "有", "文字", "既定"), "保存文");
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "無", "文字"), " ");

    // The caller's transaction is committed too: the row it inserted is kept.
    dm.IBTransactionDAT.start();
    {
        // This row is inserted on the caller's own DAT transaction. The call at 232 commits that
        // transaction, so the row is visible at 234.
        db::Statement ins(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                          "INSERT INTO MSD_HOUKOKU (MDGROUP, MDCODE, MDTEXT1) VALUES ('G', '呼出側', 'a')");
        ins.execute();
    }
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "新", "文字", "新規"), "新規");
    EXPECT_FALSE(dm.IBTransactionDAT.active());
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "呼出側", "文字", "x"), "a");
    EXPECT_EQ(GetMsdHoukoku(dm, "G", "無", "文字", "別"), " ");  // the row was created holding one blank

    execDat("DROP TABLE MSD_HOUKOKU");
    // Even a transaction started by the caller ends when GetMsdHoukoku fails.
    dm.IBTransactionDAT.start();
    EXPECT_THROW(GetMsdHoukoku(dm, "G", "x", "文字"), db::EDatabaseError);
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

TEST_F(SettingsDbTest, InstallationRecordsWrittenAndRead) {
    TSystemIniRec rec;
    // An absent record number still reads successfully, giving REC set and all other fields zero
    // or empty.
    ASSERT_TRUE(GetSysIni(dm, 99, rec));
    EXPECT_EQ(rec.REC, 99);
    EXPECT_EQ(rec.RESERVE1, 0);
    EXPECT_EQ(rec.SSTR, "");

    // The fields in order are REC, RESERVE1 to RESERVE5, then SSTR, as the checks below read them
    // back.
    TSystemIniRec w{99, 1, 2, 3, 4, 5, "NAME=事務所\r\nTEL=1"};
    ASSERT_TRUE(SetSysIni(dm, w));
    w.RESERVE5 = 6;
    ASSERT_TRUE(SetSysIni(dm, w));  // the second write updates
    ASSERT_TRUE(GetSysIni(dm, 99, rec));
    EXPECT_EQ(rec.RESERVE1, 1);
    EXPECT_EQ(rec.RESERVE4, 4);
    EXPECT_EQ(rec.RESERVE5, 6);
    EXPECT_EQ(KeyValueText(rec.SSTR, "NAME"), "事務所");
    EXPECT_FALSE(dm.IBTransactionDEF.active());
}

// Without a caller's transaction, a failure is shown as a message and reported as false. Inside a
// transaction the caller started, GetSysIni throws instead, so the caller decides how to end it.
TEST_F(SettingsDbTest, InstallationRecordFailureReportedAloneButPassedOnInsideTheCallersTransaction) {
    execDef("DROP TABLE SYSTEMINI");
    TSystemIniRec rec;
    EXPECT_FALSE(GetSysIni(dm, 10, rec));
    EXPECT_TRUE(shownContaining("システム情報の取得に失敗しました。\rアプリケーションを終了します。"));
    EXPECT_FALSE(SetSysIni(dm, rec));
    EXPECT_TRUE(shownContaining("システム情報の書き込みに失敗しました。"));

    dm.IBTransactionDEF.start();
    EXPECT_THROW(GetSysIni(dm, 10, rec), db::EDatabaseError);
    dm.IBTransactionDEF.rollback();
}

TEST_F(SettingsDbTest, SystemSettingFailureReportedAndGivesTheDefault) {
    execDef("DROP TABLE SYSREG");
    // When SYSREG is missing, reading shows a message and yields the default. Writing shows a
    // message and returns false.
    EXPECT_EQ(funcGetSysReg(dm, "試算表タイトル", TSettingType::Moji, "試　算　表").asString(), "試　算　表");
    EXPECT_TRUE(shownContaining("システム共通変数の取得に失敗しました。"));
    EXPECT_FALSE(funcPutSysReg(dm, "試算表タイトル", TSettingType::Moji, TSettingValue::text("x")));
    EXPECT_TRUE(shownContaining("システム共通変数の保存に失敗しました。"));
    EXPECT_FALSE(dm.IBTransactionDEF.active());
}

// SetSystemCode takes the code ACCDEF2 gives for a name and returns KAMOKUMST's KCODE and USERCODE
// for it. If the code has no account (999), or the name is not in ACCDEF2, KCODE comes back empty.
TEST_F(SettingsDbTest, SystemAccountsAndUserCodes) {
    execDat("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('100', '1001', '現金')");
    execDat("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES ('200', '', '諸口')");
    execDat("INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('現金', '100')");
    execDat("INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('諸口', '200')");
    execDat("INSERT INTO ACCDEF2 (KNAME, KCODE) VALUES ('元入金', '999')");  // no such account

    const TSystemCode cash = SetSystemCode(dm, "現金");
    EXPECT_EQ(cash.KCODE, "100");
    EXPECT_EQ(cash.USERCODE, "1001");
    // An empty USERCODE does not stop the account from being found.
    EXPECT_EQ(SetSystemCode(dm, "諸口").KCODE, "200");
    EXPECT_EQ(SetSystemCode(dm, "元入金").KCODE, "");
    EXPECT_EQ(SetSystemCode(dm, "事業主貸").KCODE, "");

    EXPECT_EQ(GetUserCode(dm, "100"), "1001");
    // A blank code and an unknown code both give an empty user code.
    EXPECT_EQ(GetUserCode(dm, "  "), "");
    EXPECT_EQ(GetUserCode(dm, "555"), "");
    EXPECT_FALSE(dm.IBTransactionDAT.active());
}

}  // namespace
}  // namespace karuneo::data::test
