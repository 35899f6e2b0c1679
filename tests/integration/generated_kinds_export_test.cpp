// karuneo-export on generated real-estate and agriculture data sets: the file parses, the
// statement body is the one of the data set's kind, and every section keeps its element counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "integration/export_process.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using test::XmlElement;

class GeneratedKindsExportTest : public test::ExportProcessTest {
protected:
    // A generated data set of `kind` and the parsed file of its export.
    test::XmlDocument exportGenerated(admin::BooksKind kind, const char* name, bool breakdowns) {
        const fs::path folder = dir_.path() / name;
        admin::CreateUserDatabase(folder, admin::GenerateBooks(kind, 2025, 11, 300));
        return test::ParseXml(exportOf(folder, breakdowns ? "--breakdowns" : ""));
    }
};

int CountNamed(const XmlElement& parent, const std::string& name) {
    int n = 0;
    for (const XmlElement& c : parent.children) n += c.name == name ? 1 : 0;
    return n;
}

// Rows whose every child is empty text.
int EmptyRows(const XmlElement& parent, const std::string& name) {
    int n = 0;
    for (const XmlElement& c : parent.children) {
        if (c.name != name) continue;
        bool empty = true;
        for (const XmlElement& g : c.children) empty = empty && g.text.empty();
        n += empty ? 1 : 0;
    }
    return n;
}

TEST_F(GeneratedKindsExportTest, RealEstateDataSetWritesTheRealEstateStatement) {
    const test::XmlDocument doc = exportGenerated(admin::BooksKind::RealEstate, "realestate", true);
    EXPECT_EQ(doc.root.textAt("BASIC/SYOTOKUSYURUI"), "3");
    const XmlElement& data = doc.root.at("DATA");
    ASSERT_EQ(data.childNames(), std::vector<std::string>{"FUDOUSANSYOTOKU"});
    const XmlElement& body = data.at("FUDOUSANSYOTOKU");
    EXPECT_EQ(body.childNames(),
              (std::vector<std::string>{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "FUDOUSANSYUUNYUU",
                                        "KYUURYOUTINGIN", "SENJUUSYA", "TIDAIYATIN", "KARIIREKINRISI",
                                        "ZEIRISIHOUSYUU", "TOKUSYUJIJOU"}));
    // 17 amounts, 6 spare-line names, the deduction choice (the generated choice is 0 or 1, so it
    // is written) and the land-interest amount.
    EXPECT_EQ(body.at("SONEKIKEISANSYO").children.size(), 25u);
    // 93 amounts, 5 asset and 18 liability spare-line names.
    EXPECT_EQ(body.at("TAISYAKUTAISYOUHYO").children.size(), 116u);
    const XmlElement& rents = body.at("FUDOUSANSYUUNYUU");
    EXPECT_EQ(CountNamed(rents, "FUDOUSAN_UTIWAKE"), 1000);
    for (const XmlElement& row : rents.children)
        ASSERT_EQ(row.children.size(), 16u) << *row.attribute("COUNT");
    // Every generated property fills a row; the rest of the thousand are empty.
    const int filled = 1000 - EmptyRows(rents, "FUDOUSAN_UTIWAKE");
    EXPECT_GT(filled, 0);
    EXPECT_FALSE(rents.children.front().children.front().text.empty()) << "row 1 is the first property";
    EXPECT_EQ(body.at("TOKUSYUJIJOU").children.size(), 25u);
    EXPECT_EQ(body.child("OTHER"), nullptr);
    // Rent income is posted every month, so the first line is not empty.
    EXPECT_FALSE(body.textAt("SONEKIKEISANSYO/TINTAIRYO").empty());
}

