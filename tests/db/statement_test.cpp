/*
 * Tests Statement parameter setters and field readers on a TYPES table with one column per kind of
 * value, created fresh for each test by DbTypesTest. Rows are written through named parameters and
 * read back by column name. The tests cover NULLs, limits, conversions in both directions,
 * repeated parameter names, stored procedures and a stop token that interrupts reading. Row holds
 * one optional per column, and an empty optional stands for NULL both in what is written and in
 * what is expected.
 */
#include <cmath>
#include <optional>

#include "core/date.h"
#include "core/stop_token.h"
#include "db/database_error.h"
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {

constexpr const char* kTypesTable =
    "CREATE TABLE TYPES (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(40), I INTEGER, BI BIGINT, "
    "N164 NUMERIC(16,4), N92 NUMERIC(9,2), DBL DOUBLE PRECISION, D DATE, TS TIMESTAMP, MEMO BLOB SUB_TYPE "
    "TEXT, "
    "FLAG SMALLINT, FIXED CHAR(4));";

// Dereferences the result unchecked, so it is only for valid calendar dates.
Date Day(int y, int m, int d) { return *TryEncodeDate(y, m, d); }

struct Row {
    std::optional<std::string> txt;
    std::optional<std::int32_t> i;
    std::optional<std::int64_t> bi;
    std::optional<Amount> n164;
    std::optional<Amount> n92;
    std::optional<double> dbl;
    std::optional<Date> d;
    // TIMESTAMP values are also held as a Date, with the time as a fractional part of the day.
    std::optional<Date> ts;
    std::optional<std::string> memo;
};

class DbTypesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ExecuteScript(db, kTypesTable);
    }
};

TEST_F(DbTypesTest, ValuesRoundTripThroughOnePreparedInsert) {
    const std::string longMemo(100000, 'x');
    // The first row holds upper limits and a timestamp with milliseconds. The second holds lower
    // limits, an empty string and a 100000-character memo. The third holds only NULLs.
    const std::vector<Row> rows = {
        {"日本語～ﾃｽﾄｱｲｳ", 2147483647, INT64_MAX, Amount::fromRaw(9999999999999999),
         Amount::fromRaw(12345678900), 1.5e300, Day(2024, 2, 29),
         Day(2024, 3, 1) + EncodeTime(13, 45, 30, 250), "摘要～ｶﾅ\n二行目"},
        {"", -2147483647 - 1, INT64_MIN + 1, Amount::fromRaw(-1234567890123456), Amount::fromRaw(-100), -0.1,
         Day(1899, 12, 30), Day(1900, 1, 1), longMemo},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
    };

    Transaction tr(db);
    tr.start();
    Statement ins(db, tr,
                  "INSERT INTO TYPES (ID, TXT, I, BI, N164, N92, DBL, D, TS, MEMO) "
                  "VALUES (:ID, :TXT, :I, :BI, :N164, :N92, :DBL, :D, :TS, :MEMO)");
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        ins.setInt("ID", static_cast<int>(k));
        // Values persist between executions, so each row sets or nulls every parameter.
        if (r.txt)
            ins.setString("TXT", *r.txt);
        else
            ins.setNull("TXT");
        if (r.i)
            ins.setInt("I", *r.i);
        else
            ins.setNull("I");
        if (r.bi)
            ins.setInt64("BI", *r.bi);
        else
            ins.setNull("BI");
        if (r.n164)
            ins.setAmount("N164", *r.n164);
        else
            ins.setNull("N164");
        if (r.n92)
            ins.setAmount("N92", *r.n92);
        else
            ins.setNull("N92");
        if (r.dbl)
            ins.setDouble("DBL", *r.dbl);
        else
            ins.setNull("DBL");
        if (r.d)
            ins.setDate("D", *r.d);
        else
            ins.setNull("D");
        if (r.ts)
            ins.setDate("TS", *r.ts);
        else
            ins.setNull("TS");
        if (r.memo)
            ins.setString("MEMO", *r.memo);
        else
            ins.setNull("MEMO");
        ins.execute();
        EXPECT_EQ(ins.rowsAffected(), 1u);
    }
    tr.commit();

    tr.start();
    Statement sel(db, tr, "SELECT * FROM TYPES ORDER BY ID");
    sel.open();
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        ASSERT_TRUE(sel.fetch());
        const Row& r = rows[k];
        EXPECT_EQ(sel["txt"].optString(), r.txt);
        EXPECT_EQ(sel["I"].optInt(), r.i);
        EXPECT_EQ(sel["BI"].optInt64(), r.bi);
        EXPECT_EQ(sel["N164"].optAmount(), r.n164);
        EXPECT_EQ(sel["N92"].optAmount(), r.n92);
        EXPECT_EQ(sel["DBL"].optDouble(), r.dbl);
        EXPECT_EQ(sel["D"].optDate(), r.d);
        // The timestamp is compared within 1e-9 of a day because its time is a fraction held in a
        // double, which need not come back bit for bit.
        ASSERT_EQ(sel["TS"].optDate().has_value(), r.ts.has_value());
        if (r.ts) {
            EXPECT_NEAR(*sel["TS"].optDate(), *r.ts, 1e-9);
        }
        EXPECT_EQ(sel["MEMO"].optString(), r.memo);
        EXPECT_EQ(sel["MEMO"].isNull(), !r.memo.has_value());
    }
    // After the last row, fetch returns false and the cursor has closed itself, as isOpen shows.
    EXPECT_FALSE(sel.fetch());
    EXPECT_FALSE(sel.isOpen());
    tr.commit();
}

