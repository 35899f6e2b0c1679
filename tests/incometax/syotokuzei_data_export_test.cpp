// The income-tax job over a generated data set: the reader is chosen by the statement class and
// loaded in the job's tax mode, and a whole run writes the file.
#include "incometax/syotokuzei_data_export.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/data_module_fixture.h"
#include "support/export_job_fixture.h"
#include "admin/books.h"
#include "admin/books_kind.h"
#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/acc_info.h"
#include "incometax/syotokuzei_data_make.h"
#include "incometax/syotokuzei_text.h"
#include "statements/ippan_io.h"
#include "support/xml_reader.h"

namespace karuneo::incometax {
namespace {

using exporting::TXmlSaveDoc;
using test::ParseXml;

class SyotokuzeiExport : public data::test::DataModuleTest {
protected:
    void open() {
        openGenerated(admin::GenerateBooks(admin::BooksKind::General, 2023, 7, 600));
    }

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

    exporting::testing::ExportWorld world;
};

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
