/*
 * Tests of the database layer on embedded Firebird files: signal handling, error codes and their
 * classification, path checks, misuse reports, connection lifetime, and transaction kinds and
 * scopes. Most tests use the DbTest fixture's connected db and its file() paths in a temporary
 * folder. The free-standing tests make their own TempDir and databases with EmbeddedParams.
 * Failures arrive as EDatabaseError, carrying a gds code, an SQL code, the status vector and the
 * database name. The tests check that IsConnectionLost, IsNotADatabase and IsLockConflict agree
 * with those codes.
 */
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "db/database_error.h"
#include "db_fixture.h"

namespace karuneo::db::test {
namespace {

namespace fs = std::filesystem;

// The count runs on the given transaction, so it shows only what that transaction can see. The
// isolation tests below rely on this.
int CountRows(Database& db, Transaction& tr, const std::string& table) {
    Statement st(db, tr, "SELECT COUNT(*) AS N FROM " + table);
    st.open();
    EXPECT_TRUE(st.fetch());
    return st["N"].asInt();
}

// Atomic because it is written inside the signal handler and read by the test after the wait.
std::atomic<int> g_stopSignal{0};
// C linkage lets it be installed as a plain sigaction handler.
extern "C" void NoteStopSignal(int signal) { g_stopSignal = signal; }

// The client library answers SIGTERM with an engine shutdown that cuts the attachments under the
// running code. A program that stops its run by itself refuses that shutdown: its handler still
// hears the signal, and the attachment stays usable for the clean-up of the run.
TEST(DbSignals, ARefusedSignalShutdownLeavesTheAttachmentUsable) {
    // The previous handler is kept so it can be restored at the end. It also reveals whether
    // another handler was installed before ours.
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    if (before.sa_handler != SIG_DFL)
        GTEST_SKIP() << "the client library's handlers came first in this process (ctest runs it alone)";
    // Our handler has to be installed, and shutdown refused, before the database library is loaded
    // by create below.
    struct sigaction ours {};
    ours.sa_handler = NoteStopSignal;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGTERM, &ours, nullptr);
    RefuseShutdownOnSignals();

    karuneo::test::TempDir dir;
    // Creating the first database loads the client library, which installs its handlers at this
    // point.
    Database db = Database::create((dir.path() / "t.fdb").string(), EmbeddedParams());
    struct sigaction installed {};
    ::sigaction(SIGTERM, nullptr, &installed);
    // The library's handler now sits in front of ours. The check at 358 shows ours is still
    // reached.
    EXPECT_NE(installed.sa_handler, ours.sa_handler) << "the library's own handler is in front of ours";

    ::raise(SIGTERM);
    // The library shuts down from a thread of its own: give it time to try.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(g_stopSignal.load(), SIGTERM);
    // A query on the same attachment after the signal shows the attachment survived.
    Transaction tr(db);
    tr.start();
    Statement st(db, tr, "SELECT 1 AS ONE FROM RDB$DATABASE");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["ONE"].asInt(), 1);
    tr.commit();
    ::sigaction(SIGTERM, &before, nullptr);
}

// One failing attachment: a description, the path, the character set, and the gds and SQL codes
// expected.
struct AttachFailure {
    const char* what;
    std::string name;  // below the test's folder unless it names a host
    std::string lcCtype;
    long gdsCode;
    int sqlCode;
};

