// The database layer over TCP against the private server: names of the form
// "localhost/<port>:<file>", the server's login check, its character set conversion and its
// services manager.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/amount.h"
#include "core/cp932.h"
#include "db/database.h"
#include "db/database_error.h"
#include "db/script.h"
#include "db/services.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "support/firebird_environment.h"
#include "support/firebird_server.h"

namespace karuneo::test {
namespace {

namespace fs = std::filesystem;
using db::Database;
using db::EDatabaseError;
using db::Statement;
using db::Transaction;

// Kanji, kana, a full-width space and the full-width tilde, which the connection's character set
// must carry both ways unchanged.
const std::string kJapanese = "山田　商店～カナ";

class DatabaseOverTcp : public FirebirdServerTest {
protected:
    // A database made by the server in the test's folder, with one table.
    Database createItems(const std::string& fileName) {
        Database d = Database::create(server().databaseName(folder() / fileName), server().login());
        db::ExecuteScript(d,
                          "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                          "AMT NUMERIC(16,4));");
        return d;
    }

    static void insert(Database& d, Transaction& tr, int id, const std::string& name, Amount amt) {
        Statement st(d, tr, "INSERT INTO ITEM (ID, NAME, AMT) VALUES (:ID, :NAME, :AMT)");
        st.setInt("ID", id);
        st.setString("NAME", name);
        st.setAmount("AMT", amt);
        st.execute();
    }

    // "id:name:amount" per row in id order.
    static std::vector<std::string> rows(Database& d) {
        Transaction tr(d);
        tr.start();
        Statement st(d, tr, "SELECT ID, NAME, AMT FROM ITEM ORDER BY ID");
        st.open();
        std::vector<std::string> out;
        while (st.fetch())
            out.push_back(st["ID"].asString() + ":" + st["NAME"].asString() + ":" + st["AMT"].asString());
        return out;
    }
};

TEST_F(DatabaseOverTcp, CreatesThroughTheServerAndKeepsOnlyCommittedWork) {
    const fs::path file = folder() / "items.fdb";
    {
        Database d = createItems("items.fdb");
        Transaction tr(d);
        tr.start();
        insert(d, tr, 1, kJapanese, Amount::fromRaw(-12345678));
        tr.commit();
        tr.start();
        insert(d, tr, 2, "rolled back", Amount::fromRaw(1));
        tr.rollback();
        {
            // Left active at scope exit: rolled back too.
            Transaction open(d);
            open.start();
            insert(d, open, 3, "abandoned", Amount::fromRaw(2));
        }
        d.detach();
    }
    // The file is the server's: it made it as its own user in the folder shared with it.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_NE(info.st_uid, 0u) << "created by the server process, not by this one";

    Database again = Database::attach(server().databaseName(file), server().login());
    EXPECT_EQ(rows(again), std::vector<std::string>{"1:" + kJapanese + ":-1234.5678"});
}

TEST_F(DatabaseOverTcp, JapaneseTextIsStoredAsCharactersNotBytes) {
    Database d = createItems("text.fdb");
    Transaction tr(d);
    tr.start();
    insert(d, tr, 1, kJapanese, Amount());
    // The server counts characters and compares text in its own character set.
    Statement st(d, tr,
                 "SELECT CHAR_LENGTH(NAME) AS CHARS, OCTET_LENGTH(NAME) AS BYTES, "
                 "CASE WHEN NAME = :TEXT THEN 1 ELSE 0 END AS SAME FROM ITEM WHERE ID = 1");
    st.setString("TEXT", kJapanese);
    st.open();
    ASSERT_TRUE(st.fetch());
    const std::string cp932 = Utf8ToCp932(kJapanese);
    EXPECT_EQ(st["CHARS"].asInt(), 8);
    EXPECT_EQ(st["BYTES"].asInt(), static_cast<int>(cp932.size()));
    EXPECT_EQ(st["SAME"].asInt(), 1);
    st.close();
    tr.commit();
    EXPECT_EQ(rows(d), std::vector<std::string>{"1:" + kJapanese + ":0"});
}

TEST_F(DatabaseOverTcp, ServerRefusalsKeepTheirCodes) {
    { createItems("present.fdb").detach(); }
    db::ConnectParams wrongPassword = server().login();
    wrongPassword.password += "x";
    db::ConnectParams unknownUser = server().login();
    unknownUser.user = "NOBODY_HERE";
    struct Case {
        const char* what;
        std::string file;
        db::ConnectParams params;
        long code;
    } cases[] = {
        {"wrong password", "present.fdb", wrongPassword, db::kGdsLoginFailed},
        {"unknown user", "present.fdb", unknownUser, db::kGdsLoginFailed},
        {"missing file", "absent.fdb", server().login(), db::kGdsIoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Database::attach(server().databaseName(folder() / c.file), c.params);
            ADD_FAILURE() << "attached";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.gdsCode(), c.code) << e.what();
        }
    }
}

TEST_F(DatabaseOverTcp, EmbeddedOnlyAccessToAFileTheServerHoldsIsRefused) {
    Database held = createItems("held.fdb");
    db::ConnectParams local = server().login();
    local.embeddedOnly = true;
    try {
        Database::attach((folder() / "held.fdb").string(), local);
        ADD_FAILURE() << "the embedded engine opened a file the server holds";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "08001") << e.gdsCode() << " " << e.what();
    }
    // The server's own connection is unharmed.
    EXPECT_TRUE(rows(held).empty());
}

TEST_F(DatabaseOverTcp, ServicesManagerBacksUpRestoresAndListsAttachments) {
    const fs::path source = folder() / "source.fdb";
    const fs::path backup = folder() / "source.fbk";
    const fs::path restored = folder() / "restored.fdb";
    {
        Database d = createItems("source.fdb");
        Transaction tr(d);
        tr.start();
        for (int i = 1; i <= 200; ++i)
            insert(d, tr, i, kJapanese + std::to_string(i), Amount::fromRaw(i * 10007LL));
        tr.commit();
        d.detach();
    }
    {
        db::Services svc(server().host(), server().login().user, server().login().password);
        const auto backupLines = svc.backup(source.string(), backup.string());
        EXPECT_TRUE(fs::exists(backup));
        EXPECT_TRUE(std::any_of(backupLines.begin(), backupLines.end(),
                                [](const std::string& l) { return l.find("ITEM") != std::string::npos; }));
        svc.restore(backup.string(), restored.string());
    }
    Database a = Database::attach(server().databaseName(source), server().login());
    Database b = Database::attach(server().databaseName(restored), server().login());
    const auto original = rows(a);
    EXPECT_EQ(original.size(), 200u);
    EXPECT_EQ(rows(b), original);

    // Both attachments are listed by the server; only SYSDBA may ask.
    db::Services admin(server().host(), server().sysdba().user, server().sysdba().password);
    const auto attached = admin.attachedDatabases();
    for (const fs::path& f : {source, restored}) {
        EXPECT_TRUE(std::any_of(attached.begin(), attached.end(), [&](const std::string& l) {
            return l.find(f.filename().string()) != std::string::npos;
        })) << f;
    }
    b.detach();
    const auto afterDetach = admin.attachedDatabases();
    EXPECT_FALSE(std::any_of(afterDetach.begin(), afterDetach.end(), [&](const std::string& l) {
        return l.find("restored.fdb") != std::string::npos;
    }));
}

}  // namespace
}  // namespace karuneo::test
