/*
 * Exercises ExecuteScript on the fixture database: a mixed script with a trigger under a changed
 * terminator, a failure part way through, and scripts it must refuse. Values reads results back in
 * its own transaction.
 */
#include "db/database_error.h"
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {

// Joins the first column of every fetched row with commas, so two rows give "a,b" and no rows give
// an empty string.
std::string Values(Database& db, const std::string& sql) {
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, sql);
    st.open();
    std::string out;
    while (st.fetch()) out += (out.empty() ? "" : ",") + st.field(0u).asString();
    return out;
}

TEST_F(DbTest, ScriptRunsDdlTriggersProceduresAndData) {
    // The SQL comment, the quoted ';' in the trigger and the full-width semicolon in the second
    // name all sit inside statements, so none of them may end one.
    int count = ExecuteScript(db, R"(
SET SQL DIALECT 3;
SET NAMES SJIS_0208;
/* Tables */
CREATE TABLE ACCOUNT (
  CODE INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(30) DEFAULT '' NOT NULL  -- ';' in a comment
);
CREATE GENERATOR GEN_LOG;
CREATE TABLE LOG (ID INTEGER, TXT VARCHAR(60));

SET TERM ^ ;
CREATE TRIGGER ACCOUNT_AI FOR ACCOUNT AFTER INSERT AS
DECLARE VARIABLE N INTEGER;
BEGIN
  SELECT COUNT(*) FROM ACCOUNT INTO :N;
  INSERT INTO LOG (ID, TXT) VALUES (GEN_ID(GEN_LOG, 1), NEW.NAME || ';' || :N);
END^
SET TERM ; ^

INSERT INTO ACCOUNT (CODE, NAME) VALUES (100, '現金');
INSERT INTO ACCOUNT (CODE, NAME) VALUES (200, '売掛金；''A''');
COMMIT WORK;
)");
    // The seven are two CREATE TABLE, the generator, the trigger, two inserts and COMMIT WORK; the
    // four SET lines are not counted.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(Values(db, "SELECT NAME FROM ACCOUNT ORDER BY CODE"), "現金,売掛金；'A'");
    EXPECT_EQ(Values(db, "SELECT TXT FROM LOG ORDER BY ID"), "現金;1,売掛金；'A';2");
}

TEST_F(DbTest, ScriptErrorNamesTheStatementAndRollsBackOpenWork) {
    const char* script =
        "CREATE TABLE A (X INTEGER);\n"
        "INSERT INTO A VALUES (1);\n"
        "\n"
        "INSERT INTO MISSING_TABLE\n"
        "  VALUES (2);\n"
        "INSERT INTO A VALUES (3);\n";
    try {
        ExecuteScript(db, script);
        FAIL() << "the script ran";
    } catch (const EDatabaseError& e) {
        std::string message = e.what();
        EXPECT_EQ(e.gdsCode(), kGdsUnknownTable);
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_NE(message.find("statement 3 (line 4: INSERT INTO MISSING_TABLE)"), std::string::npos)
            << message;
        EXPECT_NE(message.find("MISSING_TABLE"), std::string::npos);
    }
    // The DDL was committed when it ran; the uncommitted insert is gone.
    EXPECT_EQ(Values(db, "SELECT COUNT(*) FROM A"), "0");
}

TEST_F(DbTest, ScriptRefusesOtherDialectsAndDatabaseCommands) {
    EXPECT_THROW(ExecuteScript(db, "SET SQL DIALECT 1;"), EDatabaseError);
    EXPECT_THROW(ExecuteScript(db, "CREATE DATABASE '/tmp/x.fdb';"), EDatabaseError);
    Database unconnected;
    EXPECT_THROW(ExecuteScript(unconnected, "SELECT 1 FROM RDB$DATABASE;"), EDatabaseError);
}

}  // namespace
}  // namespace karuneo::db::test
