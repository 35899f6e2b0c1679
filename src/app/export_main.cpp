// karuneo-export: the link without windows. One client data set in, one intermediate file out.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/arg_parser.h"
#include "core/stop_token.h"
#include "db/database.h"
#include "platform/folders.h"
#include "platform/output_path.h"
#include "platform/stop_signals.h"
#include "shell/app_session.h"
#include "shell/batch_export.h"

namespace {

using namespace karuneo;
namespace fs = std::filesystem;

// The codes the usage text promises: created, stopped by a signal, failed, and bad usage.
constexpr int kExitCreated = 0;
constexpr int kExitStopped = 1;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;

const char* const kUsage =
    "usage: karuneo-export --data FOLDER --out FILE [--income-kind business|other] [--breakdowns]\n"
    "                      [--tax inclusive|exclusive] [--function-id N]\n"
    "       karuneo-export --help | --version\n"
    "\n"
    "Reads the client data set in FOLDER (its user database, opened with the embedded engine) and\n"
    "writes the intermediate file FILE for the tax-return application. FILE is refused when it lies in\n"
    "FOLDER or straight in /, or names a folder, device, FIFO, database or read-only file; an earlier\n"
    "file is replaced only by a complete one. SIGINT, SIGTERM and SIGHUP stop the run: nothing is\n"
    "written (exit 1).\n"
    "  --income-kind  general statements only: business income (default) or other income\n"
    "  --breakdowns   include the breakdown schedules (wages, rent, interest, ...)\n"
    "  --tax          tax treatment of the amounts (default: the data set's own setting; the\n"
    "                 agriculture statement always uses the data set's own setting)\n"
    "  --function-id  the function value a calling application would pass (default 0)\n"
    "Exit codes: 0 created, 1 stopped, 2 failed (nothing written; an existing FILE is kept),\n"
    "64 bad usage. Progress, messages and warnings go to standard error; warnings (characters the\n"
    "file could not carry as they are) do not change the exit code.\n";

// incomeKind is 1 for business and 2 for other income, and tax is 0 for inclusive and 1 for
// exclusive. An unset optional leaves the choice to the data set's own setting.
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

// Thrown from parse so that main can print the version and exit 0 without running the export.
struct VersionRequest {};

Options parse(int argc, char** argv) {
    ArgParser parser;
    parser.Request("--help", {"-h"}).Request("--version").Flag("--breakdowns");
    parser.Value("--data", "FOLDER").Value("--out", "FILE").Value("--income-kind", "KIND");
    parser.Value("--tax", "MODE").Value("--function-id", "N");
    TParsedArgs a;
    try {
        // All parser errors keep the parser's own text as the usage message.
        a = parser.Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsageError& e) {
        throw UsageError(e.what());
    }
    // --help travels as a UsageError with empty text; main prints the usage text to standard
    // output for it and exits 0.
    if (a.Request() == "--help") throw UsageError("");
    if (a.Request() == "--version") throw VersionRequest();

    Options o;
    o.data = a.Value("--data").value_or("");
    o.out = a.Value("--out").value_or("");
    o.breakdowns = a.Has("--breakdowns");
    // Any word other than the two listed is a usage error that names the value given.
    if (const auto v = a.Value("--income-kind")) {
        if (*v == "business")
            o.incomeKind = 1;
        else if (*v == "other")
            o.incomeKind = 2;
        else
            throw UsageError("--income-kind is business or other, not " + *v);
    }
    if (const auto v = a.Value("--tax")) {
        if (*v == "inclusive")
            o.tax = 0;
        else if (*v == "exclusive")
            o.tax = 1;
        else
            throw UsageError("--tax is inclusive or exclusive, not " + *v);
    }
    if (const auto v = a.Value("--function-id")) {
        char* end = nullptr;
        long n = std::strtol(v->c_str(), &end, 10);
        // The same whole-number check as elsewhere, limited to 0 to 1,000,000; "-1", "" and "7a"
        // are all refused.
        if (v->empty() || *end != '\0' || n < 0 || n > 1000000) throw UsageError("bad --function-id " + *v);
        o.functionId = static_cast<int>(n);
    }
    // The required options are checked after the values, so a bad --tax is reported even when
    // --data is missing.
    if (o.data.empty()) throw UsageError("--data FOLDER is required");
    if (o.out.empty()) throw UsageError("--out FILE is required");
    return o;
}

// Progress of the run, one line per stage.
class StderrProgress final : public exporting::TExportProgress {
public:
    // Each stage name becomes one prefixed line. StopAnimation has nothing to stop on a terminal.
    void Step(std::string_view stage) override { std::cerr << "karuneo-export: " << stage << "\n"; }
    void StopAnimation() override {}
};

// The wizard's messages use carriage returns as line breaks. "A\rB\r" becomes "A\nB\n" here, the
// trailing breaks are trimmed to "A\nB", and exactly one newline is added.
void say(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c == '\r') c = '\n';
    }
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    std::cerr << shown << "\n";
}

// The trailing "\r" becomes a line break in say, so a reason appended to this text lands on a line
// of its own.
constexpr const char* kCreateFailedText = "中間ファイルの作成に失敗しました。\r";