TEST(DbErrors, FailedAttachmentsGiveTheirCodes) {
    karuneo::test::TempDir dir;
    const std::string existing = (dir.path() / "ok.fdb").string();
    // An existing valid file is all that is needed, so it is detached right away.
    Database::create(existing, EmbeddedParams()).detach();
    const std::string text = (dir.path() / "text.fdb").string();
    {
        // 16 KiB of 'x': a file that exists but is not in database format.
        std::ofstream out(text, std::ios::binary);
        out << std::string(16384, 'x');
    }
    const std::vector<AttachFailure> cases = {
        {"missing file", (dir.path() / "none.fdb").string(), "SJIS_0208", kGdsIoError, -902},
        {"not a database", text, "SJIS_0208", kGdsBadDbFormat, -922},
        {"unknown character set", existing, "NO_SUCH_SET", kGdsBadCharset, -924},
        // A host name goes over TCP; nothing listens on this port.
        {"no server", "127.0.0.1/3999:" + existing, "SJIS_0208", kGdsNetworkError, -902},
    };
    // Every case must throw. The error must name the path it was given and start its status vector
    // with the gds code.
    for (const auto& c : cases) {
        ConnectParams params = EmbeddedParams();
        params.lcCtype = c.lcCtype;
        try {
            Database::attach(c.name, params);
            ADD_FAILURE() << c.what << ": attached";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.gdsCode(), c.gdsCode) << c.what << ": " << e.what();
            EXPECT_EQ(e.sqlCode(), c.sqlCode) << c.what;
            EXPECT_FALSE(std::string(e.what()).empty());
            EXPECT_EQ(e.databaseName(), c.name)
                << c.what << ": the error names the database it could not open";
            ASSERT_FALSE(e.statusCodes().empty()) << c.what;
            EXPECT_EQ(e.statusCodes().front(), c.gdsCode) << c.what;
            // Only the network failure counts as a lost connection; a missing file's I/O error
            // does not.
            EXPECT_EQ(e.IsConnectionLost(), c.gdsCode == kGdsNetworkError) << c.what;
            EXPECT_EQ(e.IsNotADatabase(), c.gdsCode == kGdsBadDbFormat) << c.what;
            EXPECT_FALSE(e.IsLockConflict()) << c.what;
        }
    }
}

// The codes Firebird 3 gives when the server goes away under an attachment (stopped or killed:
// a read error, then write errors), cannot be reached, or ends the attachment itself. Any of them
// anywhere in the status vector means the connection is gone; other failures do not.
TEST(DbErrors, ALostConnectionIsToldByEveryCodeThatMeansIt) {
    // first goes to the constructor; rest, if any, is appended after it in the status vector.
    const struct {
        long first;
        std::vector<long> rest;
        bool lost;
    } cases[] = {
        {kGdsNetworkError, {}, true},
        {kGdsNetReadError, {}, true},
        {kGdsNetWriteError, {}, true},
        {kGdsLostDbConnection, {}, true},
        {kGdsAttachmentShutdown, {}, true},
        {335544333, {kGdsNetReadError}, true},  // named after another code
        {kGdsIoError, {}, false},
        {kGdsLoginFailed, {}, false},
        {kGdsUnknownTable, {335544578}, false},
        {0, {}, false},  // misuse of the layer
    };
    for (const auto& c : cases) {
        EDatabaseError e("x", c.first, -902);
        if (!c.rest.empty()) {
            std::vector<long> codes{c.first};
            codes.insert(codes.end(), c.rest.begin(), c.rest.end());
            // Replacing the vector with first plus rest puts a lost-connection code in a later
            // position. It must still be found there.
            e.setStatusCodes(codes);
        }
        EXPECT_EQ(e.IsConnectionLost(), c.lost) << c.first;
    }
}

// Paths the client library cannot open by any name: it reads a ":" as the end of a host name (in
// a local path too, and behind a link, which it resolves first), and refuses names that are not
// UTF-8. The check names exactly those; the library is tried on each to show that it agrees.
TEST(DbErrors, PathsTheLibraryCannotOpenAreToldBeforeTrying) {
    karuneo::test::TempDir dir;
    const fs::path plain = dir.path() / "plain" / "x.fdb";
    fs::create_directories(plain.parent_path());
    // One valid file is copied into each folder, so only the folder name differs between cases.
    Database::create(plain.string(), EmbeddedParams()).detach();
    const struct {
        const char* folder;
        DatabasePathProblem problem;
    } cases[] = {
        {"日本語の顧問先", DatabasePathProblem::None},   {"2024:03", DatabasePathProblem::Colon},
        {"s\x82\xa0j", DatabasePathProblem::NotUtf8},     // Shift_JIS bytes
        {"caf\xe9", DatabasePathProblem::NotUtf8},        // Latin-1
        {"\xed\xa0\x80x", DatabasePathProblem::NotUtf8},  // a surrogate
        {"\xc0\xafx", DatabasePathProblem::NotUtf8},      // an overlong "/"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path file = dir.path() / c.folder / "x.fdb";
        fs::create_directories(file.parent_path());
        fs::copy_file(plain, file);
        // The check must agree with the outcome of really attaching, checked at 475.
        EXPECT_EQ(CheckDatabasePath(file.string()), c.problem);
        bool opened = false;
        try {
            Database::attach(file.string(), EmbeddedParams()).detach();
            opened = true;
        } catch (const EDatabaseError&) {
        }
        EXPECT_EQ(opened, c.problem == DatabasePathProblem::None);
        if (c.problem == DatabasePathProblem::None) continue;
        // Nor through a link of a plain name to the folder.
        const fs::path link = dir.path() / "link";
        // The link is removed each round, since create_directory_symlink fails when the link
        // already exists.
        fs::remove(link);
        fs::create_directory_symlink(file.parent_path(), link);
        // The link name itself is plain. The library resolves it to the bad folder first and still
        // fails.
        EXPECT_THROW(Database::attach((link / "x.fdb").string(), EmbeddedParams()), EDatabaseError);
    }
}

