// The income-tax job over a generated data set: the reader is chosen by the statement class and
// loaded in the job's tax mode, and a whole run writes the file.
#include "incometax/syotokuzei_data_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/acc_info.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "incometax/syotokuzei_data_make.h"
#include "incometax/syotokuzei_text.h"
#include "statements/ippan_io.h"
#include "support/data_module_fixture.h"
#include "support/export_job_fixture.h"
#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using test::ParseXml;

class SyotokuzeiExport : public data::test::DataModuleTest {
protected:
    void open() { openGenerated(admin::GenerateBooks(admin::BooksKind::General, 2023, 7, 600)); }

    std::unique_ptr<TSyotokuzeiDataExport> makeJob(std::string output = {}) {
        auto job = std::make_unique<TSyotokuzeiDataExport>(world.programPath(), 1, std::move(output), context,
                                                           world.registry());
        job->SetDataModule(&dm);
        return job;
    }

    // Sales of the year as the general reader gives them in a tax mode.
    std::string readerSales(int zeiKubun) {
        statements::TIppanKessansyoIO io(dm);
        io.ZeiKubun = zeiKubun;
        EXPECT_EQ(io.ReadKessansyo(0), 1);
        return AmountText(io.Rec.Soneki[1].Kingaku);
    }

    std::string jobSales(int zeinuki) {
        auto job = makeJob();
        job->CodeType = 1;
        job->SyotokuSyurui = kEigyouSyotoku;
        job->ZeinukiKubun = zeinuki;
        TXmlSaveDoc doc;
        doc.AddRoot("REPORT");
        job->MakeDataNode(doc);
        return ParseXml(doc.ToBytes()).root.textAt("DATA/EIGYOUSYOTOKU/SONEKIKEISANSYO/URIAGEKINGAKU");
    }

    // The user database of open().
    std::string userDatabase() const { return (dir.path() / "gen" / "qxacc.fdb").string(); }

    exporting::testing::ExportWorld world;
};

// Calls a function when the run reaches a stage.
class StageHook final : public exporting::TExportProgress {
public:
    StageHook(std::string_view stage, std::function<void()> action)
        : stage_(stage), action_(std::move(action)) {}
    void Step(std::string_view stage) override {
        if (stage == stage_) {
            ++reached;
            action_();
        }
    }
    void StopAnimation() override {}
    int reached = 0;

private:
    std::string stage_;
    std::function<void()> action_;
};

