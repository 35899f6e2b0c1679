/*
 * Checks the SYSTEM and BASIC nodes that the export job writes before the kind's body. Each
 * EnvelopeTest job gets a client name with markup characters, the whole of 2015 as its period and
 * income type 3. Envelope() runs SetSystemNode and then SetBasicNode on a fresh document and
 * parses the bytes back. The cases change the business prefix, the function value and the tax
 * flags to choose which BASIC children appear and how they are coded.
 */
#include <gtest/gtest.h>

#include "core/date.h"
#include "export/com_data_export.h"
#include "support/export_job_fixture.h"
#include "support/xml_reader.h"

namespace karuneo::exporting {
namespace {

using testing::ExportWorld;
using Names = std::vector<std::string>;

class EnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        job_ = world_.makeJob(0, "");
        // The ampersand and quotes show that the name is escaped on write and reads back
        // unchanged.
        job_->KomonsakiName = "山田 & 'Sons'";
        job_->PeriodStart = EncodeDateOrZero(2015, 1, 1);
        job_->PeriodEnd = EncodeDateOrZero(2015, 12, 31);
        job_->SyotokuSyurui = 3;
    }

    // The document the job writes before the kind's body.
    test::XmlElement Envelope() {
        TXmlSaveDoc doc;
        job_->SetSystemNode(doc);
        job_->SetBasicNode(doc);
        return test::ParseXml(doc.ToBytes()).root;
    }

    ExportWorld world_;
    std::unique_ptr<testing::TTestKindExport> job_;
};

// CONNECTEDPROGRAMVER is the job's RequiredVersion, and PROGRAMNAME and PROGRAMVER are the product
// identity found at construction; VERSION is a fixed "1".
TEST_F(EnvelopeTest, SystemNodeIdentifiesTheLink) {
    job_->FunctionId = 3;
    auto root = Envelope();
    EXPECT_EQ(root.name, "REPORT");
    EXPECT_TRUE(root.attributes.empty());
    EXPECT_EQ(root.childNames(), (Names{"SYSTEM", "BASIC"}));
    const auto& system = root.at("SYSTEM");
    EXPECT_EQ(system.childNames(), (Names{"GYOUMUPREFIX", "VERSION", "FUNCTIONID", "CONNECTEDPROGRAMVER",
                                          "PROGRAMNAME", "PROGRAMVER"}));
    EXPECT_EQ(system.textAt("GYOUMUPREFIX"), "ST14");
    EXPECT_EQ(system.textAt("VERSION"), "1");
    EXPECT_EQ(system.textAt("FUNCTIONID"), "3");
    EXPECT_EQ(system.textAt("CONNECTEDPROGRAMVER"), "8.0.0");
    EXPECT_EQ(system.textAt("PROGRAMNAME"), "QUILLEX 8 Pro");
    EXPECT_EQ(system.textAt("PROGRAMVER"), "8.2.1");
}

// With the default FunctionId 1, the income-tax BASIC adds AOSIROKUBUN and SYOTOKUSYURUI. Dates
// are written as eight digits, for example 2015-12-31 as 20151231.
TEST_F(EnvelopeTest, IncomeTaxBasicWithoutCaller) {
    auto basic = Envelope().at("BASIC");
    EXPECT_EQ(basic.childNames(),
              (Names{"KOMONSAKINAME", "AOSIROKUBUN", "JIGYOUNENDOFROM", "JIGYOUNENDOTO", "SYOTOKUSYURUI"}));
    EXPECT_EQ(basic.textAt("KOMONSAKINAME"), "山田 & 'Sons'");
    EXPECT_EQ(basic.textAt("AOSIROKUBUN"), "1");
    EXPECT_EQ(basic.textAt("JIGYOUNENDOFROM"), "20150101");
    EXPECT_EQ(basic.textAt("JIGYOUNENDOTO"), "20151231");
    EXPECT_EQ(basic.textAt("SYOTOKUSYURUI"), "3");
}

// Function values 2 and 4 drop AOSIROKUBUN and SYOTOKUSYURUI and add HASUU_SYOUKYAKU. Traced from
// the table, rounding 0 is written as 1, 1 as 3, 2 as 2 and 5 as 1.
TEST_F(EnvelopeTest, IncomeTaxBasicForFunctionTwoAndFourCarriesTheDepreciationRounding) {
    struct Case {
        int functionId, rounding;
        const char* code;
    } cases[] = {{2, 0, "1"}, {2, 1, "3"}, {4, 2, "2"}, {4, 5, "1"}};
    for (const auto& c : cases) {
        job_->FunctionId = c.functionId;
        job_->HasuuSyoukyaku = c.rounding;
        auto basic = Envelope().at("BASIC");
        EXPECT_EQ(basic.childNames(),
                  (Names{"KOMONSAKINAME", "JIGYOUNENDOFROM", "JIGYOUNENDOTO", "HASUU_SYOUKYAKU"}));
        EXPECT_EQ(basic.textAt("HASUU_SYOUKYAKU"), c.code) << c.rounding;
    }
}