TEST_F(DbTypesTest, JapaneseTextIsStoredAsTwoBytesPerCharacter) {
    // The column counts characters; the connection sends CP932 bytes.
    exec("INSERT INTO TYPES (ID, TXT) VALUES (1, '全角～')");
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, "SELECT TXT, OCTET_LENGTH(TXT) AS BYTES, CHAR_LENGTH(TXT) AS CHARS FROM TYPES");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["TXT"].asString(), "全角～");
    // Three characters take six bytes, two per character.
    EXPECT_EQ(st["BYTES"].asInt(), 6);
    EXPECT_EQ(st["CHARS"].asInt(), 3);
}

TEST_F(DbTypesTest, NullReadsAsNeutralValuesAndNulloptInOptionalReaders) {
    exec("INSERT INTO TYPES (ID) VALUES (1)");
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, "SELECT TXT, I, N164, D, MEMO FROM TYPES");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_TRUE(st.field(0u).isNull());
    // For NULL the as* readers give an empty string, zero, a default Amount and day 0.0. Only the
    // opt* readers tell NULL apart from those values.
    EXPECT_EQ(st["TXT"].asString(), "");
    EXPECT_EQ(st["I"].asInt(), 0);
    EXPECT_EQ(st["N164"].asAmount(), Amount());
    EXPECT_EQ(st["D"].asDate(), 0.0);
    EXPECT_EQ(st["MEMO"].asString(), "");
    EXPECT_FALSE(st["I"].optInt().has_value());
    EXPECT_FALSE(st["D"].optDate().has_value());
}

TEST_F(DbTypesTest, SettersConvertToTheParameterType) {
    Transaction tr(db);
    tr.start();
    Statement ins(db, tr,
                  "INSERT INTO TYPES (ID, TXT, I, N164, N92, DBL, D, TS, FLAG) "
                  "VALUES (1, :TXT, :I, :N164, :N92, :DBL, :D, :TS, :FLAG)");
    ins.setInt("TXT", 42);                           // number to text
    ins.setString("I", "123");                       // text parsed by the server
    ins.setInt("N164", 5);                           // integer to a scaled column
    ins.setAmount("N92", *Amount::parse("12.345"));  // to the nearest hundredth, halves away from zero
    ins.setAmount("DBL", *Amount::parse("-0.5"));    // amount to a double
    ins.setDate("D", Day(2023, 4, 1) + 0.75);        // DATE keeps the day only
    ins.setDate("TS", Day(2023, 4, 1) + EncodeTime(18, 0, 0));
    ins.setBool("FLAG", true);  // bool to a SMALLINT flag
    ins.execute();

    Statement sel(db, tr, "SELECT TXT, I, N164, N92, DBL, D, TS, FLAG FROM TYPES");
    sel.open();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel["TXT"].asString(), "42");
    EXPECT_EQ(sel["I"].asInt(), 123);
    EXPECT_EQ(sel["N164"].asAmount(), Amount::fromYen(5));
    EXPECT_EQ(sel["N92"].asAmount(), *Amount::parse("12.35"));
    EXPECT_EQ(sel["DBL"].asDouble(), -0.5);
    EXPECT_EQ(sel["D"].asDate(), Day(2023, 4, 1));
    // 18:00 is three quarters of a day, so the timestamp reads back as the date plus 0.75.
    EXPECT_DOUBLE_EQ(sel["TS"].asDate(), Day(2023, 4, 1) + 0.75);
    EXPECT_TRUE(sel["FLAG"].asBool());
}

