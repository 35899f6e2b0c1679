/*
 * Exercises reading and writing of qxacc.ini in a data folder, the TDataInfomationRec it maps to,
 * and the fallback that fills that record from the user database. DataInfoTest gives each test a
 * fresh folder named 0007 in a temporary directory and its own TAppContext. Write calls such as
 * WriteIniFile, SetStatus and MarkShareStatus therefore act on the same file that the read()
 * helper reads back. DataInfoDatabaseTest builds one user database per suite and copies it into
 * the folder when a test needs it. ReadIniFile can then be checked against a database with no ini
 * file beside it.
 */
#include "data/data_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/schema_text.h"
#include "admin/user_database.h"
#include "core/cp932.h"
#include "core/date.h"
#include "core/ini_file.h"
#include "data/app_context.h"
#include "db/database.h"
#include "db/script.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/embedded_params.h"
#include "support/firebird_environment.h"
#include "support/temp_dir.h"

namespace karuneo::data {
namespace {

namespace fs = std::filesystem;

// A data folder in a temporary directory, read and written in a context of the test's own.
class DataInfoTest : public ::testing::Test {
protected:
    // The body runs after every member, tmp included, has been constructed, so tmp.path() is
    // usable here even though tmp is declared below.
    DataInfoTest() {
        context.Env.DbUser = "SYSDBA";
        folder = (tmp.path() / "0007").string();
        fs::create_directories(folder);
    }
    // Shared by every call in a test; tests change Env fields such as InstallMode or Operator
    // before calling the code under test.
    TAppContext context;

    fs::path iniPath() const { return fs::path(folder) / "qxacc.ini"; }
    // Written as the suite writes it: CP932.
    void writeIni(const std::string& text) {
        // Binary mode keeps the CRLF line ends in the given text exactly as written, after the
        // UTF-8 text has been converted.
        std::ofstream(iniPath(), std::ios::binary) << Utf8ToCp932(text);
    }

    // An empty second argument is passed, and a false result is recorded as a non-fatal failure;
    // the record is returned either way, so the test goes on to check its fields.
    TDataInfomationRec read() {
        TDataInfomationRec rec;
        EXPECT_TRUE(ReadIniFile(context, "", folder, rec));
        return rec;
    }

    // Each field assigned here gets a non-zero or non-empty value, so a round trip shows any of
    // them that is lost or reset to a default.
    static TDataInfomationRec Sample() {
        TDataInfomationRec r;
        r.Status = 3;
        r.OpCode = 100000012;
        r.OpName = "山田 太郎";
        r.ShareStatus = 2;
        r.ShareOpCode = 100000004;
        r.ShareOpName = "佐藤";
        r.UpdateLock = 1;
        r.DataListName = "山田商店 令和5年";
        r.Code = "A-001";
        r.DataKbn = 2;
        r.CodeKbn = 4;
        r.Shougou = "山田商店";
        r.Kana = "ﾔﾏﾀﾞｼｮｳﾃﾝ";
        r.Nendo = 12;
        r.Kishu = "2023/01/01";
        r.Kimatu = "2023/12/31";
        r.Tanto = 5;
        r.Siten = 1;
        r.SitenCnt = 3;
        r.Bumon = 1;
        r.BumonCnt = 7;
        r.Siwake = 1200;
        r.TotalSiwake = 1250;
        r.VerMajor = 8;
        r.VerMinor1 = 10;
        r.VerMinor2 = 3;
        r.VerText = "8.10.3";
        r.GassanKbn = 1;
        r.UseMyNumber = 1;
        return r;
    }

    test::TempDir tmp;
    std::string folder;
};

// Codes 0 and 1 share one word, and any code outside 0..10, negative or large, falls to the
// unknown-state word.
TEST_F(DataInfoTest, StatusWords) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "－"},     {1, "－"},        {2, "使用中"},     {3, "データロック中"}, {4, "保存中"},
        {5, "復元中"}, {6, "コピー中"},  {7, "貼り付け中"}, {8, "削除中"},         {9, "新規作成中"},
        {10, "破損"},  {11, "状態不明"}, {-1, "状態不明"},  {255, "状態不明"},
    };
    // The code is streamed after the check so a failing case names which status it was.
    for (const auto& [code, word] : cases) EXPECT_EQ(DataLockStatusName(code), word) << code;
}

