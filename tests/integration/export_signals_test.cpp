// Runs of karuneo-export and karuneo-admin that are killed or asked to stop at random moments:
// what they leave is the old file or the complete new one, nothing else, and the data set works
// afterwards. bench/kill_export.sh runs the same with more runs and prints the counts.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <thread>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/ini_file.h"
#include "integration/child_process.h"
#include "integration/export_process.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using test::ChildEnd;
using test::ChildProcess;
using test::FolderNames;
using test::ReadFileBytes;

constexpr int kRunsPerSignal = 20;

class ExportSignalsTest : public test::ExportProcessTest {
protected:
    void SetUp() override {
        ExportProcessTest::SetUp();
        fs::create_directories(dir_.path() / "home");
        fs::create_directories(out_.parent_path());
    }

    std::vector<std::string> env() const {
        return {"KARUNEO_DATA_ROOT=" + (dir_.path() / "root").string(),
                "KARUNEO_REGISTRY=" + (dir_.path() / "registry.ini").string(),
                "HOME=" + (dir_.path() / "home").string()};
    }

    std::unique_ptr<ChildProcess> startExport(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv{KARUNEO_BINARY_DIR "/karuneo-export", "--data", data_.string(),
                                      "--out",  out_.string(), "--breakdowns"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(argv, env(), dir_.path() / "log.txt");
    }

    ChildEnd exportOnce(const std::vector<std::string>& extra = {}) {
        auto child = startExport(extra);
        ChildEnd end = child->Wait();
        log_ = ReadFileBytes(dir_.path() / "log.txt");
        return end;
    }

    int dataStatus() const { return IniFile(data_ / "qxacc.ini").readInteger("DATASTS", "STATUS", -1); }

    // Everything the runs may write into, and what may be there: no temporary of any kind.
    void expectNoTemporaries(const std::string& context) const {
        EXPECT_EQ(FolderNames(out_.parent_path()), std::vector<std::string>{"out.xml"}) << context;
        EXPECT_EQ(FolderNames(data_), (std::vector<std::string>{"qxacc.fdb", "qxacc.ini"})) << context;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path() / "root")) {
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << context << ": " << e.path();
        }
    }

    fs::path data_ = dir_.path() / "data";
    fs::path out_ = dir_.path() / "out" / "out.xml";
    std::string log_;
};

TEST_F(ExportSignalsTest, KillsAndStopsAtRandomMomentsLeaveTheOldOrTheNewFile) {
    admin::CreateUserDatabase(data_, admin::GenerateBooks(admin::BooksKind::General, 2025, 7, 3000));
    // The earlier good file is another export of the same books; the new one is this export.
    ASSERT_EQ(exportOnce({"--income-kind", "other"}).code, 0) << log_;
    const std::string oldFile = ReadFileBytes(out_);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    const ChildEnd full = exportOnce();
    ASSERT_EQ(full.code, 0) << log_;
    const std::string newFile = ReadFileBytes(out_);
    ASSERT_NE(oldFile, newFile);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    // Kills are spread over the whole length of a run, and a little beyond.
    const auto runLength = std::chrono::duration_cast<std::chrono::microseconds>(full.took * 1.1);

    std::mt19937 random(std::random_device{}());
    for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
        int inside = 0;
        for (int run = 0; run < kRunsPerSignal; ++run) {
            const std::string context = std::string(strsignal(signal)) + ", run " + std::to_string(run);
            std::ofstream(out_, std::ios::binary | std::ios::trunc) << oldFile;
            auto child = startExport();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % runLength.count()));
            child->Signal(signal);
            const ChildEnd end = child->Wait();
            const std::string log = ReadFileBytes(dir_.path() / "log.txt");
            const std::string now = ReadFileBytes(out_);
            EXPECT_TRUE(now == oldFile || now == newFile) << context << ": " << now.size() << " bytes\n" << log;
            expectNoTemporaries(context);
            if (signal == SIGKILL) {
                EXPECT_TRUE((end.exited && end.code == 0 && now == newFile) || end.signal == SIGKILL) << context;
                if (!end.exited) ++inside;
                continue;
            }
            // Asked to stop: the run stops (1) and writes nothing, or it had finished (0); it is
            // never ended by a signal, and the data set is released as at a normal end.
            EXPECT_TRUE(end.exited) << context << ": ended by signal " << end.signal << "\n" << log;
            EXPECT_TRUE((end.code == 1 && now == oldFile) || (end.code == 0 && now == newFile))
                << context << ": exit " << end.code << "\n" << log;
            EXPECT_EQ(dataStatus(), 1) << context << ": the data set is still marked in use\n" << log;
            if (end.code == 1) {
                ++inside;
                EXPECT_NE(log.find("stopped by "), std::string::npos) << context << "\n" << log;
            }
        }
        // Most kills must land inside a run, or the test would prove nothing.
        EXPECT_GE(inside, kRunsPerSignal / 4) << strsignal(signal);
    }

    // Whatever happened, the data set exports again, to the same file.
    ASSERT_EQ(exportOnce().code, 0) << log_;
    EXPECT_TRUE(ReadFileBytes(out_) == newFile);
    EXPECT_EQ(dataStatus(), 1);
}