// An empty name still writes a self-closing element, so BASIC keeps the same child order.
TEST_F(EnvelopeTest, EmptyClientNameGivesAnEmptyElement) {
    job_->KomonsakiName.clear();
    TXmlSaveDoc doc;
    job_->SetSystemNode(doc);
    job_->SetBasicNode(doc);
    EXPECT_NE(doc.ToBytes().find("<BASIC><KOMONSAKINAME/><AOSIROKUBUN>"), std::string::npos);
}

// An unknown prefix, the lowercase form of a known one, or a FunctionId of 0 or 5 all make
// SetBasicNode throw code 256 with the same message and detail.
TEST_F(EnvelopeTest, PrefixOrFunctionOutsideTheTableFails) {
    for (auto [prefix, functionId] :
         {std::pair{"ST14", 5}, std::pair{"ST14", 0}, std::pair{"XX99", 1}, std::pair{"st14", 1}}) {
        job_->GyoumuPrefix = prefix;
        job_->FunctionId = functionId;
        TXmlSaveDoc doc;
        job_->SetSystemNode(doc);
        try {
            job_->SetBasicNode(doc);
            ADD_FAILURE() << prefix << " " << functionId << " raised nothing";
        } catch (const EDataExportError& e) {
            EXPECT_STREQ(e.what(), "業務Prefixが条件に加えられていません。");
            EXPECT_EQ(e.Detail(), "SetBasicNode(BASICﾉｰﾄﾞを作成)");
            EXPECT_EQ(e.Code(), 256);
        }
        // KOMONSAKINAME was already added when the error came.
        EXPECT_EQ(test::ParseXml(doc.ToBytes()).root.at("BASIC").childNames(), (Names{"KOMONSAKINAME"}));
    }
}

// Function value 5 from the caller gets through construction but fails in SetBasicNode inside
// RunExport. Because that happens before body runs, the result is failed with an error box and no
// file.
TEST_F(EnvelopeTest, CallerFunctionFiveFailsTheRunWithTheErrorBox) {
    test::ScriptedMessages messages(world_.context());
    const auto out = world_.root() / "out.xml";
    auto job = world_.makeJob(5, out.string());
    EXPECT_EQ(job->RunExport(), kExportFailed);
    EXPECT_EQ(job->bodyCalls, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, data::DialogType::Error);
    EXPECT_EQ(messages.shown[0].text,
              "業務Prefixが条件に加えられていません。\rSetBasicNode(BASICﾉｰﾄﾞを作成)\r");
}

// The last five values depend on the prefix, data type, kanni and tumiage. With SY26 and kanni 1
// the last one is written empty.
TEST_F(EnvelopeTest, ConsumptionTaxPrefixes) {
    struct Case {
        const char* prefix;
        int dataType, kanni, tumiage;
        Names values;  // HOUJINKOJINKUBUN .. SHIIREZEIGAKUKEISAN
    } cases[] = {
        {"SY13", 2, 0, 1, {"2", "1", "2", "2", "2"}},
        {"SY26", 1, 1, 1, {"1", "2", "1", "2", ""}},
        {"SY26", 3, 0, 0, {"1", "1", "1", "1", "1"}},
    };
    for (const auto& c : cases) {
        job_->GyoumuPrefix = c.prefix;
        job_->DataType = c.dataType;
        job_->TaxKanni = c.kanni;
        job_->TumiageKubun = c.tumiage;
        auto basic = Envelope().at("BASIC");
        EXPECT_EQ(basic.childNames(), (Names{"KOMONSAKINAME", "JIGYOUNENDOFROM", "JIGYOUNENDOTO",
                                             "HOUJINKOJINKUBUN", "KAZEIKUBUN", "KEIKASHOCHIKAZEISHISAN",
                                             "URIAGEZEIGAKUKEISAN", "SHIIREZEIGAKUKEISAN"}));
        Names got;
        // Starting at index 3 skips the name and the two dates, which are the same in every case.
        for (size_t i = 3; i < basic.children.size(); ++i) got.push_back(basic.children[i].text);
        EXPECT_EQ(got, c.values) << c.prefix << " kanni " << c.kanni << " tumiage " << c.tumiage;
    }
}

// HJ16 adds nothing after the dates, while RC25 adds a fixed PATTERN block. The raw bytes are
// searched because the nesting and order of that block are what matter.
TEST_F(EnvelopeTest, CorporatePrefixesAndThePatternBlock) {
    job_->GyoumuPrefix = "HJ16";
    EXPECT_EQ(Envelope().at("BASIC").childNames(),
              (Names{"KOMONSAKINAME", "JIGYOUNENDOFROM", "JIGYOUNENDOTO"}));

    job_->GyoumuPrefix = "RC25";
    TXmlSaveDoc doc;
    job_->SetSystemNode(doc);
    job_->SetBasicNode(doc);
    const std::string bytes = doc.ToBytes();
    EXPECT_NE(
        bytes.find("<JIGYOUNENDOTO>20151231</JIGYOUNENDOTO><PATTERN><BS><CA><Doubtful>A2</Doubtful></CA>"
                   "<PPE><DepImp>B6</DepImp></PPE><IOA><Doubtful>C2</Doubtful><DepImp>D6</DepImp></IOA></BS>"
                   "<PL><Sales>E3</Sales><Cos>F1</Cos><Sga>G1</Sga></PL></PATTERN></BASIC>"),
        std::string::npos)
        << bytes;
}

}  // namespace
}  // namespace karuneo::exporting