// Writes all sections with an empty section argument and compares the whole record read back, then
// checks two raw keys: the version is stored as its text and the operator code as a decimal
// string.
TEST_F(DataInfoTest, WrittenRecordReadsBackUnchanged) {
    const TDataInfomationRec written = Sample();
    WriteIniFile(context, folder, "", written);
    EXPECT_EQ(read(), written);

    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("DATAINFO", "VERSION1"), "8.10.3");
    EXPECT_EQ(ini.readString("DATASTS", "OPCODE"), "100000012");
}

// What an INI line in Shift_JIS cannot carry is stored in a form it can, as the intermediate file
// writes it, and named for the warning; everything else is stored as it is.
TEST_F(DataInfoTest, ValuesAreStoredInAFormTheFileCanHold) {
    // Each case gives the input, the text expected in the file and the expected note; an empty
    // note means nothing had to be changed.
    const struct {
        std::string value, stored, replaced;
    } cases[] = {
        {"山田商店 ～令和", "山田商店 ～令和", ""},
        {"山田\r\n商店", "山田 商店", "改行を空白"},
        {"a\rb\nc\r\n", "a b c ", "改行を空白"},
        {"山\xEF\xBF\xBD田\xEF\xBF\xBD", "山&#65533;田&#65533;", "U+FFFD を \"&#65533;\" "},
        {"\xF0\xA0\xAE\xB7野家\n", "&#134071;野家 ", "改行を空白、U+20BB7 を \"&#134071;\" "},
        {"s\x82j", "s&#65533;j", "U+FFFD を \"&#65533;\" "},  // bytes that are not UTF-8
    };
    for (const auto& c : cases) {
        // Seeded with a non-empty value so the empty expectations show StorableIniValue clears the
        // note rather than leaving it untouched.
        std::string replaced = "stale";
        EXPECT_EQ(StorableIniValue(c.value, &replaced), c.stored) << c.value;
        EXPECT_EQ(replaced, c.replaced) << c.value;
    }

    // With a TRunWarnings passed, WriteIniFile reports each changed value as one line giving the
    // file path, section and key, then the note and a fixed closing sentence.
    TDataInfomationRec rec = Sample();
    rec.Shougou = "山田\r\n商店";
    TRunWarnings warnings;
    WriteIniFile(context, folder, "", rec, &warnings);
    EXPECT_EQ(read().Shougou, "山田 商店");
    EXPECT_EQ(warnings.Items(),
              std::vector<std::string>{iniPath().string() +
                                       " [DATAINFO] SHOUGOU: 改行を空白に置き換えて保存しました。"});
}

// With both codes zero, the four operator keys are left out entirely rather than written as zero
// or blank, and reading back gives 0 and an empty name.
TEST_F(DataInfoTest, OperatorKeysAreWrittenOnlyForAnOperator) {
    TDataInfomationRec rec = Sample();
    rec.OpCode = 0;
    rec.ShareOpCode = 0;
    WriteIniFile(context, folder, "", rec);

    IniFile ini(iniPath());
    EXPECT_FALSE(ini.valueExists("DATASTS", "OPCODE"));
    EXPECT_FALSE(ini.valueExists("DATASTS", "OPERATOR"));
    EXPECT_FALSE(ini.valueExists("DATASTS", "SHARE_OPCODE"));
    EXPECT_FALSE(ini.valueExists("DATASTS", "SHARE_OPERATOR"));
    TDataInfomationRec back = read();
    EXPECT_EQ(back.OpCode, 0);
    EXPECT_EQ(back.OpName, "");
}

// The third argument, given here in lower case, selects DATAINFO alone: that section is rewritten
// whole, so its STALE key disappears, while DATASTS keeps STATUS=4 and its own STALE key.
TEST_F(DataInfoTest, OneSectionIsReplacedWholeAndTheOtherLeftAlone) {
    writeIni("[DATASTS]\r\nSTATUS=4\r\nSTALE=1\r\n[DATAINFO]\r\nSHOUGOU=旧\r\nSTALE=1\r\n");
    TDataInfomationRec rec = Sample();
    WriteIniFile(context, folder, "datainfo", rec);

    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("DATASTS", "STATUS"), "4");
    EXPECT_TRUE(ini.valueExists("DATASTS", "STALE"));
    EXPECT_EQ(ini.readString("DATAINFO", "SHOUGOU"), "山田商店");
    EXPECT_FALSE(ini.valueExists("DATAINFO", "STALE"));
}

