// Runs of karuneo-export and karuneo-admin that are killed or asked to stop at random moments:
// what they leave is the old file or the complete new one, nothing else, and the data set works
// afterwards. bench/kill_export.sh runs the same with more runs and prints the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <thread>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "core/ini_file.h"
#include "integration/child_process.h"
#include "integration/export_process.h"
#include "support/files.h"
#include "support/xml_reader.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using test::ChildEnd;
using test::ChildProcess;
using test::FolderNames;
using test::ReadBytes;

constexpr int kRunsPerSignal = 20;

class ExportSignalsTest : public test::ExportProcessTest {
protected:
    mutable int children_ = 0;

    void SetUp() override {
        ExportProcessTest::SetUp();
        fs::create_directories(dir_.path() / "home");
        fs::create_directories(out_.parent_path());
    }

    // Every child gets a lock folder of its own: a process killed while the embedded engine holds
    // one of its process-shared mutexes leaves it held, and every later process that shares the
    // folder (other tests running beside this one included) would wait for it forever.
    std::vector<std::string> env() const {
        const fs::path lock = dir_.path() / "locks" / std::to_string(++children_);
        fs::create_directories(lock);
        return {"KARUNEO_DATA_ROOT=" + (dir_.path() / "root").string(),
                "KARUNEO_REGISTRY=" + (dir_.path() / "registry.ini").string(),
                "HOME=" + (dir_.path() / "home").string(), "FIREBIRD_LOCK=" + lock.string()};
    }

    std::unique_ptr<ChildProcess> startExport(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv{KARUNEO_BINARY_DIR "/karuneo-export",
                                      "--data",
                                      data_.string(),
                                      "--out",
                                      out_.string(),
                                      "--breakdowns"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return std::make_unique<ChildProcess>(argv, env(), dir_.path() / "log.txt");
    }

    ChildEnd exportOnce(const std::vector<std::string>& extra = {}) {
        auto child = startExport(extra);
        ChildEnd end = child->Wait();
        log_ = ReadBytes(dir_.path() / "log.txt");
        return end;
    }

    int dataStatus() const { return IniFile(data_ / "qxacc.ini").readInteger("DATASTS", "STATUS", -1); }

    // The temporaries in everything the runs write into: beside the output, in the data folder
    // and below the data root (Karuneo.ini).
    std::vector<fs::path> temporaries() const {
        std::vector<fs::path> found;
        for (const auto& name : FolderNames(out_.parent_path()))
            if (name != "out.xml") found.push_back(out_.parent_path() / name);
        for (const auto& name : FolderNames(data_))
            if (name != "qxacc.fdb" && name != "qxacc.ini") found.push_back(data_ / name);
        for (const auto& e : fs::recursive_directory_iterator(dir_.path() / "root"))
            if (e.path().filename().string().starts_with(".")) found.push_back(e.path());
        return found;
    }

    // What a kill may leave: nothing, except when it lands in the microseconds between a new
    // file's getting its short name (".krn-" and six characters) and its rename over the target.
    // That name is not held by anyone then, and the next write into the folder removes it.
    static bool IsLinkedName(const fs::path& path) {
        const std::string name = path.filename().string();
        return name.size() == 11 && name.starts_with(".krn-");
    }

    fs::path data_ = dir_.path() / "data";
    fs::path out_ = dir_.path() / "out" / "out.xml";
    std::string log_;
};

TEST_F(ExportSignalsTest, KillsAndStopsAtRandomMomentsLeaveTheOldOrTheNewFile) {
    admin::CreateUserDatabase(data_, admin::GenerateBooks(admin::BooksKind::General, 2025, 7, 3000));
    // The earlier good file is another export of the same books; the new one is this export.
    ASSERT_EQ(exportOnce({"--income-kind", "other"}).code, 0) << log_;
    const std::string oldFile = ReadBytes(out_);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    // Signals are spread over the length of the fastest of three whole runs, so that under a
    // busy machine's varying speed most of them still land inside a run.
    std::chrono::duration<double> fastest{1e9};
    for (int i = 0; i < 3; ++i) {
        const ChildEnd full = exportOnce();
        ASSERT_EQ(full.code, 0) << log_;
        fastest = std::min(fastest, full.took);
    }
    const std::string newFile = ReadBytes(out_);
    ASSERT_NE(oldFile, newFile);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    const auto runLength = std::chrono::duration_cast<std::chrono::microseconds>(fastest);

    std::mt19937 random(std::random_device{}());
    int killsBetweenLinkAndRename = 0;
    for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
        int inside = 0;
        for (int run = 0; run < kRunsPerSignal; ++run) {
            const std::string context = std::string(strsignal(signal)) + ", run " + std::to_string(run);
            std::ofstream(out_, std::ios::binary | std::ios::trunc) << oldFile;
            auto child = startExport();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % runLength.count()));
            child->Signal(signal);
            const ChildEnd end = child->Wait();
            const std::string log = ReadBytes(dir_.path() / "log.txt");
            const std::string now = ReadBytes(out_);
            EXPECT_TRUE(now == oldFile || now == newFile) << context << ": " << now.size() << " bytes\n"
                                                          << log;
            const auto left = temporaries();
            if (signal == SIGKILL) {
                EXPECT_TRUE((end.exited && end.code == 0 && now == newFile) || end.signal == SIGKILL)
                    << context;
                if (!end.exited) ++inside;
                for (const auto& t : left) {
                    EXPECT_TRUE(IsLinkedName(t)) << context << ": " << t;
                    fs::remove(t);  // counted once; the core tests show the next write removes it
                }
                if (!left.empty()) ++killsBetweenLinkAndRename;
                continue;
            }
            for (const auto& t : left) ADD_FAILURE() << context << ": " << t;
            // Asked to stop: the run stops (1) and writes nothing, or it had finished (0), and the
            // data set is released as at a normal end. Only before the program has set up its
            // handlers (nothing begun) or after it has put them away (everything done) may the
            // signal end it the default way.
            if (!end.exited) {
                EXPECT_EQ(end.signal, signal) << context << "\n" << log;
                const bool begun = log.find("connecting") != std::string::npos;
                const bool done = log.find("karuneo-export: created") != std::string::npos;
                EXPECT_TRUE((!begun && now == oldFile) || (done && now == newFile)) << context << "\n" << log;
                EXPECT_EQ(dataStatus(), 1) << context << "\n" << log;
                continue;
            }
            EXPECT_TRUE((end.code == 1 && now == oldFile) || (end.code == 0 && now == newFile))
                << context << ": exit " << end.code << "\n"
                << log;
            EXPECT_EQ(dataStatus(), 1) << context << ": the data set is still marked in use\n" << log;
            if (end.code == 1) {
                ++inside;
                EXPECT_NE(log.find("stopped by "), std::string::npos) << context << "\n" << log;
            }
        }
        // Most kills must land inside a run, or the test would prove nothing.
        EXPECT_GE(inside, kRunsPerSignal / 4) << "signal " << signal;
    }

    // That window is a few microseconds of a run's few hundred milliseconds.
    EXPECT_LE(killsBetweenLinkAndRename, 2);

    // Whatever happened, the data set exports again, to the same file, and nothing is left over.
    ASSERT_EQ(exportOnce().code, 0) << log_;
    EXPECT_TRUE(ReadBytes(out_) == newFile);
    EXPECT_EQ(dataStatus(), 1);
    EXPECT_EQ(temporaries(), std::vector<fs::path>{});
}