// A reader of standard error that goes away, or a standard error that is closed from the start:
// the run goes on to the complete file and releases the data set.
TEST_F(ExportSignalsTest, AClosedStandardErrorNeitherStopsNorBreaksTheRun) {
    admin::CreateUserDatabase(data_, admin::GenerateBooks(admin::BooksKind::General, 2025, 7, 200));
    ASSERT_EQ(exportOnce().code, 0) << log_;
    const std::string reference = ReadFileBytes(out_);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    const std::string program = KARUNEO_BINARY_DIR "/karuneo-export";
    std::string prefix;
    for (const auto& e : env()) prefix += "'" + e + "' ";
    const std::string args = " --data '" + data_.string() + "' --out '" + out_.string() + "' --breakdowns";
    struct Case {
        const char* what;
        std::string command;
    } cases[] = {
        {"reader gone", "env " + prefix + "'" + program + "'" + args + " 2>&1 | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}"},
        {"closed from the start", "env " + prefix + "'" + program + "'" + args + " 2>&- >&-"},
    };
    for (const auto& c : cases) {
        fs::remove(out_);
        const fs::path script = dir_.path() / "run.sh";
        std::ofstream(script, std::ios::binary | std::ios::trunc) << c.command << "\n";
        const int status = std::system(("bash '" + script.string() + "'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
        EXPECT_TRUE(ReadFileBytes(out_) == reference) << c.what;
        EXPECT_EQ(dataStatus(), 1) << c.what;
    }
    // Nothing went astray into the database either.
    ASSERT_EQ(exportOnce().code, 0) << log_;
    EXPECT_TRUE(ReadFileBytes(out_) == reference);
}

// create-data killed at a random moment leaves nothing that blocks making the data set again.
TEST_F(ExportSignalsTest, AKilledCreateDataCanBeRunAgain) {
    const fs::path folder = dir_.path() / "made";
    std::chrono::microseconds length{};
    {
        ChildProcess child({KARUNEO_BINARY_DIR "/karuneo-admin", "create-data", folder.string(), "--kind", "general",
                            "--journals", "6000"},
                           env(), dir_.path() / "admin.txt");
        const ChildEnd end = child.Wait();
        ASSERT_EQ(end.code, 0) << ReadFileBytes(dir_.path() / "admin.txt");
        length = std::chrono::duration_cast<std::chrono::microseconds>(end.took);
    }
    std::mt19937 random(std::random_device{}());
    int inside = 0;
    for (int run = 0; run < 5; ++run) {
        fs::remove_all(folder);
        {
            ChildProcess child({KARUNEO_BINARY_DIR "/karuneo-admin", "create-data", folder.string(), "--kind",
                                "general", "--journals", "6000"},
                               env(), dir_.path() / "admin.txt");
            std::this_thread::sleep_for(std::chrono::microseconds(random() % length.count()));
            child.Signal(SIGKILL);
            if (!child.Wait().exited) ++inside;
        }
        const bool complete = fs::exists(folder / "qxacc.fdb");
        ChildProcess again({KARUNEO_BINARY_DIR "/karuneo-admin", "create-data", folder.string(), "--kind", "general",
                            "--journals", "300"},
                           env(), dir_.path() / "admin.txt");
        const ChildEnd end = again.Wait();
        const std::string log = ReadFileBytes(dir_.path() / "admin.txt");
        // Only a creation that had finished before the kill may make the second one refuse.
        if (complete)
            EXPECT_NE(log.find("already exists"), std::string::npos) << "run " << run << "\n" << log;
        else
            EXPECT_EQ(end.code, 0) << "run " << run << "\n" << log;
        EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"qxacc.fdb", "qxacc.ini"})) << "run " << run;
        data_ = folder;
        ASSERT_EQ(exportOnce().code, 0) << "run " << run << "\n" << log_;
        EXPECT_NO_THROW(test::ReadXmlFile(out_)) << "run " << run;
    }
    EXPECT_GE(inside, 2);
}

}  // namespace
}  // namespace karuneo