TEST_F(DbTest, UnknownTableGivesItsCodesAndMessage) {
    Transaction tr(db);
    tr.start();
    try {
        // The missing table is reported when the statement is prepared in its constructor, before
        // any open.
        Statement st(db, tr, "SELECT X FROM NO_SUCH_TABLE");
        FAIL() << "prepared a select from a missing table";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.gdsCode(), kGdsUnknownTable);
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.sqlState(), "42S02");
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_TABLE"), std::string::npos) << e.what();
        // The name is the full path the fixture's file() builds.
        EXPECT_EQ(e.databaseName(), file("test.fdb"));
        EXPECT_FALSE(e.IsConnectionLost());
    }
}

// Errors of misusing the layer carry gds code 0, which keeps them apart from any server code. The
// statement is constructed while its transaction is inactive.
TEST_F(DbTest, MisuseIsReportedWithCodeZero) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER);");
    Transaction tr(db);
    Statement lazy(db, tr, "SELECT A FROM T WHERE A = :A");
    auto expectMisuse = [](auto&& action, const char* what) {
        try {
            action();
            ADD_FAILURE() << what << " was accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.gdsCode(), 0) << what;
        }
    };
    expectMisuse([&] { lazy.open(); }, "a statement on an inactive transaction");
    expectMisuse([&] { lazy.setInt("B", 1); }, "an unknown parameter name");
    expectMisuse([&] { lazy.setString("A", "\xF0\x9F\x98\x80"); }, "text that CP932 cannot hold");
    tr.start();
    expectMisuse([&] { lazy.field("NOPE"); }, "an unknown field name");
    // The field name is known, but no row has been fetched yet.
    expectMisuse([&] { lazy.field("A").asInt(); }, "a field without a current row");
    expectMisuse([&] { tr.start(); }, "starting an active transaction");
    Statement insert(db, tr, "INSERT INTO T (A) VALUES (1)");
    // open is refused for an insert; statements that return no rows go through execute.
    expectMisuse([&] { insert.open(); }, "opening an insert");
    // A default-constructed Database is unconnected.
    Database other;
    expectMisuse(
        [&] {
            Transaction t(other);
            t.start();
        },
        "a transaction on an unconnected database");
}

TEST_F(DbTest, ServerErrorsKeepTheirCodesAndTheConnectionStaysUsable) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, S VARCHAR(3));");
    Transaction tr(db);
    TransactionScope scope(tr);
    Statement ins(db, tr, "INSERT INTO T (A, S) VALUES (:A, :S)");
    ins.setInt("A", 1);
    ins.setString("S", "abc");
    ins.execute();
    // After each server error the same statement and transaction stay usable. Only the two
    // successful inserts remain.
    try {
        ins.execute();  // same key again
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.gdsCode(), 335544665) << e.what();  // unique key violation
        EXPECT_EQ(e.sqlCode(), -803);
    }
    ins.setInt("A", 2);
    // The value "短い" below has two characters and fits the VARCHAR(3) column.
    ins.setString("S", "長すぎる");  // four characters into three
    EXPECT_THROW(ins.execute(), EDatabaseError);
    ins.setString("S", "短い");
    ins.execute();
    EXPECT_EQ(CountRows(db, tr, "T"), 2);
    scope.commit();
}