// Status and share status default to 1 when absent, NENDO=x reads as 0, VERSION1=8.2 gives 8 and 2
// with the missing third part 0, and DataListName falls back to SHOUGOU.
TEST_F(DataInfoTest, MissingKeysReadAsTheirDefaults) {
    writeIni("[DATAINFO]\r\nSHOUGOU=鈴木農園\r\nNENDO=x\r\nVERSION1=8.2\r\n");
    TDataInfomationRec rec = read();
    EXPECT_EQ(rec.Status, 1);
    EXPECT_EQ(rec.ShareStatus, 1);
    EXPECT_EQ(rec.DataListName, "鈴木農園");  // the company name stands in for the list name
    EXPECT_EQ(rec.Nendo, 0);
    EXPECT_EQ(rec.VerMajor, 8);
    EXPECT_EQ(rec.VerMinor1, 2);
    EXPECT_EQ(rec.VerMinor2, 0);
    EXPECT_EQ(rec.OpCode, 0);
}

// A blank folder name and an empty folder both return true with the record reset to a
// default-constructed one, whatever it held before.
TEST_F(DataInfoTest, FoldersWithoutDataGiveTheClearedRecord) {
    TDataInfomationRec rec = Sample();
    EXPECT_TRUE(ReadIniFile(context, "", "  ", rec));
    EXPECT_EQ(rec, TDataInfomationRec{});

    rec = Sample();
    EXPECT_TRUE(ReadIniFile(context, "", folder, rec));  // empty folder
    EXPECT_EQ(rec.Status, 0);
    EXPECT_EQ(rec, TDataInfomationRec{});
}

// The folder is not empty, since a directory holds the ini name, so this is not the cleared-record
// case; the unreadable file still gives true and the missing-key defaults, Status and ShareStatus
// 1.
TEST_F(DataInfoTest, UnreadableFileGivesDefaultsNotAnError) {
    fs::create_directories(iniPath());  // the file's name taken by a folder
    TDataInfomationRec rec = read();
    EXPECT_EQ(rec.Status, 1);
    EXPECT_EQ(rec.ShareStatus, 1);
    EXPECT_EQ(rec.Shougou, "");
}

// InstallMode 1 with a non-empty second argument makes ReadIniFile throw EDataInfoError rather
// than return false.
TEST_F(DataInfoTest, ClientModeIsRefusedPlainly) {
    context.Env.InstallMode = 1;
    TDataInfomationRec rec;
    EXPECT_THROW(ReadIniFile(context, "server", folder, rec), EDataInfoError);
}

// Setting a status other than 1 also writes the code and name of context.Env.Operator, and setting
// 1 removes those keys again; keys in DATAINFO stay as WriteIniFile left them.
TEST_F(DataInfoTest, StatusRecordsTheSignedInOperatorUntilNormalAgain) {
    context.Env.Operator.code = 100000003;
    context.Env.Operator.name = "経理担当";
    WriteIniFile(context, folder, "", Sample());

    SetStatus(context, folder, 2);
    TDataInfomationRec rec = read();
    EXPECT_EQ(rec.Status, 2);
    EXPECT_EQ(rec.OpCode, 100000003);
    EXPECT_EQ(rec.OpName, "経理担当");
    EXPECT_EQ(rec.Shougou, "山田商店");  // the rest of the file is untouched

    SetStatus(context, folder, 1);
    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("DATASTS", "STATUS"), "1");
    EXPECT_FALSE(ini.valueExists("DATASTS", "OPCODE"));
    EXPECT_FALSE(ini.valueExists("DATASTS", "OPERATOR"));

    SetShareStatus(context, folder, 2);
    rec = read();
    EXPECT_EQ(rec.ShareStatus, 2);
    EXPECT_EQ(rec.ShareOpCode, 100000003);
    EXPECT_EQ(rec.ShareOpName, "経理担当");
    SetShareStatus(context, folder, 1);
    EXPECT_FALSE(IniFile(iniPath()).valueExists("DATASTS", "SHARE_OPCODE"));
}

