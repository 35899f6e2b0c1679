// karuneo-admin: makes what the accounting suite would have made — the system database, the
// installed product's registry entry, and client data sets with generated books.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "admin/admin_commands.h"
#include "admin/books_kind.h"
#include "core/app_info.h"
#include "core/arg_parser.h"
#include "db/database.h"
#include "db/database_error.h"
#include "platform/folders.h"

namespace {

using namespace karuneo;

// Exit codes: 0 when the command ran or only answered --help or --version, 2 when the run failed,
// 64 for bad usage; main picks one for each outcome.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;

// Printed to standard output for --help and to standard error after every usage error.
const char* const kUsage =
    "usage: karuneo-admin init-system FOLDER [--data-root DIR] [--slots N] [--registry FILE]\n"
    "       karuneo-admin create-data FOLDER --kind general|real-estate|agriculture|corporate\n"
    "                     [--year Y] [--seed S] [--journals N] [--assets N] [--properties N]\n"
    "                     [--edge-cases] [--empty] [--system FOLDER]\n"
    "       karuneo-admin --help | --version\n"
    "\n"
    "init-system  creates the system database (eras, an operator, the data list slots) in FOLDER\n"
    "             and records the installed product in the registry file\n"
    "             ($KARUNEO_REGISTRY, else /etc/karuneo/registry.ini)\n"
    "create-data  creates a client data set in FOLDER with generated books; with --system the\n"
    "             set is registered in that system database's data list; --assets N fills the\n"
    "             fixed-asset register with N assets of every method, --properties N lets N\n"
    "             properties (real estate), --edge-cases adds what real offices' books also hold\n"
    "             (a mid-year start, accounts on the lines a total collects, an old asset of long\n"
    "             life, a lease)\n";

// Kept apart from other failures so main can answer it with the usage text and exit code 64
// instead of 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void printVersion() {
    std::cout << "karuneo-admin " << KARUNEO_VERSION << "\n"
              << "Firebird client " << db::ClientLibraryVersion() << "\n";
}

using ArgList = std::vector<std::string>;

// A count of the command line: a whole number from 0 to 100,000,000.
int count(const std::string& value, const std::string& what) {
    // strtol stops at the first character that is not a digit, so "12x" leaves end on 'x' and is
    // refused, as are "-5" and "100000001". An empty string would parse as 0 with end already on
    // the terminator, which is why emptiness is tested on its own.
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || v < 0 || v > 100000000)
        throw UsageError("bad " + what + ": " + value);
    // The range check above keeps v at most 100,000,000, so the narrowing cast cannot overflow.
    return static_cast<int>(v);
}

// The arguments after the command: its FOLDER and its options, with --help and --version
// answered wherever they stand. Nullopt when a request was answered.
std::optional<TParsedArgs> parseCommand(ArgParser& parser, const ArgList& args) {
    // Every command accepts --help (or -h) and --version in any position beside its one FOLDER, on
    // top of the options the caller has already declared on the parser.
    parser.Request("--help", {"-h"}).Request("--version").Positional(1);
    TParsedArgs a;
    // The parser's own errors are reworded into this program's messages; for example "--slots"
    // given without a value becomes "missing --slots N".
    try {
        a = parser.Parse(args);
    } catch (const EUsageError& e) {
        using K = EUsageError::Kind;
        if (e.kind() == K::MissingValue) throw UsageError("missing " + e.option() + " " + e.valueName());
        if (e.kind() == K::UnknownOption || e.kind() == K::UnexpectedArgument)
            throw UsageError("unknown option " + e.argument());
        // Any other kind keeps the parser's text.
        throw UsageError(e.what());
    }
    // An answered request means the command does nothing else, and its caller returns kExitOk.
    if (a.Request() == "--help") {
        std::cout << kUsage;
        return std::nullopt;
    }
    if (a.Request() == "--version") {
        printVersion();
        return std::nullopt;
    }
    if (a.Positional().empty()) throw UsageError("missing FOLDER");
    return a;
}

TAppInfoRec loadAppInfo() {
    TAppInfoRec rec;
    // Read from the executable's own folder, not the working directory. A failed read is only a
    // warning: the record comes back as ReadAppInfo left it and the command goes on.
    auto path = platform::ExecutableDir() / "AppInfo.ini";
    int rc = ReadAppInfo(path, rec);
    if (rc != kAppInfoRead) {
        std::cerr << "karuneo-admin: " << path.string() << " not usable (" << rc
                  << "); using built-in identity\n";
    }
    return rec;
}