// A reader of standard error that goes away, or a standard error that is closed from the start:
// the run goes on to the complete file and releases the data set.
TEST_F(ExportSignalsTest, AClosedStandardErrorNeitherStopsNorBreaksTheRun) {
    admin::CreateUserDatabase(data_, admin::GenerateBooks(admin::BooksKind::General, 2025, 7, 200));
    ASSERT_EQ(exportOnce().code, 0) << log_;
    const std::string reference = ReadBytes(out_);
    EXPECT_NO_THROW(test::ReadXmlFile(out_));
    const std::string program = KARUNEO_BINARY_DIR "/karuneo-export";
    std::string prefix;
    for (const auto& e : env()) prefix += "'" + e + "' ";
    const std::string args = " --data '" + data_.string() + "' --out '" + out_.string() + "' --breakdowns";
    struct Case {
        const char* what;
        std::string command;
    } cases[] = {
        {"reader gone", "env " + prefix + "'" + program + "'" + args +
                            " 2>&1 | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}"},
        {"closed from the start", "env " + prefix + "'" + program + "'" + args + " 2>&- >&-"},
    };
    for (const auto& c : cases) {
        fs::remove(out_);
        const fs::path script = dir_.path() / "run.sh";
        std::ofstream(script, std::ios::binary | std::ios::trunc) << c.command << "\n";
        const int status = std::system(("bash '" + script.string() + "'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
        EXPECT_TRUE(ReadBytes(out_) == reference) << c.what;
        EXPECT_EQ(dataStatus(), 1) << c.what;
    }
    // Nothing went astray into the database either.
    ASSERT_EQ(exportOnce().code, 0) << log_;
    EXPECT_TRUE(ReadBytes(out_) == reference);
}

// create-data killed at a random moment leaves nothing that blocks making the data set again.
TEST_F(ExportSignalsTest, AKilledCreateDataCanBeRunAgain) {
    const fs::path folder = dir_.path() / "made";
    std::chrono::microseconds length{};
    {
        ChildProcess child({KARUNEO_BINARY_DIR "/karuneo-admin", "create-data", folder.string(), "--kind",
                            "general", "--journals", "6000"},
                           env(), dir_.path() / "admin.txt");
        const ChildEnd end = child.Wait();
        ASSERT_EQ(end.code, 0) << ReadBytes(dir_.path() / "admin.txt");
        // Most kills land inside the creation even when the machine is busier than it was now.
        length = std::chrono::duration_cast<std::chrono::microseconds>(end.took * 0.8);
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
        ChildProcess again({KARUNEO_BINARY_DIR "/karuneo-admin", "create-data", folder.string(), "--kind",
                            "general", "--journals", "300"},
                           env(), dir_.path() / "admin.txt");
        const ChildEnd end = again.Wait();
        const std::string log = ReadBytes(dir_.path() / "admin.txt");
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