TEST_F(DbTest, ConnectDetachDropAndForceClose) {
    const std::string name = file("test.fdb");
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.name(), name);
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (7);");

    // A transaction bound to the object survives a reconnection; an active one is rolled back.
    Transaction tr(db);
    tr.start();
    Statement ins(db, tr, "INSERT INTO T VALUES (8)");
    ins.execute();
    // Detaching rolls back the active transaction, so value 8 is lost and the count at 573 is 1.
    db.detach();
    EXPECT_FALSE(db.connected());
    EXPECT_FALSE(tr.active());
    db.detach();  // a second detach does nothing

    db.connect(name, EmbeddedParams());
    tr.start();
    EXPECT_EQ(CountRows(db, tr, "T"), 1);
    ins.execute();  // prepared again on the new connection
    tr.commit();

    // Moving leaves the source unconnected. tr, started after the move, works with moved.
    Database moved = std::move(db);
    EXPECT_TRUE(moved.connected());
    EXPECT_FALSE(db.connected());
    tr.start();
    EXPECT_EQ(CountRows(moved, tr, "T"), 2);
    // forceClose ends both the active transaction and the connection.
    moved.forceClose();
    EXPECT_FALSE(tr.active());
    EXPECT_FALSE(moved.connected());

    Database again = Database::attach(name, EmbeddedParams());
    // drop deletes the file and leaves the object disconnected.
    again.drop();
    EXPECT_FALSE(again.connected());
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(DbTest, CreateOptionsAndEmbeddedOnlyAttach) {
    ConnectParams params = EmbeddedParams();
    params.pageSize = 16384;
    params.embeddedOnly = true;
    // The dialect 3 and the SJIS_0208 character set checked below come from create itself; only
    // the page size is asked for.
    Database big = Database::create(file("big.fdb"), params);
    Transaction tr(big);
    tr.start();
    Statement st(big, tr,
                 "SELECT MON$PAGE_SIZE AS PS, MON$SQL_DIALECT AS DIALECT, "
                 "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) AS CS FROM MON$DATABASE");
    st.open();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st["PS"].asInt(), 16384);
    EXPECT_EQ(st["DIALECT"].asInt(), 3);
    EXPECT_EQ(st["CS"].asString(), "SJIS_0208");
    tr.commit();
    big.detach();
    // Reconnecting with embeddedOnly set works on the file create made.
    big.connect(file("big.fdb"), params);
    EXPECT_TRUE(big.connected());
}

TEST_F(DbTest, TransactionScopeEndsOnlyWhatItStarted) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER);");
    Transaction tr(db);
    {
        // The scope owns tr only because it started it. Leaving the block without a commit rolls
        // tr back.
        TransactionScope scope(tr);
        EXPECT_TRUE(scope.owns());
        Statement(db, tr, "INSERT INTO T VALUES (1)").execute();
    }  // left without commit: rolled back
    EXPECT_FALSE(tr.active());

    tr.start();
    Statement(db, tr, "INSERT INTO T VALUES (2)").execute();
    {
        TransactionScope inner(tr);
        EXPECT_FALSE(inner.owns());
        inner.commit();  // not its own: stays open
        EXPECT_TRUE(tr.active());
    }
    EXPECT_TRUE(tr.active());
    tr.commit();

    {
        TransactionScope scope(tr);
        Statement(db, tr, "INSERT INTO T VALUES (3)").execute();
        scope.commit();
    }
    {
        // Destroying an active Transaction rolls it back, so value 4 does not survive.
        Transaction local(db);
        local.start();
        Statement(db, local, "INSERT INTO T VALUES (4)").execute();
    }  // destroyed while active: rolled back
    TransactionScope check(tr);
    Statement st(db, tr, "SELECT LIST(A, ',') AS L FROM T");
    st.open();
    ASSERT_TRUE(st.fetch());
    // Only the insert made before the non-owning scope (2) and the committed one (3) remain.
    EXPECT_EQ(st["L"].asString(), "2,3");
}

TEST_F(DbTest, SnapshotKeepsItsViewWhileReadCommittedSeesNewCommits) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    Transaction snapshot(db, TransactionKind::Snapshot);
    Transaction readCommitted(db, TransactionKind::ReadCommitted);
    snapshot.start();
    readCommitted.start();
    EXPECT_EQ(CountRows(db, snapshot, "T"), 1);
    EXPECT_EQ(CountRows(db, readCommitted, "T"), 1);

    // The writer uses a second attachment to the same file, so its commit happens outside both
    // readers.
    Database writerDb = Database::attach(file("test.fdb"), EmbeddedParams());
    Transaction writer(writerDb);
    writer.start();
    Statement(writerDb, writer, "INSERT INTO T VALUES (2)").execute();
    writer.commit();

    EXPECT_EQ(CountRows(db, snapshot, "T"), 1);
    EXPECT_EQ(CountRows(db, readCommitted, "T"), 2);
    snapshot.commit();
    snapshot.start();
    // A fresh start takes a new snapshot, which now includes the writer's row.
    EXPECT_EQ(CountRows(db, snapshot, "T"), 2);
}