int initSystem(const ArgList& args) {
    ArgParser parser;
    parser.Value("--data-root", "DIR").Value("--slots", "N").Value("--registry", "FILE");
    const std::optional<TParsedArgs> a = parseCommand(parser, args);
    // --help or --version was answered, so nothing is created.
    if (!a) return kExitOk;
    admin::InitSystemOptions o;
    o.folder = a->Positional()[0];
    if (auto v = a->Value("--data-root")) o.dataRoot = *v;
    // --slots goes through count, so a value such as "ten" becomes a usage error before any
    // database is touched.
    if (auto v = a->Value("--slots")) o.slots = count(*v, "--slots N");
    if (auto v = a->Value("--registry")) o.registry = *v;
    // InitSystem reports on standard error; a failure reaches main as an exception, which sets the
    // exit code.
    admin::InitSystem(o, loadAppInfo(), std::cerr);
    return kExitOk;
}

int createData(const ArgList& args) {
    ArgParser parser;
    parser.Value("--kind", "KIND").Value("--year", "Y").Value("--seed", "S").Value("--journals", "N");
    parser.Value("--assets", "N").Value("--properties", "N").Flag("--edge-cases").Flag("--empty");
    parser.Value("--system", "FOLDER");
    const std::optional<TParsedArgs> a = parseCommand(parser, args);
    if (!a) return kExitOk;
    admin::CreateDataOptions o;
    o.folder = a->Positional()[0];
    const std::optional<std::string> kind = a->Value("--kind");
    // --kind is checked here rather than by the parser: first that it is present, then that
    // ParseBooksKind knows it. The string itself is what the options carry on.
    if (!kind) throw UsageError("--kind is required");
    o.kind = *kind;
    if (!admin::ParseBooksKind(o.kind)) throw UsageError("unknown kind " + o.kind);
    if (auto v = a->Value("--year")) {
        // The year passes count first and then the narrower range, so "1989" gets the range
        // message while "19x9" gets "bad --year Y".
        o.year = count(*v, "--year Y");
        if (o.year < 1990 || o.year > 2100) throw UsageError("--year must lie between 1990 and 2100");
    }
    // count limits the seed to 0 to 100,000,000 even though the field holds 64 bits.
    if (auto v = a->Value("--seed")) o.seed = static_cast<std::uint64_t>(count(*v, "--seed S"));
    if (auto v = a->Value("--journals")) o.journals = count(*v, "--journals N");
    if (auto v = a->Value("--assets")) o.assets = count(*v, "--assets N");
    if (auto v = a->Value("--properties")) o.properties = count(*v, "--properties N");
    o.edgeCases = a->Has("--edge-cases");
    o.empty = a->Has("--empty");
    if (auto v = a->Value("--system")) o.system = *v;
    admin::CreateData(o, loadAppInfo(), std::cerr);
    return kExitOk;
}

int run(int argc, char** argv) {
    // argv[0], the program's own name, is skipped.
    const ArgList args(argv + 1, argv + argc);
    if (args.empty()) throw UsageError("no command");
    const std::string& command = args[0];
    // The bare word "help" is accepted only here, as the command; after a command only --help and
    // -h are accepted.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version") {
        printVersion();
        return kExitOk;
    }
    // The command's arguments without the command word, so FOLDER is the first positional.
    const ArgList rest(args.begin() + 1, args.end());
    if (command == "init-system") return initSystem(rest);
    if (command == "create-data") return createData(rest);
    // A word that is neither a command nor a request is a usage error, and main prints it with the
    // usage text.
    throw UsageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    // Starts as failure, so any exception handled below ends with a non-zero code.
    int rc = kExitFailed;
    try {
        rc = run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "karuneo-admin: " << e.what() << "\n" << kUsage;
        rc = kExitUsage;
    } catch (const karuneo::db::EDatabaseError& e) {
        std::cerr << "karuneo-admin: database error " << e.gdsCode() << ": " << e.what() << "\n";
        rc = kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << "karuneo-admin: " << e.what() << "\n";
        rc = kExitFailed;
    }
    // Runs after every handled outcome, usage errors included, so the client library is shut down
    // once on each of those paths.
    karuneo::db::ShutdownClientLibrary();
    return rc;
}
