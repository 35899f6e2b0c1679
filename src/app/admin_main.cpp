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
#include "db/database.h"
#include "db/database_error.h"
#include "platform/folders.h"

namespace {

using namespace karuneo;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;

const char* const kUsage =
    "usage: karuneo-admin init-system FOLDER [--data-root DIR] [--slots N] [--registry FILE]\n"
    "       karuneo-admin create-data FOLDER --kind general|real-estate|agriculture|corporate\n"
    "                     [--year Y] [--seed S] [--journals N] [--assets N] [--properties N]\n"
    "                     [--edge-cases] [--empty] [--system FOLDER]\n"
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

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    Args(int argc, char** argv) : args_(argv + 1, argv + argc) {}
    bool empty() const { return pos_ >= args_.size(); }
    std::string next(const char* what) {
        if (empty()) throw UsageError(std::string("missing ") + what);
        return args_[pos_++];
    }
    int nextInt(const char* what) {
        std::string s = next(what);
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        if (s.empty() || *end != '\0' || v < 0 || v > 100000000) throw UsageError(std::string("bad ") + what + ": " + s);
        return static_cast<int>(v);
    }

private:
    std::vector<std::string> args_;
    std::size_t pos_ = 0;
};

TAppInfoRec loadAppInfo() {
    TAppInfoRec rec;
    auto path = platform::ExecutableDir() / "AppInfo.ini";
    int rc = ReadAppInfo(path, rec);
    if (rc != kAppInfoRead) {
        std::cerr << "karuneo-admin: " << path.string() << " not usable (" << rc << "); using built-in identity\n";
    }
    return rec;
}

int initSystem(Args& args) {
    admin::InitSystemOptions o;
    o.folder = args.next("FOLDER");
    while (!args.empty()) {
        std::string opt = args.next("option");
        if (opt == "--data-root") o.dataRoot = args.next("--data-root DIR");
        else if (opt == "--slots") o.slots = args.nextInt("--slots N");
        else if (opt == "--registry") o.registry = args.next("--registry FILE");
        else throw UsageError("unknown option " + opt);
    }
    admin::InitSystem(o, loadAppInfo(), std::cerr);
    return kExitOk;
}

int createData(Args& args) {
    admin::CreateDataOptions o;
    o.folder = args.next("FOLDER");
    bool kindGiven = false;
    while (!args.empty()) {
        std::string opt = args.next("option");
        if (opt == "--kind") {
            o.kind = args.next("--kind KIND");
            if (!admin::ParseBooksKind(o.kind)) throw UsageError("unknown kind " + o.kind);
            kindGiven = true;
        } else if (opt == "--year") {
            o.year = args.nextInt("--year Y");
            if (o.year < 1990 || o.year > 2100) throw UsageError("--year must lie between 1990 and 2100");
        } else if (opt == "--seed") {
            o.seed = static_cast<std::uint64_t>(args.nextInt("--seed S"));
        } else if (opt == "--journals") {
            o.journals = args.nextInt("--journals N");
        } else if (opt == "--assets") {
            o.assets = args.nextInt("--assets N");
        } else if (opt == "--properties") {
            o.properties = args.nextInt("--properties N");
        } else if (opt == "--edge-cases") {
            o.edgeCases = true;
        } else if (opt == "--empty") {
            o.empty = true;
        } else if (opt == "--system") {
            o.system = args.next("--system FOLDER");
        } else {
            throw UsageError("unknown option " + opt);
        }
    }
    if (!kindGiven) throw UsageError("--kind is required");
    admin::CreateData(o, loadAppInfo(), std::cerr);
    return kExitOk;
}

int run(int argc, char** argv) {
    Args args(argc, argv);
    if (args.empty()) throw UsageError("no command");
    std::string command = args.next("command");
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "karuneo-admin " << KARUNEO_VERSION << "\n";
        return kExitOk;
    }
    if (command == "init-system") return initSystem(args);
    if (command == "create-data") return createData(args);
    throw UsageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    int rc = kExitFailed;
    try {
        rc = run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "karuneo-admin: " << e.what() << "\n" << kUsage;
        rc = kExitUsage;
    } catch (const karuneo::db::DatabaseError& e) {
        std::cerr << "karuneo-admin: database error " << e.gdsCode() << ": " << e.what() << "\n";
        rc = kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << "karuneo-admin: " << e.what() << "\n";
        rc = kExitFailed;
    }
    karuneo::db::ShutdownClientLibrary();
    return rc;
}