TEST_F(DbTest, ReadOnlySnapshotKeepsItsViewAndRefusesWrites) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    // The counter shows that the inner scope starts no transaction of its own.
    const std::uint64_t startedBefore = db.transactionsStarted();
    Transaction snapshot(db, TransactionKind::ReadOnlySnapshot);
    snapshot.start();
    EXPECT_EQ(CountRows(db, snapshot, "T"), 1);

    Database writerDb = Database::attach(file("test.fdb"), EmbeddedParams());
    Transaction writer(writerDb);
    writer.start();
    Statement(writerDb, writer, "INSERT INTO T VALUES (2)").execute();
    writer.commit();

    EXPECT_EQ(CountRows(db, snapshot, "T"), 1);
    // A write inside a read-only snapshot is refused.
    EXPECT_THROW(Statement(db, snapshot, "INSERT INTO T VALUES (3)").execute(), EDatabaseError);
    // A scope inside it neither starts nor ends anything.
    {
        TransactionScope inner(snapshot);
        EXPECT_FALSE(inner.owns());
        inner.commit();
    }
    EXPECT_TRUE(snapshot.active());
    EXPECT_EQ(db.transactionsStarted() - startedBefore, 1u);
    snapshot.commit();
    snapshot.start();
    EXPECT_EQ(CountRows(db, snapshot, "T"), 2);
    EXPECT_EQ(db.transactionsStarted() - startedBefore, 2u);
}

// The conflict must come back immediately rather than block. It is reported as kGdsDeadlock and
// classified as a lock conflict.
TEST_F(DbTest, NowaitTransactionsFailAtOnceOnALockConflict) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    Transaction first(db);
    Transaction second(db, TransactionKind::Snapshot);
    first.start();
    second.start();
    Statement(db, first, "UPDATE T SET A = 2").execute();
    try {
        Statement(db, second, "UPDATE T SET A = 3").execute();
        FAIL() << "the second update did not conflict";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.gdsCode(), kGdsDeadlock) << e.what();  // update conflict
        EXPECT_TRUE(e.IsLockConflict()) << e.what();
        EXPECT_FALSE(e.IsConnectionLost());
    }
}

TEST_F(DbTest, StableTransactionProtectsTheTablesItReads) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    Transaction stable(db, TransactionKind::Stable);
    stable.start();
    EXPECT_EQ(CountRows(db, stable, "T"), 1);
    Transaction writer(db);
    writer.start();
    // The stable transaction reserves the table it read, so the writer fails at once until stable
    // commits.
    EXPECT_THROW(Statement(db, writer, "INSERT INTO T VALUES (2)").execute(), EDatabaseError);
    writer.rollback();
    stable.commit();
    writer.start();
    Statement(db, writer, "INSERT INTO T VALUES (2)").execute();
    writer.commit();
}

TEST_F(DbTest, CommitClosesOpenCursorsAndRetainingKeepsTheTransaction) {
    ExecuteScript(db, "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1); INSERT INTO T VALUES (2);");
    Transaction tr(db);
    tr.start();
    Statement sel(db, tr, "SELECT A FROM T ORDER BY A");
    sel.open();
    ASSERT_TRUE(sel.fetch());
    // commitRetaining keeps the transaction active. The later commit closes the cursor, and fetch
    // then returns false instead of throwing.
    tr.commitRetaining();
    EXPECT_TRUE(tr.active());
    tr.commit();
    EXPECT_FALSE(sel.isOpen());
    EXPECT_FALSE(sel.fetch());
    tr.start();
    // The same prepared statement opens again in the next transaction and starts from the first
    // row.
    sel.open();  // the same prepared statement in the next transaction
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel["A"].asInt(), 1);
}

}  // namespace
}  // namespace karuneo::db::test