// In client mode none of the three status calls writes, so the ini is never created, and
// MarkShareStatus returns false as it does when nothing changed.
TEST_F(DataInfoTest, StatusIsNotWrittenInClientMode) {
    context.Env.InstallMode = 1;
    SetStatus(context, folder, 2);
    SetShareStatus(context, folder, 2);
    EXPECT_FALSE(MarkShareStatus(context, folder, 2));
    EXPECT_FALSE(fs::exists(iniPath()));
}

// MarkShareStatus returns true only when it writes: a missing SHARE_STATUS counts as 1, so marking
// 1 writes nothing, 2 writes, 2 again does not, and 1 afterwards does.
TEST_F(DataInfoTest, MarkShareStatusWritesOnlyAChange) {
    context.Env.Operator.code = 100000001;
    writeIni("[DATASTS]\r\nSTATUS=1\r\n");  // share status missing: free
    EXPECT_FALSE(MarkShareStatus(context, folder, 1));
    EXPECT_FALSE(IniFile(iniPath()).valueExists("DATASTS", "SHARE_STATUS"));
    EXPECT_TRUE(MarkShareStatus(context, folder, 2));
    EXPECT_EQ(read().ShareStatus, 2);
    EXPECT_FALSE(MarkShareStatus(context, folder, 2));
    EXPECT_TRUE(MarkShareStatus(context, folder, 1));
}

// A user database made from the user schema with just the rows the summary reads. The schema
// takes seconds to run, so it is made once and each test gets a copy of the file.
class DataInfoDatabaseTest : public DataInfoTest {
protected:
    // Runs once before the suite: creates the template, runs the whole user schema, inserts the
    // rows in one transaction, commits and detaches so the file is closed before tests copy it.
    static void SetUpTestSuite() {
        templateDir = new test::TempDir;
        db::Database database = db::Database::create(templateFile().string(), test::EmbeddedParams());
        db::ExecuteScript(database, schema::UserSchemaSql());
        db::Transaction tr(database);
        tr.start();
        // One ACCDEF1 row with DATATYPE 2, CODETYPE 4, TANTOU 6, NENDO 14, SITEN 1, BUMON 0 and
        // DATALOCK 1; ExpectSummary finds these again as DataKbn, CodeKbn, Tanto, Nendo, Siten,
        // Bumon and UpdateLock.
        db::Statement def1(
            database, tr,
            "INSERT INTO ACCDEF1 (REC,ENTTEXT,DATATYPE,CODETYPE,SCODE1,SKANA,SHOUGOU,TANTOU,NENDO,"
            "KISHU,KIMATU,KAISI,SITEN,BUMON,DATALOCK) VALUES (1,:ENTTEXT,2,4,:SCODE1,:SKANA,"
            ":SHOUGOU,6,14,:KISHU,:KIMATU,:KISHU,1,0,1)");
        def1.setString("ENTTEXT", "");
        def1.setString("SCODE1", "C0042");
        def1.setString("SKANA", "ｽｽﾞｷﾉｳｴﾝ");
        def1.setString("SHOUGOU", "鈴木農園");
        // The encoded dates come back in the summary as 2023/01/01 and 2023/12/31, the same text
        // form Sample uses.
        def1.setDate("KISHU", EncodeDateOrZero(2023, 1, 1));
        def1.setDate("KIMATU", EncodeDateOrZero(2023, 12, 31));
        def1.execute();
        // Version rows are out of order so the summary must pick the highest, 8.10.2, not the
        // first or last. Of three SISETUMST rows the blank code is not counted, giving SitenCnt 2.
        // The single BUMONMST row gives BumonCnt 1.
        for (const char* sql :
             {"INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2) VALUES (1,8,1,0)",
              "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2) VALUES (2,8,10,2)",
              "INSERT INTO ACCVERSION (REC,MAJOR,MINOR1,MINOR2) VALUES (3,8,9,9)",
              // the whole-company row (one blank) is not a branch
              "INSERT INTO SISETUMST (SCODE) VALUES (' ')", "INSERT INTO SISETUMST (SCODE) VALUES ('001')",
              "INSERT INTO SISETUMST (SCODE) VALUES ('002')", "INSERT INTO BUMONMST (BCODE) VALUES ('10')"}) {
            db::Statement(database, tr, sql).execute();
        }
        // The single ACCREG entry with text '2' is what yields GassanKbn 2; the test that deletes
        // ACCREG expects 0 instead.
        db::Statement reg(database, tr,
                          "INSERT INTO ACCREG (AGROUP,ACODE,ATYPE,ATEXT) VALUES (:G,:C,:T,'2')");
        reg.setString("G", "基本設定");
        reg.setString("C", "合算データ区分");
        reg.setString("T", "整数");
        reg.execute();
        tr.commit();
        database.detach();
    }
    // Deletes the directory holding the template and resets the pointer to null for any later run
    // of the suite.
    static void TearDownTestSuite() {
        delete templateDir;
        templateDir = nullptr;
    }
    static fs::path templateFile() { return templateDir->path() / "qxacc.fdb"; }

