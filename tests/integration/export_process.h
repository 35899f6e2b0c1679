// Whole-process tests of karuneo-export: a temporary data root and registry naming the installed
// product, the program run as a process, and a byte comparison of the file it writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "admin/admin_commands.h"
#include "core/app_info.h"
#include "core/cp932.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace karuneo::test {

namespace fs = std::filesystem;

// Compares the file's bytes with the expected document (UTF-8 here, Shift_JIS in the file). Equal
// files pass; otherwise the message shows where they part, not two whole documents.
inline ::testing::AssertionResult SameFile(const std::string& actual, const std::string& expectedUtf8) {
    const std::string expected = Utf8ToCp932(expectedUtf8);
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    const std::size_t from = i < 80 ? 0 : i - 80;
    return ::testing::AssertionFailure()
           << "files differ at byte " << i << " (actual " << actual.size() << " bytes, expected "
           << expected.size() << ")\n  actual:   ..." << Cp932ToUtf8(actual.substr(from, 200))
           << "\n  expected: ..." << Cp932ToUtf8(expected.substr(from, 200));
}

class ExportProcessTest : public ::testing::Test {
protected:
    void SetUp() override { writeRegistry(); }

    void writeRegistry() {
        // The installed product as the registry names it; its name carries a character that
        // Shift_JIS cannot hold.
        TAppInfoRec app;
        if (ReadAppInfo(fs::path(KARUNEO_BINARY_DIR) / "AppInfo.ini", app) != kAppInfoRead)
            app = DefaultAppInfo();
        // A registry file that starts with a byte-order mark holds UTF-8, as the real registry
        // holds Unicode.
        std::ofstream(dir_.path() / "registry.ini", std::ios::binary) << "\xEF\xBB\xBF";
        platform::Registry registry(dir_.path() / "registry.ini");
        registry.writeValue(admin::InstalledProductKey(app), "Product", "会計𠮷");
        registry.writeValue(admin::InstalledProductKey(app), "Version", "8.1.0");
    }

    // Runs karuneo-export (or `program`) with its folders, registry and documents folder inside
    // the test's own folder; standard error and output go to `log`.
    int run(const std::string& args, std::string* log = nullptr,
            const std::string& program = KARUNEO_BINARY_DIR "/karuneo-export") {
        const std::string home = (dir_.path() / "home").string();
        const std::string cmd = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "' KARUNEO_DATA_ROOT='" +
                                (dir_.path() / "root").string() + "' KARUNEO_REGISTRY='" +
                                (dir_.path() / "registry.ini").string() + "' '" + program + "' " + args +
                                " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return -1;
        std::string output;
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
        const int status = pclose(pipe);
        if (log) *log = output;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the export of `data` and returns the file's bytes.
    std::string exportOf(const fs::path& data, const std::string& options) {
        const fs::path out = dir_.path() / (data.filename().string() + ".xml");
        std::string log;
        const int rc = run("--data '" + data.string() + "' --out '" + out.string() + "' " + options, &log);
        EXPECT_EQ(rc, 0) << log;
        std::ifstream in(out, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    test::TempDir dir_;
};

}  // namespace karuneo::test
