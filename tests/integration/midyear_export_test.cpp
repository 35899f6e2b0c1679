// karuneo-export on generated books with edge cases that begin in the seventh month of the year,
// against the same books kept from January: the two files are the same in both tax modes, and the
// edge cases (a manufacturing spare line, accounts on the lines a profit total collects) reach the
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/cp932.h"
#include "integration/export_process.h"
#include "integration/golden_books.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;

class EdgeBooksExportTest : public test::ExportProcessTest {
protected:
    fs::path write(admin::BooksKind kind, const char* name, int startMonth, int journals = 400) {
        admin::GenerateOptions o;
        o.kind = kind;
        o.year = 2025;
        o.seed = 23;
        o.journalCount = journals;
        o.edgeCases = true;
        o.startMonth = startMonth;
        const fs::path folder = dir_.path() / name;
        admin::CreateUserDatabase(folder, admin::GenerateBooks(o));
        return folder;
    }
};

class MidYearExportTest : public EdgeBooksExportTest, public ::testing::WithParamInterface<admin::BooksKind> {
protected:
    fs::path write(const char* name, int startMonth) {
        return EdgeBooksExportTest::write(GetParam(), name, startMonth);
    }
};

TEST_P(MidYearExportTest, BooksBegunInJulyWriteTheFileOfTheWholeYear) {
    const fs::path july = write("july", 7);
    const fs::path january = write("january", 1);
    // The agriculture statement is always made in the data set's own tax mode: set it.
    for (int tax : {0, 1}) {
        SCOPED_TRACE(tax == 1 ? "tax-exclusive" : "tax-inclusive");
        const std::string mode = tax == 1 ? "--tax exclusive" : "--tax inclusive";
        for (const fs::path& f : {july, january})
            test::ExecuteOn(f / "qxacc.fdb", {"UPDATE ACCDEF1 SET TAXDEFUH = " + std::to_string(tax)});
        const std::string fromJuly = exportOf(july, "--breakdowns " + mode);
        const std::string fromJanuary = exportOf(january, "--breakdowns " + mode);
        ASSERT_FALSE(fromJanuary.empty());
        EXPECT_TRUE(test::SameFile(fromJuly, Cp932ToUtf8(fromJanuary)));
    }
}

// The general books with edge cases name their spare lines after the accounts they added, and the
// statement still balances: the income before the deduction that the profit and loss gives is what
// makes the assets equal the liabilities and capital.
TEST_F(EdgeBooksExportTest, EdgeCasesReachTheGeneralStatementAndItBalances) {
    const test::XmlDocument doc =
        test::ParseXml(exportOf(write(admin::BooksKind::General, "july", 7, 1000), ""));
    const test::XmlElement& body = doc.root.at("DATA/EIGYOUSYOTOKU");
    const struct {
        const char* section;
        const char* name;
        const char* amount;
        const char* account;
    } spares[] = {
        {"SONEKIKEISANSYO", "KEIHI_YOBI5_KAMOKU", "KEIHI_YOBI5", "棚卸減耗損"},          // 5850
        {"SONEKIKEISANSYO", "KEIHI_YOBI6_KAMOKU", "KEIHI_YOBI6", "販売促進費"},          // 6190
        {"SONEKIKEISANSYO", "KURIIRE_YOBI1_KAMOKU", "KURIIRE_YOBI1", "雑損失"},          // 7290
        {"SONEKIKEISANSYO", "KURIIRE_YOBI2_KAMOKU", "KURIIRE_YOBI2", "固定資産除却損"},  // 8285
        {"SEIZOUGENKA", "SEIZOUKEIHI_YOBI1_KAMOKU", "SEIZOUKEIHI_YOBI1", "製造消耗品費"},
    };
    for (const auto& s : spares) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(body.at(s.section).textAt(s.name), s.account);
        EXPECT_FALSE(body.at(s.section).textAt(s.amount).empty()) << "the account was posted";
    }
    std::int64_t assets = 0, claims = 0;
    for (const test::XmlElement& e : body.at("TAISYAKUTAISYOUHYO").children) {
        if (e.name.ends_with("_KIMATU") && !e.text.empty()) {
            const bool liability = e.name.starts_with("SIHARAITEGATA") || e.name.starts_with("KAIKAKEKIN") ||
                                   e.name.starts_with("SYUKUNYUUKIN") || e.name.starts_with("MIBARAIKIN") ||
                                   e.name.starts_with("MAIUKEKIN") || e.name.starts_with("AZUKARIKIN") ||
                                   e.name.starts_with("FUSAISIHON_") ||
                                   e.name.starts_with("KASIDAOREHIKIATEKIN") ||
                                   e.name.starts_with("JIGYOUNUSIKARI") || e.name.starts_with("MOTOIREKIN") ||
                                   e.name.starts_with("KOUJYOMAESYOTOKUKINNGAKU");
            (liability ? claims : assets) += std::stoll(e.text);
        }
    }
    EXPECT_NE(assets, 0);
    EXPECT_EQ(assets, claims);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MidYearExportTest,
                         ::testing::Values(admin::BooksKind::General, admin::BooksKind::RealEstate,
                                           admin::BooksKind::Agriculture),
                         [](const auto& info) {
                             std::string n(admin::BooksKindName(info.param));
                             std::erase(n, '-');
                             return n;
                         });

}  // namespace
}  // namespace karuneo