    std::string databaseFile() const { return (fs::path(folder) / "qxacc.fdb").string(); }
    // copy_file with default options fails if the target exists, so each test copies at most once
    // into its fresh folder.
    void copyDatabase() { fs::copy_file(templateFile(), databaseFile()); }

    static inline test::TempDir* templateDir = nullptr;

    // Checks each database-derived field against the rows inserted in SetUpTestSuite; gassan
    // varies because one test deletes the ACCREG row.
    static void ExpectSummary(const TDataInfomationRec& rec, int gassan) {
        EXPECT_EQ(rec.DataKbn, 2);
        EXPECT_EQ(rec.CodeKbn, 4);
        EXPECT_EQ(rec.Code, "C0042");
        EXPECT_EQ(rec.Kana, "ｽｽﾞｷﾉｳｴﾝ");
        EXPECT_EQ(rec.Shougou, "鈴木農園");
        EXPECT_EQ(rec.Tanto, 6);
        EXPECT_EQ(rec.Nendo, 14);
        EXPECT_EQ(rec.Kishu, "2023/01/01");
        EXPECT_EQ(rec.Kimatu, "2023/12/31");
        EXPECT_EQ(rec.Siten, 1);
        EXPECT_EQ(rec.Bumon, 0);
        EXPECT_EQ(rec.UpdateLock, 1);
        EXPECT_EQ(rec.SitenCnt, 2);
        EXPECT_EQ(rec.BumonCnt, 1);
        EXPECT_EQ(rec.VerMajor, 8);  // the highest version, not the last row written
        EXPECT_EQ(rec.VerMinor1, 10);
        EXPECT_EQ(rec.VerMinor2, 2);
        EXPECT_EQ(rec.VerText, "8.10.2");
        EXPECT_EQ(rec.GassanKbn, gassan);
    }
};

// The transaction is inactive on entry, so FillDataInfoFromDatabase starts it and must end it;
// Status and OpCode set beforehand survive, and DataListName is left empty.
TEST_F(DataInfoDatabaseTest, SummaryComesFromTheUserDatabase) {
    copyDatabase();
    db::Database database = db::Database::attach(databaseFile(), test::EmbeddedParams());
    db::Transaction tr(database);
    TDataInfomationRec rec;
    rec.Status = 2;
    rec.OpCode = 100000001;
    ASSERT_TRUE(FillDataInfoFromDatabase(database, tr, rec));
    ExpectSummary(rec, 2);
    EXPECT_EQ(rec.DataListName, "");
    EXPECT_EQ(rec.Status, 2);  // status and operator are the caller's
    EXPECT_EQ(rec.OpCode, 100000001);
    EXPECT_FALSE(tr.active());  // it started the transaction, so it ended it
}

// Here the test starts the transaction itself, so the call must leave it open and the test commits
// it.
TEST_F(DataInfoDatabaseTest, MissingSettingsRowReadsAsOrdinaryData) {
    copyDatabase();
    db::Database database = db::Database::attach(databaseFile(), test::EmbeddedParams());
    db::Transaction tr(database);
    tr.start();
    db::Statement(database, tr, "DELETE FROM ACCREG").execute();
    TDataInfomationRec rec;
    ASSERT_TRUE(FillDataInfoFromDatabase(database, tr, rec));
    ExpectSummary(rec, 0);
    EXPECT_TRUE(tr.active());  // a transaction it did not start stays open
    tr.commit();
}

