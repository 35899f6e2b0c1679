// karuneo-export: the link without windows. One client data set in, one intermediate file out.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/app_info.h"
#include "core/stop_token.h"
#include "core/version.h"
#include "data/acc_info.h"
#include "data/data_module.h"
#include "data/environment.h"
#include "data/error_report.h"
#include "data/messages.h"
#include "data/settings.h"
#include "data/system_def.h"
#include "db/database.h"
#include "engine/balance.h"
#include "engine/load_cache.h"
#include "incometax/syotokuzei_data_export.h"
#include "platform/folders.h"
#include "platform/output_path.h"
#include "platform/registry.h"
#include "platform/stop_signals.h"
#include "shell/export_setup.h"

namespace {

using namespace karuneo;
namespace fs = std::filesystem;

constexpr int kExitCreated = 0;
constexpr int kExitStopped = 1;
constexpr int kExitFailed = 2;
// The file was written, but a step reported an error on the way (a statement table that could not
// be read, say): the wizard shows that error and still writes the file, a batch caller has only
// this code to tell such a file from a complete one.
constexpr int kExitCreatedWithErrors = 3;
constexpr int kExitUsage = 64;

const char* const kUsage =
    "usage: karuneo-export --data FOLDER --out FILE [--income-kind business|other] [--breakdowns]\n"
    "                      [--tax inclusive|exclusive] [--function-id N]\n"
    "\n"
    "Reads the client data set in FOLDER (its user database, opened with the embedded engine) and\n"
    "writes the intermediate file FILE for the tax-return application. FILE is refused when it lies in\n"
    "FOLDER or straight in /, or names a folder, device, FIFO, database or read-only file; an earlier\n"
    "file is replaced only by a complete one. SIGINT, SIGTERM and SIGHUP stop the run: nothing is\n"
    "written (exit 1).\n"
    "  --income-kind  general statements only: business income (default) or other income\n"
    "  --breakdowns   include the breakdown schedules (wages, rent, interest, ...)\n"
    "  --tax          tax treatment of the amounts (default: the data set's own setting)\n"
    "  --function-id  the function value a calling application would pass (default 0)\n"
    "Exit codes: 0 created, 1 stopped, 2 failed, 3 created although an error was reported (the file\n"
    "may be incomplete), 64 bad usage. Progress and messages go to standard error.\n";

struct Options {
    std::string data;
    std::string out;
    std::optional<int> incomeKind;
    bool breakdowns = false;
    std::optional<int> tax;
    int functionId = 0;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> a(argv + 1, argv + argc);
    auto value = [&](std::size_t& i) -> std::string {
        if (i + 1 >= a.size()) throw UsageError(a[i] + " needs a value");
        return a[++i];
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& arg = a[i];
        if (arg == "--help" || arg == "-h") throw UsageError("");
        if (arg == "--data") o.data = value(i);
        else if (arg == "--out") o.out = value(i);
        else if (arg == "--breakdowns") o.breakdowns = true;
        else if (arg == "--income-kind") {
            std::string v = value(i);
            if (v == "business") o.incomeKind = 1;
            else if (v == "other") o.incomeKind = 2;
            else throw UsageError("--income-kind is business or other, not " + v);
        } else if (arg == "--tax") {
            std::string v = value(i);
            if (v == "inclusive") o.tax = 0;
            else if (v == "exclusive") o.tax = 1;
            else throw UsageError("--tax is inclusive or exclusive, not " + v);
        } else if (arg == "--function-id") {
            std::string v = value(i);
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 1000000) throw UsageError("bad --function-id " + v);
            o.functionId = static_cast<int>(n);
        } else {
            throw UsageError("unknown argument " + arg);
        }
    }
    if (o.data.empty()) throw UsageError("--data FOLDER is required");
    if (o.out.empty()) throw UsageError("--out FILE is required");
    return o;
}

// Progress of the run, one line per stage.
class StderrProgress final : public exporting::TExportProgress {
public:
    void Step(std::string_view stage) override { std::cerr << "karuneo-export: " << stage << "\n"; }
    void StopAnimation() override {}
};

// Passes every message on to the standard sink and remembers whether an error was among them.
class CountingMessages final : public data::TMessages {
public:
    explicit CountingMessages(data::TMessages& inner) : inner_(inner) {}
    data::Answer show(data::DialogType type, const std::string& text, data::Buttons buttons) override {
        if (type == data::DialogType::Error) ++errors_;
        return inner_.show(type, text, buttons);
    }
    int errors() const { return errors_; }

private:
    data::TMessages& inner_;
    int errors_ = 0;
};

void say(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c == '\r') c = '\n';
    }
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    std::cerr << shown << "\n";
}

constexpr const char* kCreateFailedText = "中間ファイルの作成に失敗しました。\r";

