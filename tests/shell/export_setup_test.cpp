#include "shell/export_setup.h"

#include <gtest/gtest.h>

#include "export/export_job_fixture.h"

namespace karuneo::shell {
namespace {

using exporting::testing::ExportWorld;

data::TACCINF Individual(int codeType, int taxMode) {
    data::TACCINF acc;
    acc.DATATYPE = 2;
    acc.CODETYPE = codeType;
    acc.TAXDEFUH = taxMode;
    acc.SHOUGOU = "山田農園";
    acc.NENDO = 3;
    return acc;
}

std::string TaxLine(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.starts_with(" 消費税計算区分")) return l;
    return {};
}

// The summary says what the file will hold: the general and real-estate statements take the tax
// choice, the agriculture statement is always read in the data's own tax mode.
TEST(BuildSummary, TaxLineShowsTheModeTheFileWillUse) {
    struct Case {
        int codeType, dataMode, chosen, expectedMode;
    } cases[] = {
        {1, 0, 1, 1},
        {2, 1, 0, 0},
        {4, 0, 1, 0},
        {4, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeType * 100 + c.dataMode * 10 + c.chosen);
        ExportWorld world;
        auto job = world.makeJob(0, "");
        ASSERT_EQ(FillJobFromData(*job, Individual(c.codeType, c.dataMode), "/data/0001"), "");
        TSummaryChoices choices;
        choices.taxExclusive = c.chosen;
        choices.outputFile = "a.xml";
        choices.documentDir = "/home/u/Documents";
        const auto lines = BuildSummary(*job, choices);
        EXPECT_EQ(job->ZeinukiKubun, c.expectedMode);
        EXPECT_EQ(TaxLine(lines), c.expectedMode == 1 ? " 消費税計算区分: 税抜き" : " 消費税計算区分: 税込み");
        EXPECT_EQ(job->OutputFile, "/home/u/Documents/a.xml");
        EXPECT_EQ(lines.back(), " /home/u/Documents/a.xml");
    }
}

}  // namespace
}  // namespace karuneo::shell
