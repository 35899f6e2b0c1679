// karuneo-link answers its options on standard output without opening a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace karuneo {
namespace {

int runLink(const std::string& args, std::string* out) {
    // No display: an option that opened a window would fail here.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" KARUNEO_BINARY_DIR
                            "/karuneo-link' " +
                            args + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out->append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LinkCli, HelpAndVersionWithoutAWindow) {
    std::string help, version;
    EXPECT_EQ(runLink("--help", &help), 0);
    EXPECT_EQ(help.rfind("usage: karuneo-link [--data FOLDER]", 0), 0u) << help;
    EXPECT_NE(help.find("_KARUNEO_POST_MESSAGE"), std::string::npos);
    EXPECT_EQ(runLink("--version", &version), 0);
    EXPECT_EQ(version, std::string("karuneo-link ") + KARUNEO_VERSION + "\n");
}

}  // namespace
}  // namespace karuneo
