// The caller-link tests need an X server: the program starts its own Xvfb on a free display and
// stops it at the end. Without an Xvfb binary every test skips itself and says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "x11_support.h"

namespace karuneo::test {
std::string gX11Unavailable;
}

namespace {

// Xvfb picks a free display itself and writes its number to the pipe given by -displayfd; the
// parent reads up to the newline, so "99\n" gives ":99". If the exec fails, the child exits with
// 127, the read sees end of file, and the empty number leads to -1.
pid_t startXvfb(std::string* display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end so the read ends at end of file once the child exits without
    // writing.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        // When the fork failed there is no child to reap.
        if (pid > 0) waitpid(pid, nullptr, 0);
        return -1;
    }
    *display = ":" + number;
    return pid;
}

// Splits PATH on ':' (falling back to "/usr/bin:/bin" when it is unset) and skips empty entries,
// so "/a::/b" checks only /a and /b.
bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests needs no display, so it returns before Xvfb starts.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    pid_t xvfb = -1;
    std::string display;
    if (!onPath("Xvfb")) {
        karuneo::test::gX11Unavailable = "no Xvfb binary on PATH (scripts/setup installs the package xvfb)";
    } else if ((xvfb = startXvfb(&display)) < 0) {
        karuneo::test::gX11Unavailable = "Xvfb did not start";
    }
    int rc = 0;
    if (karuneo::test::gX11Unavailable.empty()) {
        // Both variables are set before the QApplication is built, which makes Qt connect to this
        // Xvfb through xcb.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        auto app = std::make_unique<QApplication>(argc, argv);
        rc = RUN_ALL_TESTS();
        // The application is destroyed here, while its X server is still running, before Xvfb is
        // stopped.
        app.reset();
    } else {
        rc = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
}