TEST_F(DbTypesTest, ReadersConvertFromTheColumnType) {
    exec(
        "INSERT INTO TYPES (ID, TXT, I, N164, N92, DBL, D, TS, FIXED) VALUES "
        "(1, ' 77 ', 9, -1234.5, 2.50, 1234.56785, '2024-01-05', '2024-01-05 06:07:08', 'ab')");
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, "SELECT TXT, I, N164, N92, DBL, D, TS, FIXED FROM TYPES");
    st.open();
    ASSERT_TRUE(st.fetch());
    // The spaces around ' 77 ' are ignored when the text is read as an integer.
    EXPECT_EQ(st["TXT"].asInt(), 77);
    EXPECT_EQ(st["I"].asString(), "9");
    EXPECT_EQ(st["I"].asAmount(), Amount::fromYen(9));
    EXPECT_EQ(st["N164"].asString(), "-1234.5");
    EXPECT_EQ(st["N164"].asDouble(), -1234.5);
    EXPECT_EQ(st["N164"].asInt(), -1235);  // nearest, halves away from zero
    // 2.50 is an exact half and rounds away from zero to 3.
    EXPECT_EQ(st["N92"].asInt(), 3);
    // The double 1234.56785 is rounded to the four places of an Amount, giving 1234.5679.
    EXPECT_EQ(st["DBL"].asAmount(), *Amount::parse("1234.5679"));
    EXPECT_EQ(st["D"].asString(), "2024-01-05");
    EXPECT_EQ(st["TS"].asString(), "2024-01-05 06:07:08");
    EXPECT_EQ(st["FIXED"].asString(), "ab");  // CHAR padding is not significant
    // Dates and timestamps refuse numeric readers and throw instead of converting.
    EXPECT_THROW(st["D"].asInt(), EDatabaseError);
    EXPECT_THROW(st["TS"].asAmount(), EDatabaseError);
}

TEST_F(DbTypesTest, RepeatedNameAndReExecutionWithNewValues) {
    Transaction tr(db);
    tr.start();
    Statement ins(db, tr, "INSERT INTO TYPES (ID, TXT) VALUES (:ID, :TXT)");
    const std::vector<std::string> texts = {"a", "長い長い長い長い長い長い長い長い", "", "ｶﾅ"};
    for (int k = 0; k < static_cast<int>(texts.size()); ++k) {
        // Parameter names match regardless of case and may be given with their leading colon.
        ins.setInt("id", k);
        ins.setString(":TXT", texts[k]);
        ins.execute();
    }
    Statement sel(db, tr, "SELECT ID, TXT FROM TYPES WHERE ID = :K OR I = :K OR TXT = :T ORDER BY ID");
    // :K appears three times in the SQL but is listed once.
    EXPECT_EQ(sel.parameterNames(), (std::vector<std::string>{"K", "T"}));
    for (int k = 0; k < static_cast<int>(texts.size()); ++k) {
        sel.setInt("K", k);
        sel.setString("T", "ｶﾅ");
        // No close is needed before reopening, because reading to the end has already closed the
        // cursor.
        sel.open();
        std::vector<int> ids;
        while (sel.fetch()) ids.push_back(sel["ID"].asInt());
        std::vector<int> expected = {k};
        if (k != 3) expected.push_back(3);
        EXPECT_EQ(ids, expected) << "K=" << k;
        EXPECT_THROW(sel["TXT"].asString(), EDatabaseError) << "no current row after the end";
    }
}

