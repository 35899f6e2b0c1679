// The programs' own options as a user meets them: --help and --version answered on standard output
// with exit code 0 and without a window, bad usage ended with 64 and explained on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "db/database.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;

// Each case launches a built program through the shell with popen, with the display variables
// removed so no window can open. It reads standard output from the pipe and standard error from a
// file in a temporary folder, and records the exit status. ProgramRun holds these three results,
// and its code stays -1 when the pipe cannot be opened or the program does not exit normally. The
// first test expects help and version text on standard output with code 0. The second expects code
// 64, empty output, and a message line followed by the usage on standard error.
struct ProgramRun {
    int code = -1;
    std::string out, err;
};

// Runs a program of the build with no display to open a window on.
ProgramRun runProgram(const std::string& program, const std::string& args) {
    test::TempDir dir;
    const fs::path errFile = dir.path() / "stderr";
    // Only the program path is single-quoted; args are left bare so the shell splits them into
    // separate arguments, and standard error is redirected into the file.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KARUNEO_BINARY_DIR "/" +
                            program + "' " + args + " 2>'" + errFile.string() + "'";
    ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) run.out.append(buf, n);
    const int status = pclose(pipe);
    // A program killed by a signal gets -1, which can match neither 0 nor 64.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after pclose, once the program has ended and finished writing; a
    // missing or empty file gives an empty string.
    std::ifstream in(errFile, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TEST(ProgramOptions, HelpAndVersionOnStandardOutput) {
    const std::string firebird = "Firebird client " + db::ClientLibraryVersion() + "\n";
    struct Case {
        std::string program, args;
        std::string versionRest;  // what --version says after the program's and the client's lines
    } cases[] = {
        {"karuneo-export", "--bogus", ""},
        {"karuneo-admin", "create-data --bogus", ""},
        {"karuneo-link", "--bogus", "Qt [0-9]+\\.[0-9]+\\.[0-9]+\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The third form puts --help after an otherwise bad argument, for example "karuneo-admin
        // create-data --bogus --help", and still expects help with code 0.
        for (const std::string& args : {std::string("--help"), std::string("-h"), c.args + " --help"}) {
            SCOPED_TRACE(args);
            const ProgramRun help = runProgram(c.program, args);
            EXPECT_EQ(help.code, 0) << help.err;
            // rfind with position 0 returns 0 only when the output begins with the prefix.
            EXPECT_EQ(help.out.rfind("usage: " + c.program + " ", 0), 0u) << help.out;
            EXPECT_EQ(help.err, "");
        }
        const ProgramRun version = runProgram(c.program, "--version");
        EXPECT_EQ(version.code, 0) << version.err;
        const std::string head = c.program + " " + KARUNEO_VERSION + "\n" + firebird;
        EXPECT_EQ(version.out.substr(0, head.size()), head);
        // std::min keeps substr from throwing when the output is shorter than head. regex_match
        // must cover the whole rest, so an empty pattern allows nothing more, and the karuneo-link
        // pattern allows exactly one line of three dot-separated numbers.
        EXPECT_TRUE(std::regex_match(version.out.substr(std::min(head.size(), version.out.size())),
                                     std::regex(c.versionRest)))
            << version.out;
        EXPECT_EQ(version.err, "");
    }
}

TEST(ProgramOptions, BadUsageEndsWith64AndSaysWhyOnStandardError) {
    struct Case {
        std::string program, args, message;
    } cases[] = {
        {"karuneo-export", "--bogus", "unknown argument --bogus"},
        {"karuneo-export", "--data x --out y stray", "unknown argument stray"},
        {"karuneo-export", "--data x --out", "--out needs a value"},
        {"karuneo-export", "--data x --data y --out z", "--data is given more than once"},
        {"karuneo-export", "--data x --out y --breakdowns=1", "--breakdowns takes no value"},
        {"karuneo-export", "--data x --out y --function-id 12x", "bad --function-id 12x"},
        {"karuneo-export", "--out y", "--data FOLDER is required"},
        {"karuneo-admin", "", "no command"},
        {"karuneo-admin", "frobnicate", "unknown command frobnicate"},
        {"karuneo-admin", "init-system", "missing FOLDER"},
        {"karuneo-admin", "init-system x y", "unknown option y"},
        {"karuneo-admin", "init-system x --slots", "missing --slots N"},
        {"karuneo-admin", "init-system x --slots ten", "bad --slots N: ten"},
        {"karuneo-admin", "create-data x --kind general --kind general", "--kind is given more than once"},
        {"karuneo-admin", "create-data x", "--kind is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args);
        const ProgramRun run = runProgram(c.program, c.args);
        EXPECT_EQ(run.code, 64);
        EXPECT_EQ(run.out, "");
        // The message must be the first line of standard error, prefixed with the program's name
        // and a colon; the usage may follow anywhere after it.
        EXPECT_EQ(run.err.rfind(c.program + ": " + c.message + "\n", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: " + c.program + " "), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace karuneo