TEST_F(GeneratedKindsExportTest, AgricultureDataSetWritesTheAgricultureStatement) {
    const test::XmlDocument doc = exportGenerated(admin::BooksKind::Agriculture, "farm", true);
    EXPECT_EQ(doc.root.textAt("BASIC/SYOTOKUSYURUI"), "4");
    const XmlElement& body = doc.root.at("DATA/NOUGYOUSYOTOKU");
    EXPECT_EQ(body.childNames(),
              (std::vector<std::string>{
                  "SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "SYUUNYUUKINGAKU", "NOUSANBUTUIGAITANAOROSI",
                  "YATOININHI", "SENJUUSYA", "KAJUGYUUBAHIYOU", "TINSYAKURYOU", "RISIWARIBIKIRYOU",
                  "ZEIRISIHOUSYUU", "KASIDAOREKURIIRE", "AOIROKOUJO", "TOKUSYUJIJOU", "OTHER"}));
    // 38 amounts, 8 spare-line names and the beef-cattle amount.
    EXPECT_EQ(body.at("SONEKIKEISANSYO").children.size(), 47u);
    // 93 amounts, 5 asset and 15 liability spare-line names.
    EXPECT_EQ(body.at("TAISYAKUTAISYOUHYO").children.size(), 113u);
    const XmlElement& income = body.at("SYUUNYUUKINGAKU");
    EXPECT_EQ(CountNamed(income, "TAHATA_UTIWAKE"), 6);
    EXPECT_EQ(CountNamed(income, "KAJU_UTIWAKE"), 3);
    EXPECT_EQ(CountNamed(income, "TOKUSYUSISETU_UTIWAKE"), 3);
    EXPECT_EQ(CountNamed(income, "TIKUSANBUTU_UTIWAKE"), 3);
    EXPECT_EQ(CountNamed(income, "ZATU_UTIWAKE"), 3);
    const XmlElement& stock = body.at("NOUSANBUTUIGAITANAOROSI");
    EXPECT_EQ(CountNamed(stock, "MISYUUKAKU_UTIWAKE"), 5);
    EXPECT_EQ(CountNamed(stock, "HANBAIDOUBUTU_UTIWAKE"), 5);
    EXPECT_EQ(CountNamed(stock, "SYUBYOU_UTIWAKE"), 8);
    EXPECT_EQ(CountNamed(stock, "SONOTA_UTIWAKE"), 3);
    EXPECT_EQ(CountNamed(body.at("YATOININHI"), "YATOININHI_UTIWAKE"), 3);
    EXPECT_EQ(CountNamed(body.at("SENJUUSYA"), "SENJUUSYA_UTIWAKE"), 4);
    EXPECT_EQ(CountNamed(body.at("KAJUGYUUBAHIYOU"), "KAJUGYUUBA_UTIWAKE"), 2);
    EXPECT_EQ(body.at("TOKUSYUJIJOU").children.size(), 10u);
    // The generated farm sells its crops: the sales line and the first paddy row are filled.
    EXPECT_FALSE(body.textAt("SONEKIKEISANSYO/HANBAIKINGAKU").empty());
    EXPECT_FALSE(income.at("TAHATA_UTIWAKE").textAt("HANBAIKINGAKU").empty());
}

TEST_F(GeneratedKindsExportTest, WithoutBreakdownsOnlyTheStatementsAndTheFarmName) {
    const test::XmlDocument estate = exportGenerated(admin::BooksKind::RealEstate, "realestate", false);
    EXPECT_EQ(estate.root.at("DATA/FUDOUSANSYOTOKU").childNames(),
              (std::vector<std::string>{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO"}));
    const test::XmlDocument farm = exportGenerated(admin::BooksKind::Agriculture, "farm", false);
    EXPECT_EQ(farm.root.at("DATA/NOUGYOUSYOTOKU").childNames(),
              (std::vector<std::string>{"SONEKIKEISANSYO", "TAISYAKUTAISYOUHYO", "OTHER"}));
    EXPECT_FALSE(farm.root.textAt("DATA/NOUGYOUSYOTOKU/OTHER/NOUENMEI").empty());
}

}  // namespace
}  // namespace karuneo