TEST_F(DbTypesTest, StoredProcedureSelectAndExecuteProcedure) {
    ExecuteScript(db, R"(
SET TERM ^ ;
CREATE PROCEDURE SP_COUNT (N INTEGER, NAME VARCHAR(20)) RETURNS (I INTEGER, LABEL VARCHAR(40)) AS
BEGIN
  I = 1;
  WHILE (I <= :N) DO
  BEGIN
    LABEL = :NAME || '-' || I;
    SUSPEND;
    I = I + 1;
  END
END^
CREATE PROCEDURE SP_SUM (A NUMERIC(16,4), B NUMERIC(16,4)) RETURNS (S NUMERIC(16,4), ROWS_IN_TABLE INTEGER) AS
BEGIN
  S = A + B;
  SELECT COUNT(*) FROM TYPES INTO :ROWS_IN_TABLE;
END^
SET TERM ; ^
)");
    Transaction tr(db);
    TransactionScope scope(tr);
    Statement sel(db, tr, "SELECT I, LABEL FROM SP_COUNT(:N, :NAME)");
    sel.setInt("N", 3);
    sel.setString("NAME", "科目");
    sel.open();
    std::vector<std::string> labels;
    while (sel.fetch()) labels.push_back(sel["LABEL"].asString());
    EXPECT_EQ(labels, (std::vector<std::string>{"科目-1", "科目-2", "科目-3"}));

    Statement proc(db, tr, "EXECUTE PROCEDURE SP_SUM(:A, :B)");
    proc.setAmount("A", *Amount::parse("1.2345"));
    proc.setAmount("B", Amount::fromYen(-10));
    proc.execute();
    // 1.2345 + (-10) = -8.7655, and TYPES is still empty in this test, so the count is 0.
    EXPECT_EQ(proc["S"].asAmount(), *Amount::parse("-8.7655"));
    EXPECT_EQ(proc["ROWS_IN_TABLE"].asInt(), 0);

    // open/fetch gives the procedure's single row too.
    proc.setAmount("B", Amount::fromYen(1));
    proc.open();
    ASSERT_TRUE(proc.fetch());
    EXPECT_EQ(proc["S"].asAmount(), *Amount::parse("2.2345"));
    EXPECT_FALSE(proc.fetch());
    scope.commit();
}

// A run that is asked to stop ends at the next statement or row of its connection, and the
// connection stays usable for the clean-up that follows (a rollback, a disconnect).
TEST_F(DbTypesTest, AStopTokenEndsReadingAtTheNextRowOfItsConnection) {
    for (int id = 1; id <= 3; ++id) exec("INSERT INTO TYPES (ID) VALUES (" + std::to_string(id) + ")");
    TStopToken stop;
    // The token is set on db, so it governs statements of this connection only.
    db.setStopToken(&stop);
    Transaction tr(db);
    tr.start();
    Statement sel(db, tr, "SELECT ID FROM TYPES ORDER BY ID");
    sel.open();
    ASSERT_TRUE(sel.fetch());
    stop.RequestStop();
    // Once a stop is requested, both the next fetch and a fresh open throw EStopRequested.
    EXPECT_THROW(sel.fetch(), EStopRequested);
    EXPECT_THROW(sel.open(), EStopRequested);
    // Another connection is not concerned.
    Database other = Database::attach(file("test.fdb"), EmbeddedParams());
    Transaction otherTr(other);
    otherTr.start();
    Statement count(other, otherTr, "SELECT COUNT(*) FROM TYPES");
    count.open();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.field(0u).asInt(), 3);
    otherTr.commit();

    db.setStopToken(nullptr);
    // With the token cleared, the same statement reopens and returns all three rows from the
    // start.
    sel.open();
    int rows = 0;
    while (sel.fetch()) ++rows;
    EXPECT_EQ(rows, 3);
    tr.rollback();
}

}  // namespace
}  // namespace karuneo::db::test
