/*
 * These tests cover caching of total names. TTotalNameCache keeps the rows of a TTotalNameSource
 * together with the guard of its last read, and reads again when the source's guard has moved.
 * TBalanceLoadCache, taken per data module through For, is what LoadKessanBalance uses when
 * loading from real user databases. The database tests generate books into temporary folders,
 * change rows through a second attachment as another program would, and compare the names a load
 * gives and the count of name reads.
 */
#include "engine/load_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/data_module.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/trial_balance.h"
#include "support/scripted_messages.h"
#include "support/temp_dir.h"

namespace karuneo::engine {
namespace {

// A source whose guard the test sets and which counts its reads.
class FakeSource final : public TTotalNameSource {
public:
    TTotalNameGuard guard{"a.fdb", 7, 46, 2116, 46};
    std::string name = "first";
    bool fail = false;
    int reads = 0;

    TTotalNameGuard Guard() override { return guard; }
    std::vector<TTotalNameRow> Rows() override {
        ++reads;
        // The read is counted before the throw, so a failed read still adds to reads.
        if (fail) throw std::runtime_error("read failed");
        TTotalNameRow r;
        r.KGROUP = "1900";
        r.ARRAYNUM = 11;
        r.PLUSNAME = name;
        return {r};
    }
};

// Each change gets a fresh source and cache, so the counts are 1 before the change and 2 after it.
TEST(TotalNameCache, ReadsAgainExactlyWhenTheGuardMoves) {
    const std::vector<std::pair<const char*, std::function<void(TTotalNameGuard&)>>> changes = {
        {"another database", [](TTotalNameGuard& g) { g.database = "b.fdb"; }},
        {"a new attachment", [](TTotalNameGuard& g) { ++g.attachment; }},
        {"a row more or less", [](TTotalNameGuard& g) { --g.rows; }},
        {"a row rewritten", [](TTotalNameGuard& g) { g.versionSum += 40; }},
        {"a newer version", [](TTotalNameGuard& g) { g.versionMax = 90; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        FakeSource source;
        TTotalNameCache cache;
        EXPECT_EQ(cache.Rows(source).at(0).PLUSNAME, "first");
        EXPECT_EQ(cache.Rows(source).at(0).PLUSNAME, "first");
        EXPECT_EQ(source.reads, 1) << "an unchanged guard keeps the rows";
        source.name = "second";
        change(source.guard);
        EXPECT_EQ(cache.Rows(source).at(0).PLUSNAME, "second");
        EXPECT_EQ(source.reads, 2);
        // The cache's own count agrees with the source's reads.
        EXPECT_EQ(cache.Reads(), 2);
    }
}

TEST(TotalNameCache, AFailedReadKeepsNothing) {
    FakeSource source;
    TTotalNameCache cache;
    cache.Rows(source);
    // The guard moves before the failing read, so the next call is still a change unless the
    // failed read's guard was kept. Reads: 1, then 2 (failed), 3 (after), 4 (after Clear).
    source.guard.versionMax = 99;
    source.fail = true;
    EXPECT_THROW(cache.Rows(source), std::runtime_error);
    source.fail = false;
    source.name = "after";
    EXPECT_EQ(cache.Rows(source).at(0).PLUSNAME, "after") << "the guard of the failed read must not stick";
    cache.Clear();
    cache.Rows(source);
    EXPECT_EQ(source.reads, 4) << "a cleared cache reads again";
}

// Loads on real user databases: the cached names must be those a fresh read would give.
class LoadCacheDatabase : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the embedded database engine is not run under the sanitizers";
#endif
        // Forgetting the data module's cache at both ends makes each test's read count start from
        // zero.
        TBalanceLoadCache::Forget(dm);
        settings.dataType = 2;
        settings.codeType = 1;
        settings.kaisino = 1;
    }
    void TearDown() override {
        dm.IBDatabaseDAT.forceClose();
        TBalanceLoadCache::Forget(dm);
    }

    std::string Make(const char* folder) {
        const admin::Books books = admin::GenerateBooks(admin::BooksKind::General, 2023, 11, 40);
        admin::CreateUserDatabase(dir.path() / folder, books);
        // Each folder gets its own generated user database; the returned path is the file the
        // tests connect to.
        return (dir.path() / folder / "qxacc.fdb").string();
    }
    void Connect(const std::string& file) { dm.IBDatabaseDAT.connect(file, dm.ConnectionParams()); }

    // Runs one statement in a transaction of its own on a second attachment, as another program
    // would, with the name as a parameter where it names one.
    void Change(const std::string& sql, const std::string& name = {}) {
        // A separate attachment with its own committed transaction, so dm's connection sees the
        // change only as another program's.
        db::Database other = db::Database::attach(dm.IBDatabaseDAT.name(), dm.ConnectionParams());
        db::Transaction tr(other);
        tr.start();
        db::Statement st(other, tr, sql);
        // The DELETE has no NAME parameter, so the setter is skipped for it.
        if (st.hasParameter("NAME")) st.setString("NAME", name);
        st.execute();
        tr.commit();
    }

    // Loads and gives the name of total 1900 (which shows its PLUSNAME).
    std::string Load1900() {
        // The table is reset before each load, so values of the previous load cannot make a
        // comparison pass.
        lines.assign(500, TBALANCE{});
        sort.assign(500, TQSORT{});
        EXPECT_NO_THROW(LoadKessanBalance(dm, lines, 499, sort, 0, 0, 0, 1, 499, settings));
        return lines[TotalIndex("1900")].KMK.KNAME;
    }
    int Reads() { return TBalanceLoadCache::For(dm).TotalNameReads(); }

    karuneo::test::TempDir dir;
    data::TAppContext context;
    karuneo::test::ScriptedMessages messages{context};
    data::TDM dm{context};
    TLoadSettings settings;
    std::vector<TBALANCE> lines;
    std::vector<TQSORT> sort;
};

TEST_F(LoadCacheDatabase, RepeatedLoadsReadTheNamesOnceAndGiveTheSameTable) {
    Connect(Make("a"));
    const std::string name = Load1900();
    ASSERT_FALSE(name.empty());
    const std::vector<TBALANCE> first = lines;
    const std::vector<TQSORT> firstSort = sort;
    // The second load is served from the cache: still one read, and every line and sort entry
    // equals the first load's.
    EXPECT_EQ(Load1900(), name);
    EXPECT_EQ(Reads(), 1);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(lines[i].KMK.KNAME, first[i].KMK.KNAME) << "line " << i;
        ASSERT_EQ(lines[i].Zan, first[i].Zan) << "line " << i;
        ASSERT_EQ(sort[i].key, firstSort[i].key) << "entry " << i;
        ASSERT_EQ(sort[i].index, firstSort[i].index) << "entry " << i;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LoadCacheDatabase, ChangesByAnotherProgramAreSeenByTheNextLoad) {
    Connect(Make("a"));
    Load1900();
    Change("UPDATE ACCTOTALNAME SET PLUSNAME = :NAME WHERE KGROUP = '1900'", "資産合計X");
    EXPECT_EQ(Load1900(), "資産合計X");
    // A rewrite with the same text still counts as a change; the names stay right either way.
    Change("UPDATE ACCTOTALNAME SET PLUSNAME = :NAME WHERE KGROUP = '1900'", "資産合計Y");
    EXPECT_EQ(Load1900(), "資産合計Y");
    Change("DELETE FROM ACCTOTALNAME WHERE KGROUP = '1900'");
    EXPECT_EQ(Load1900(), "") << "a total without its row has no name";
    for (const TQSORT& e : sort) {
        if (e.index == TotalIndex("1900")) {
            EXPECT_EQ(e.key, kEmptySortKey) << "nor a place in the order";
        }
    }
    // One read for the first load plus one for each of the three changes.
    EXPECT_EQ(Reads(), 4);
}

TEST_F(LoadCacheDatabase, AnotherDataSetOrAReconnectReadsAfresh) {
    const std::string a = Make("a");
    const std::string b = Make("b");
    Connect(b);
    Change("UPDATE ACCTOTALNAME SET PLUSNAME = :NAME WHERE KGROUP = '1900'", "Bの資産");
    Connect(a);
    const std::string nameA = Load1900();
    ASSERT_NE(nameA, "Bの資産");
    Connect(b);
    EXPECT_EQ(Load1900(), "Bの資産");
    Connect(a);
    EXPECT_EQ(Load1900(), nameA);
    // Switching files reads each time, also back to a file read before: a, b, a give 3.
    EXPECT_EQ(Reads(), 3);
    // The same file again after a reconnect: read again, since the connection is new.
    Connect(a);
    EXPECT_EQ(Load1900(), nameA);
    EXPECT_EQ(Reads(), 4);
}

TEST_F(LoadCacheDatabase, AnotherDataModuleStartsItsOwnCache) {
    const std::string a = Make("a");
    Connect(a);
    Load1900();
    {
        data::TDM second(context);
        second.IBDatabaseDAT.connect(a, dm.ConnectionParams());
        std::vector<TBALANCE> l(500);
        std::vector<TQSORT> s(500);
        ASSERT_NO_THROW(LoadKessanBalance(second, l, 499, s, 0, 0, 0, 1, 499, settings));
        // The second data module reads for itself, whatever the first has cached.
        EXPECT_EQ(TBalanceLoadCache::For(second).TotalNameReads(), 1);
        // Closed before second is destroyed at the end of the block.
        second.IBDatabaseDAT.forceClose();
    }
    // Back on the first data module: its statements were dropped with the cache, and the load
    // still works.
    EXPECT_FALSE(Load1900().empty());
}

}  // namespace
}  // namespace karuneo::engine
