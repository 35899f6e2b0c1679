// Two data sets exported at the same time in one process, each through its own application
// session on its own thread, give the very files that two runs of karuneo-export give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/batch_export.h"
#include "support/link_world.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;

int RunExportProcess(const fs::path& data, const fs::path& out) {
    const std::string cmd = "'" KARUNEO_BINARY_DIR "/karuneo-export' --data '" + data.string() + "' --out '" +
                            out.string() + "' --breakdowns 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoSessions, ExportAtOnceInOneProcessAsTwoProcessesWould) {
    test::LinkWorld world;
    const fs::path general = test::SharedDataSet(admin::BooksKind::General);
    const fs::path realEstate = test::SharedDataSet(admin::BooksKind::RealEstate);

    // Each thread has its own session: context, data module and job.
    struct Run {
        fs::path data, out;
        shell::TBatchOutcome outcome;
    } runs[] = {{general, world.root() / "threads-general.xml", {}},
                {realEstate, world.root() / "threads-real-estate.xml", {}}};
    auto work = [&](Run& run) {
        auto session = world.start();
        shell::TBatchRequest request;
        request.dataPath = run.data.string();
        request.outputFile = run.out.string();
        request.breakdowns = true;
        request.documentDir = world.documents().string();
        run.outcome = shell::ExportDataSet(*session, request);
    };
    // Several rounds, so that the two runs overlap in every stage at least once.
    for (int round = 0; round < 3; ++round) {
        std::thread first(work, std::ref(runs[0]));
        std::thread second(work, std::ref(runs[1]));
        first.join();
        second.join();
        for (const Run& run : runs) {
            ASSERT_EQ(run.outcome.result, shell::TBatchResult::Created) << run.outcome.message;
            EXPECT_NO_THROW(test::ReadXmlFile(run.out));
        }
    }

    for (const Run& run : runs) {
        SCOPED_TRACE(run.data.string());
        const fs::path alone = world.root() / ("process-" + run.out.filename().string());
        ASSERT_EQ(RunExportProcess(run.data, alone), 0);
        EXPECT_TRUE(test::ReadBytes(alone) == test::ReadBytes(run.out));
    }
    EXPECT_FALSE(test::ReadBytes(runs[0].out) == test::ReadBytes(runs[1].out));
}

}  // namespace
}  // namespace karuneo
