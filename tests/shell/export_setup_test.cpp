#include "shell/export_setup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/export_job_fixture.h"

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
        EXPECT_EQ(TaxLine(lines),
                  c.expectedMode == 1 ? " 消費税計算区分: 税抜き" : " 消費税計算区分: 税込み");
        EXPECT_EQ(job->OutputFile, "/home/u/Documents/a.xml");
        EXPECT_EQ(lines.back(), " /home/u/Documents/a.xml");
    }
}

TEST(BuildSummary, FiscalYearZeroAndTheCallersFile) {
    ExportWorld world;
    auto job = world.makeJob(3, "/caller/out.xml");
    data::TACCINF acc = Individual(1, 0);
    acc.NENDO = 0;
    ASSERT_EQ(FillJobFromData(*job, acc, "/data/0001"), "");
    TSummaryChoices choices;
    choices.hasCaller = true;
    choices.period = TPeriodChoice{1, 14, 15};
    const auto lines = BuildSummary(*job, choices);
    EXPECT_EQ(lines[2], " 会計年度      : - 期");
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "【中間ﾌｧｲﾙ】"), lines.end());
    EXPECT_EQ(job->OutputFile, "/caller/out.xml") << "the caller's file stays";
    EXPECT_EQ(job->FirstPeriod, 1);
    EXPECT_EQ(job->LastPeriod, 14);
    EXPECT_EQ(job->FinalPeriod, 15);
}

}  // namespace
}  // namespace karuneo::shell
