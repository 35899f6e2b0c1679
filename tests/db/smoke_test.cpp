/*
 * Writes one row of integer, Japanese text, NUMERIC(16,4), date and text blob through named
 * parameters and reads it back in the same transaction, matching column names regardless of case.
 */
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {
TEST_F(DbTest, Smoke) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER, S VARCHAR(20), N NUMERIC(16,4), D DATE, B BLOB SUB_TYPE TEXT);");
    Transaction tr(db);
    tr.start();
    Statement ins(db, tr, "INSERT INTO T (A, S, N, D, B) VALUES (:A, :S, :N, :D, :B)");
    ins.setInt("A", 5);
    ins.setString("S", "日本～ｱｲｳ");
    ins.setAmount("N", Amount::fromRaw(-123456789));
    ins.setDate("D", 45000);
    ins.setString("B", "長い文章");
    ins.execute();
    Statement sel(db, tr, "SELECT A, S, N, D, B FROM T");
    sel.open();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel["a"].asInt(), 5);
    EXPECT_EQ(sel["S"].asString(), "日本～ｱｲｳ");
    EXPECT_EQ(sel["N"].asAmount().raw(), -123456789);
    // The raw value -123456789 carries four decimal places, so it prints as -12345.6789.
    EXPECT_EQ(sel["N"].asString(), "-12345.6789");
    EXPECT_EQ(sel["D"].asDate(), 45000);
    EXPECT_EQ(sel["B"].asString(), "長い文章");
    EXPECT_FALSE(sel.fetch());
    tr.commit();
}
}  // namespace
}  // namespace karuneo::db::test