// A stop before anything was read: the message as the wizard shows it, then what to check.
int refuse(const std::string& message, const std::string& hint) {
    // The message is printed in the wizard's form; the hint, when there is one, follows with the
    // program prefix.
    say(message);
    if (!hint.empty()) std::cerr << "karuneo-export: " << hint << "\n";
    return kExitFailed;
}

int run(const Options& o, const TStopToken& stop) {
    // Before anything is read or written: a path that would destroy or misplace a file is refused.
    const platform::TOutputPathCheck outputCheck = platform::CheckOutputPath(
        fs::absolute(o.out).lexically_normal(), fs::absolute(o.data).lexically_normal());
    // Both paths were made absolute and normalised before the check, so "out/../data/f" is
    // compared as the file inside the data folder. A refusal here happens before anything is
    // opened.
    if (!outputCheck.ok()) {
        say(kCreateFailedText + outputCheck.reason);
        return kExitFailed;
    }

    // Identity, job, version gate, environment and data module, as the windowed program starts.
    std::optional<shell::TAppSession> session;
    // The session sits in an optional because its constructor may throw EStartupStop, which
    // becomes a refusal with its hint; any other exception reaches main and gives exit code 2.
    try {
        session.emplace(platform::ExecutableDir() / "karuneo-export", o.functionId, o.out);
    } catch (const shell::EStartupStop& refusal) {
        return refuse(refusal.what(), refusal.Hint());
    }

    shell::TBatchRequest request;
    // The same normalised form as in the path check, so the file that was checked is the file that
    // is written.
    request.dataPath = fs::absolute(o.data).lexically_normal().string();
    request.outputFile = fs::absolute(o.out).lexically_normal().string();
    request.generalIncomeKind = o.incomeKind;
    request.breakdowns = o.breakdowns;
    request.taxExclusive = o.tax;
    request.documentDir = platform::DocumentsDir().string();
    StderrProgress progress;
    // Summary lines (blank, starting with a space, or opening with 【) are printed as they come;
    // every other line gets the program prefix.
    const shell::TBatchOutcome outcome =
        shell::ExportDataSet(*session, request, &progress, &stop, [](const std::string& line) {
            // Summary lines start with a blank or a bracket; the steps are the program's own.
            if (line.empty() || line[0] == ' ' || line.rfind("【", 0) == 0) {
                std::cerr << line << "\n";
            } else {
                std::cerr << "karuneo-export: " << line << "\n";
            }
        });
    // Warnings are printed whatever the outcome and never change the exit code.
    for (const std::string& line : outcome.warnings) std::cerr << "karuneo-export: warning: " << line << "\n";
    switch (outcome.result) {
        case shell::TBatchResult::Created:
            // The name is taken from the session's job.
            std::cerr << "karuneo-export: created " << session->Job().OutputFile << "\n";
            return kExitCreated;
        case shell::TBatchResult::Stopped:
            // The reason is printed only when the token holds a stop request; otherwise a Stopped
            // outcome exits with code 1 silently.
            if (stop.StopRequested()) {
                std::cerr << "karuneo-export: stopped by " << platform::StopReasonName(stop.Reason())
                          << "; nothing was written\n";
            }
            return kExitStopped;
        case shell::TBatchResult::Failed:
            break;
    }
    // Failed ends here, through refuse, with the outcome's message and hint.
    return refuse(outcome.message, outcome.hint);
}

}  // namespace

int main(int argc, char** argv) {
    // SIGINT, SIGTERM and SIGHUP end the run at its next safe point as "stopped": nothing is
    // written and the data set is released as at a normal end. The client library must not shut
    // the engine down under the run on those signals either.
    karuneo::platform::OpenMissingStandardStreams();
    // The token is shared by the signal handlers and the run. It is set up before parse, so a
    // signal at any point turns into a stop at the run's next check.
    karuneo::TStopToken stop;
    karuneo::platform::TStopSignals stopSignals(stop);
    int rc = kExitFailed;
    try {
        // Inside the try block, so a failure here also ends with exit code 2.
        karuneo::db::RefuseShutdownOnSignals();
        Options o = parse(argc, argv);
        rc = run(o, stop);
    } catch (const VersionRequest&) {
        std::cout << "karuneo-export " << KARUNEO_VERSION << "\n"
                  << "Firebird client " << karuneo::db::ClientLibraryVersion() << "\n";
        rc = 0;
    } catch (const UsageError& e) {
        // Empty text marks --help: the usage text goes to standard output and the exit code is 0;
        // any other text goes to standard error with exit code 64.
        if (e.what()[0] != '\0') std::cerr << "karuneo-export: " << e.what() << "\n";
        (e.what()[0] == '\0' ? std::cout : std::cerr) << kUsage;
        rc = e.what()[0] == '\0' ? 0 : kExitUsage;
    } catch (const std::exception& e) {
        // Passed through say, so carriage returns in the message become line breaks.
        say(std::string("karuneo-export: ") + e.what());
        rc = kExitFailed;
    }
    // Reached after every handled outcome, including the version request.
    karuneo::db::ShutdownClientLibrary();
    return rc;
}
