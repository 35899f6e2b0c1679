#include <string>
#include <vector>

#include "db/database_error.h"
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {

constexpr const char* kSelect = "SELECT ID, NAME FROM ITEMS WHERE ID >= :FROM_ID ORDER BY ID";

class ReusedStatementTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ExecuteScript(db, "CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));");
        for (int id = 1; id <= 4; ++id)
            exec("INSERT INTO ITEMS (ID, NAME) VALUES (" + std::to_string(id) + ", '品目" +
                 std::to_string(id) + "')");
    }

    // Statements of this connection that the engine holds prepared for `text`, seen by the
    // monitoring tables in a transaction of their own (their snapshot is taken per transaction).
    int preparedCount(const std::string& text) {
        Transaction mon(db);
        mon.start();
        Statement st(db, mon,
                     "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                     "AND MON$SQL_TEXT STARTING WITH :TEXT");
        st.setString("TEXT", text.substr(0, 30));  // the engine sees "?" for each ":NAME"
        st.open();
        const int count = st.fetch() ? st.field(0u).asInt() : -1;
        st.close();
        mon.commit();
        return count;
    }

    std::vector<int> ids(Statement& st) {
        std::vector<int> out;
        st.open();
        while (st.fetch()) out.push_back(st["ID"].asInt());
        return out;
    }
};

TEST_F(ReusedStatementTest, OnePrepareServesEveryTurnButNeverTwoUsersAtOnce) {
    Transaction tr(db);
    tr.start();
    {
        Statement first = Statement::Reused(db, tr, kSelect);
        first.setInt("FROM_ID", 3);
        EXPECT_EQ(ids(first), (std::vector<int>{3, 4}));
    }
    EXPECT_EQ(preparedCount(kSelect), 1) << "kept with the connection after its user went away";
    {
        // The kept one comes back with a closed cursor and NULL parameters: no row matches NULL.
        Statement again = Statement::Reused(db, tr, kSelect);
        EXPECT_EQ(preparedCount(kSelect), 1) << "handed out again, not prepared anew";
        EXPECT_FALSE(again.isOpen());
        EXPECT_EQ(ids(again), std::vector<int>{});

        // While it is in use, the same text gets a statement of its own: both cursors run side by side.
        Statement other = Statement::Reused(db, tr, kSelect);
        EXPECT_EQ(preparedCount(kSelect), 2);
        again.setInt("FROM_ID", 1);
        other.setInt("FROM_ID", 3);
        again.open();
        other.open();
        std::vector<int> a, b;
        while (true) {
            const bool moreA = again.fetch();
            const bool moreB = other.fetch();
            if (moreA) a.push_back(again["ID"].asInt());
            if (moreB) b.push_back(other["ID"].asInt());
            if (!moreA && !moreB) break;
        }
        EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(b, (std::vector<int>{3, 4}));
    }
    EXPECT_EQ(preparedCount(kSelect), 1) << "one statement per text is kept, the other is freed";
    tr.commit();
}

TEST_F(ReusedStatementTest, AKeptStatementServesLaterTransactionsAndMovesGiveItBack) {
    {
        Transaction tr(db);
        tr.start();
        Statement st = Statement::Reused(db, tr, kSelect);
        st.setInt("FROM_ID", 4);
        EXPECT_EQ(ids(st), std::vector<int>{4});
        tr.commit();
    }
    Transaction later(db);
    later.start();
    Statement st = Statement::Reused(db, later, kSelect);
    st.setInt("FROM_ID", 2);
    EXPECT_EQ(ids(st), (std::vector<int>{2, 3, 4}));
    // Assigning another statement over a reused one gives the reused one back first.
    st = Statement(db, later, "SELECT COUNT(*) FROM ITEMS");
    EXPECT_EQ(preparedCount(kSelect), 1);
    Statement taken = Statement::Reused(db, later, kSelect);
    EXPECT_EQ(preparedCount(kSelect), 1);
    // Another text makes it an ordinary statement, which is freed, not kept.
    taken.setSql("SELECT NAME FROM ITEMS WHERE ID = 1");
    EXPECT_EQ(preparedCount(kSelect), 0);
    later.commit();
}

// Kept statements belong to one attachment: they are freed before it detaches and never handed
// out on the next one (a stale statement would fail there, or crash).
TEST_F(ReusedStatementTest, NothingKeptOutlivesItsAttachment) {
    for (int round = 0; round < 3; ++round) {
        {
            Transaction tr(db);
            tr.start();
            Statement st = Statement::Reused(db, tr, kSelect);
            st.setInt("FROM_ID", 2);
            EXPECT_EQ(ids(st), (std::vector<int>{2, 3, 4})) << "round " << round;
            tr.commit();
        }
        if (round == 0) db.detach();
        if (round == 1) db.forceClose();
        db.connect(file("test.fdb"), EmbeddedParams());
    }
    // A statement still in use when its connection goes is released then, and not kept.
    Transaction tr(db);
    tr.start();
    Statement st = Statement::Reused(db, tr, kSelect);
    st.setInt("FROM_ID", 1);
    st.open();
    ASSERT_TRUE(st.fetch());
    db.detach();
    EXPECT_FALSE(st.isOpen());
    db.connect(file("test.fdb"), EmbeddedParams());
    Transaction tr2(db);
    tr2.start();
    Statement fresh = Statement::Reused(db, tr2, kSelect);
    fresh.setInt("FROM_ID", 4);
    EXPECT_EQ(ids(fresh), std::vector<int>{4});
}

TEST_F(ReusedStatementTest, ScriptsFreeKeptStatementsSoThatTheirTablesCanChange) {
    {
        Transaction tr(db);
        tr.start();
        Statement st = Statement::Reused(db, tr, kSelect);
        st.setInt("FROM_ID", 1);
        EXPECT_EQ(ids(st).size(), 4u);
        tr.commit();
    }
    ASSERT_EQ(preparedCount(kSelect), 1);
    ExecuteScript(db, "ALTER TABLE ITEMS ADD PRICE INTEGER; DROP TABLE ITEMS;");
    EXPECT_EQ(preparedCount(kSelect), 0);
}

TEST_F(DbTest, FieldsAreFoundByNameInAnyCaseAndARepeatedAliasNamesItsFirstColumn) {
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, "SELECT 1 AS A, 2 AS b, 3 AS A, 4 AS \"MiXed\" FROM RDB$DATABASE");
    st.open();
    ASSERT_TRUE(st.fetch());
    struct Case {
        const char* name;
        std::optional<unsigned> index;
    };
    for (const Case& c : {Case{"A", 0u}, Case{"a", 0u}, Case{"B", 1u}, Case{"b", 1u}, Case{"MIXED", 3u},
                          Case{"mixed", 3u}, Case{"C", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(st.findField(c.name), c.index) << c.name;
    }
    EXPECT_EQ(st["a"].asInt(), 1);
    EXPECT_EQ(st["B"].asInt(), 2);
    EXPECT_EQ(st["Mixed"].asInt(), 4);
    EXPECT_EQ(st.field(2u).asInt(), 3);
    EXPECT_EQ(st.field(st.fieldIndex("mixed")).asInt(), 4);
    EXPECT_THROW(st["NOPE"].asInt(), EDatabaseError);
    EXPECT_THROW(st.fieldIndex("NOPE"), EDatabaseError);
    tr.commit();
}

}  // namespace
}  // namespace karuneo::db::test