TEST_F(SyotokuzeiExport, TheStatementIsReadInOneReadOnlySnapshot) {
    open();
    const std::string attachment = [&] {
        db::TransactionScope scope(dm.IBTransactionDAT);
        db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                         "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
        st.open();
        EXPECT_TRUE(st.fetch());
        std::string id = st.field(0u).asString();
        st.close();
        scope.commit();
        return id;
    }();
    auto run = [&](const std::string& name, exporting::TExportProgress* progress) {
        const std::string output = (dir.path() / name).string();
        auto job = makeJob(output);
        job->CodeType = 1;
        job->SyotokuSyurui = kEigyouSyotoku;
        job->UtiwakeUmu = true;
        EXPECT_EQ(job->RunExport(progress, nullptr), exporting::kExportCreated) << job->LastErrorMessage();
        std::ifstream in(output, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = run("before.xml", nullptr);

    // Another program changes the books while the run reads them: the month totals (the
    // balances) and an interest payee (a schedule), committed once the reading has begun.
    db::Database other = db::Database::attach(userDatabase(), dm.ConnectionParams());
    struct Seen {
        int transactions = -1;
        int isolation = -1;
        int readOnly = -1;
    } seen;
    StageHook hook("決算書の読込", [&] {
        db::Transaction tr(other);
        tr.start();
        db::Statement mon(
            other, tr,
            "SELECT COUNT(*), MIN(MON$ISOLATION_MODE), MIN(MON$READ_ONLY) FROM MON$TRANSACTIONS "
            "WHERE MON$ATTACHMENT_ID = :ID");
        mon.setString("ID", attachment);
        mon.open();
        ASSERT_TRUE(mon.fetch());
        seen.transactions = static_cast<int>(mon.field(0u).asInt64());
        seen.isolation = mon.field(1u).asInt();
        seen.readOnly = mon.field(2u).asInt();
        mon.close();
        db::Statement(other, tr, "UPDATE KAMOKU_MS SET KAR_NUK = KAR_NUK + 10000 WHERE MNUM = 1").execute();
        db::Statement(
            other, tr,
            "UPDATE OR INSERT INTO AO_RISI (REC, SIHARAISAKI1, KIMATU, RISI) VALUES (1, '途中銀行', 1, 2)")
            .execute();
        tr.commit();
    });
    const std::uint64_t started = dm.IBDatabaseDAT.transactionsStarted();
    const std::string during = run("during.xml", &hook);
    const std::uint64_t runStarted = dm.IBDatabaseDAT.transactionsStarted() - started;
    ASSERT_EQ(hook.reached, 1);

    // While the readers run, the connection has exactly one transaction: a read-only snapshot
    // (isolation mode 1 is concurrency).
    EXPECT_EQ(seen.transactions, 1);
    EXPECT_EQ(seen.isolation, 1);
    EXPECT_EQ(seen.readOnly, 1);
    EXPECT_EQ(runStarted, 1u);
    // The run saw the books as they were when its reading began...
    EXPECT_TRUE(during == before);
    // ...and the change is real: the next run shows it.
    EXPECT_FALSE(run("after.xml", nullptr) == before);
}

// What a general reader read: every profit-and-loss amount and the interest payees.
std::string ReadBack(const statements::TIppanKessansyoIO& io) {
    std::string text;
    for (int i = 1; i <= io.Rec.Soneki.kRows; ++i) text += AmountText(io.Rec.Soneki[i].Kingaku) + ",";
    for (int i = 1; i <= io.Rec.Risi.kRows; ++i)
        text += io.Rec.Risi[i].Siharaisaki1 + "/" + AmountText(io.Rec.Risi[i].Risi) + ",";
    return text;
}

TEST_F(SyotokuzeiExport, ReadersInTheReadingSnapshotAllSeeTheBooksAsTheyWereAtItsStart) {
    open();
    auto read = [&] {
        statements::TIppanKessansyoIO io(dm);
        io.SetTransaction(dm.IBTransactionDATSS);
        EXPECT_EQ(io.ReadKessansyo(0), 1);
        return ReadBack(io);
    };
    db::Database other = db::Database::attach(userDatabase(), dm.ConnectionParams());
    std::string first, second;
    {
        db::TransactionScope reading(dm.IBTransactionDATSS);
        first = read();
        // Between the first reader's queries and the second's, another program commits a change
        // of the month totals and of the interest payees.
        db::Transaction tr(other);
        tr.start();
        db::Statement(other, tr, "UPDATE KAMOKU_MS SET KAR_NUK = KAR_NUK + 10000 WHERE MNUM = 1").execute();
        db::Statement(
            other, tr,
            "UPDATE OR INSERT INTO AO_RISI (REC, SIHARAISAKI1, KIMATU, RISI) VALUES (1, '途中銀行', 1, 2)")
            .execute();
        tr.commit();
        second = read();
        reading.commit();
    }
    EXPECT_EQ(second, first);
    EXPECT_FALSE(dm.IBTransactionDATSS.active());
    // A read after the snapshot sees the change, both in the balances and in the schedule.
    const std::string after = read();
    EXPECT_NE(after, first);
    EXPECT_NE(after.find("途中銀行"), std::string::npos);
}

TEST_F(SyotokuzeiExport, GeneralStatementIsReadInTheChosenTaxMode) {
    open();
    const std::string inclusive = readerSales(0);
    const std::string exclusive = readerSales(1);
    ASSERT_FALSE(inclusive.empty());
    // The generated sales carry consumption tax, so the two modes differ and a mode lost on the
    // way to the reader shows.
    ASSERT_NE(inclusive, exclusive);
    EXPECT_EQ(jobSales(0), inclusive);
    EXPECT_EQ(jobSales(1), exclusive);
}

TEST_F(SyotokuzeiExport, ClinicUsesTheGeneralStatement) {
    open();
    auto clinic = makeJob();
    clinic->CodeType = 3;
    clinic->SyotokuSyurui = kSonotaSyotoku;
    clinic->UtiwakeUmu = true;
    TXmlSaveDoc doc;
    doc.AddRoot("REPORT");
    clinic->MakeDataNode(doc);
    const auto body = ParseXml(doc.ToBytes()).root.at("DATA/SONOTASYOTOKU");
    EXPECT_NE(body.child("KYUURYOUTINGIN"), nullptr);
}

TEST_F(SyotokuzeiExport, RunWritesTheWholeFile) {
    open();
    const std::string output = (dir.path() / "out.xml").string();
    auto job = makeJob(output);
    job->CodeType = 1;
    job->SyotokuSyurui = kEigyouSyotoku;
    job->KomonsakiName = "山田商店";
    ASSERT_EQ(job->RunExport(), exporting::kExportCreated) << job->LastErrorMessage();
    const auto file = test::ReadXmlFile(output);
    EXPECT_EQ(file.root.childNames(), (std::vector<std::string>{"SYSTEM", "BASIC", "DATA"}));
    EXPECT_EQ(file.root.at("DATA/EIGYOUSYOTOKU").children.back().name, "OTHER");
}

}  // namespace
}  // namespace karuneo::incometax