// A newly created database has none of the schema tables; the call returns false and still ends
// the transaction it started.
TEST_F(DataInfoDatabaseTest, DatabaseWithoutTheTablesFails) {
    db::Database database = db::Database::create(databaseFile(), test::EmbeddedParams());
    db::Transaction tr(database);
    TDataInfomationRec rec;
    EXPECT_FALSE(FillDataInfoFromDatabase(database, tr, rec));
    EXPECT_FALSE(tr.active());
}

// With only qxacc.fdb in the folder, ReadIniFile builds the record from the database, sets both
// statuses to 1 and DataListName from SHOUGOU, and writes a new qxacc.ini holding those values.
TEST_F(DataInfoDatabaseTest, DatabaseWithoutInformationFileGetsOneWritten) {
    copyDatabase();
    TDataInfomationRec rec = read();
    ExpectSummary(rec, 2);
    EXPECT_EQ(rec.Status, 1);
    EXPECT_EQ(rec.ShareStatus, 1);
    EXPECT_EQ(rec.DataListName, "鈴木農園");

    ASSERT_TRUE(fs::exists(iniPath()));
    IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("DATASTS", "STATUS"), "1");
    EXPECT_EQ(ini.readString("DATAINFO", "SHOUGOU"), "鈴木農園");
    EXPECT_EQ(ini.readString("DATAINFO", "VERSION1"), "8.10.2");
}

// A file that is not a database gives Status 0 and no ini file, yet ReadIniFile still returns
// true.
TEST_F(DataInfoDatabaseTest, DatabaseThatCannotBeOpenedReadsAsStatusZero) {
    std::ofstream(databaseFile(), std::ios::binary) << "not a database";
    TDataInfomationRec rec = Sample();
    EXPECT_TRUE(ReadIniFile(context, "", folder, rec));
    EXPECT_EQ(rec.Status, 0);
    EXPECT_FALSE(fs::exists(iniPath()));
}

// The generator writes an information file of its own beside the books; rebuilt from the
// database alone, the same folder must read the same.
TEST_F(DataInfoTest, GeneratedDataSetReadsTheSameFromItsDatabase) {
    // The first read uses the information file CreateUserDatabase wrote; the second, after that
    // file is removed, rebuilds it from the database.
    const admin::Books books = admin::GenerateBooks(admin::BooksKind::Agriculture, 2023, 5, 20);
    const admin::UserDatabaseResult made = admin::CreateUserDatabase(folder, books);
    const TDataInfomationRec fromFile = read();
    // ASSERT stops the test if the first read did not see the generator's values, so the
    // comparisons below are between two real reads.
    ASSERT_EQ(fromFile.DataKbn, 2);  // the generator's file was really read

    fs::remove(made.infoFile);
    const TDataInfomationRec fromDatabase = read();
    // The rebuilding read writes the file back at the path CreateUserDatabase reported.
    ASSERT_TRUE(fs::exists(made.infoFile));
    EXPECT_EQ(fromDatabase.Status, 1);
    EXPECT_EQ(fromDatabase.DataListName, fromFile.DataListName);
    EXPECT_EQ(fromDatabase.DataKbn, fromFile.DataKbn);
    EXPECT_EQ(fromDatabase.CodeKbn, fromFile.CodeKbn);
    EXPECT_EQ(fromDatabase.Shougou, fromFile.Shougou);
    EXPECT_EQ(fromDatabase.Kana, fromFile.Kana);
    EXPECT_EQ(fromDatabase.Nendo, fromFile.Nendo);
    EXPECT_EQ(fromDatabase.Kishu, fromFile.Kishu);
    EXPECT_EQ(fromDatabase.Kimatu, fromFile.Kimatu);
    EXPECT_EQ(fromDatabase.Kishu, "2023/01/01");
    EXPECT_EQ(fromDatabase.Tanto, fromFile.Tanto);
    EXPECT_EQ(fromDatabase.Siten, fromFile.Siten);
    EXPECT_EQ(fromDatabase.Bumon, fromFile.Bumon);
    EXPECT_EQ(fromDatabase.GassanKbn, fromFile.GassanKbn);
    // std::tie compares the three version parts as one tuple, so a mismatch prints all three.
    EXPECT_EQ(std::tie(fromDatabase.VerMajor, fromDatabase.VerMinor1, fromDatabase.VerMinor2),
              std::tie(fromFile.VerMajor, fromFile.VerMinor1, fromFile.VerMinor2));
}

}  // namespace
}  // namespace karuneo::data