int run(const Options& o, const TStopToken& stop) {
    // Before anything is read or written: a path that would destroy or misplace a file is refused.
    const platform::TOutputPathCheck outputCheck = platform::CheckOutputPath(
        fs::absolute(o.out).lexically_normal(), fs::absolute(o.data).lexically_normal());
    if (!outputCheck.ok()) {
        say(kCreateFailedText + outputCheck.reason);
        return kExitFailed;
    }

    // Identity and environment, as the windowed program reads them at start-up.
    const fs::path programDir = platform::ExecutableDir();
    TAppInfoRec& app = data::AppInfo();
    if (ReadAppInfo(programDir / "AppInfo.ini", app) != kAppInfoRead) {
        std::cerr << "karuneo-export: " << (programDir / "AppInfo.ini").string()
                  << " not usable; using the built-in application identity\n";
        app = DefaultAppInfo();
    }
    data::TSystemDef& env = data::SystemDef();
    data::InitEnvironment(env, app);
    // Nobody signs in to a batch run: whoever may read the folder may export it.
    env.Operator.unrestricted = true;

    platform::Registry registry(platform::Registry::DefaultFile());
    incometax::TSyotokuzeiDataExport job((programDir / "karuneo-export").string(), o.functionId, o.out, app, registry);
    if (job.ProductVersion.empty()) {
        // Right after installation nothing has recorded the accounting product yet: assume the
        // version this program needs rather than refusing every run.
        job.ProductName = app.Zaimu.AppTitle;
        job.ProductVersion = job.RequiredVersion;
        std::cerr << "karuneo-export: no installed " << app.Zaimu.AppTitle << " recorded in "
                  << registry.file().string() << "; assuming version " << job.RequiredVersion << "\n";
    }
    if (!VersionAtLeast(job.ProductVersion, job.RequiredVersion)) {
        say("このアプリケーションはインストールされている「" + app.Zaimu.AppTitle + "」のバージョンに対応していません。\r" +
            "バージョン:" + job.RequiredVersion + "以降をインストールしてください。");
        return kExitFailed;
    }

    CountingMessages messages(data::Messages());
    data::SetMessages(&messages);
    struct RestoreMessages {
        ~RestoreMessages() { data::SetMessages(nullptr); }
    } restoreMessages;

    data::TDM dm;
    data::SetDM(&dm);
    engine::RegisterTotalLayoutHook();

    const std::string dataPath = fs::absolute(o.data).lexically_normal().string();
    std::cerr << "karuneo-export: connecting " << dataPath << "\n";
    env.DataPath = dataPath;
    auto connected = shell::ConnectDataSet(dm, env.HostName, dataPath, job.RequiredVersion);
    if (connected.result != shell::TConnectResult::Connected) {
        say(connected.message);
        data::SetDM(nullptr);
        return kExitFailed;
    }
    std::cerr << "karuneo-export: data version " << connected.dataVersion << "\n";

    int rc = kExitFailed;
    std::string refusal = shell::FillJobFromData(job, data::AccInf(), dataPath);
    if (!refusal.empty()) {
        say(refusal);
    } else {
        shell::TSummaryChoices choices;
        choices.generalIncomeKind = o.incomeKind;
        choices.breakdowns = o.breakdowns;
        choices.taxExclusive = o.tax.value_or(data::AccInf().TAXDEFUH);
        choices.outputFile = fs::absolute(o.out).lexically_normal().string();
        choices.documentDir = platform::DocumentsDir().string();
        for (const auto& line : shell::BuildSummary(job, choices)) std::cerr << line << "\n";

        StderrProgress progress;
        int result = exporting::kExportFailed;
        try {
            result = job.RunExport(&progress, &stop);
        } catch (const std::exception& e) {
            // A failure outside the export's own errors (the writer, the file system).
            say(kCreateFailedText + std::string(e.what()));
        }
        if (result == exporting::kExportCreated && messages.errors() > 0) {
            std::cerr << "karuneo-export: created " << job.OutputFile
                      << ", but an error was reported above: the file may be incomplete\n";
            rc = kExitCreatedWithErrors;
        } else if (result == exporting::kExportCreated) {
            std::cerr << "karuneo-export: created " << job.OutputFile << "\n";
            rc = kExitCreated;
        } else if (result == exporting::kExportStopped) {
            if (stop.StopRequested()) {
                std::cerr << "karuneo-export: stopped by " << platform::StopReasonName(stop.Reason())
                          << "; nothing was written\n";
            }
            rc = kExitStopped;
        } else {
            rc = kExitFailed;
        }
    }
    // The balance load keeps prepared statements on this connection: release them while it is open.
    engine::TBalanceLoadCache::Reset();
    dm.AccDatDisconnect(dataPath, true);
    data::SetDM(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // SIGINT, SIGTERM and SIGHUP end the run at its next safe point as "stopped": nothing is
    // written and the data set is released as at a normal end. The client library must not shut
    // the engine down under the run on those signals either.
    karuneo::platform::OpenMissingStandardStreams();
    karuneo::TStopToken stop;
    karuneo::platform::TStopSignals stopSignals(stop);
    int rc = kExitFailed;
    try {
        karuneo::db::RefuseShutdownOnSignals();
        Options o = parse(argc, argv);
        rc = run(o, stop);
    } catch (const UsageError& e) {
        if (e.what()[0] != '\0') std::cerr << "karuneo-export: " << e.what() << "\n";
        (e.what()[0] == '\0' ? std::cout : std::cerr) << kUsage;
        rc = e.what()[0] == '\0' ? 0 : kExitUsage;
    } catch (const std::exception& e) {
        say(std::string("karuneo-export: ") + e.what());
        rc = kExitFailed;
    }
    karuneo::db::ShutdownClientLibrary();
    return rc;
}
