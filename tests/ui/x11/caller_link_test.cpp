// The result of a run reaches the caller's window as an X11 client message: in the program's own
// process after a walk through the real window, and from the whole program started with the
// caller's argument.
#include "platform/caller_link.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>

#include "support/scripted_messages.h"
#include "ui/link_app.h"
#include "ui_helpers.h"
#include "ui_main_window.h"
#include "x11_support.h"

namespace karuneo::ui {
namespace {

namespace fs = std::filesystem;

// Fixture for every test below: it skips with the reason main() recorded when no X server could be
// started, and otherwise requires Qt's xcb platform, since the link posts its result through X11.
class CallerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::gX11Unavailable.empty()) GTEST_SKIP() << test::gX11Unavailable;
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
};

// Walks the wizard started with "RECEIVER,1024,VALUE,OUT" to its finish and posts its result.
std::optional<test::PostedMessage> runFor(int value, const fs::path& out, int* exitResult) {
    test::LinkWorld world;
    test::ScriptedMessages messages;
    test::Receiver receiver;
    shell::TCallerLink caller;
    // These fields mirror the parts of the argument the third test passes on the command line:
    // receiver window, message 1024, function value and output path.
    caller.present = true;
    caller.CallerWindow = receiver.window();
    caller.CallerMessage = 1024;
    caller.CallerValue = value;
    caller.CallerPath = out.string();
    {
        // The wizard window lives in an inner scope, so its destructor closes the wizard's
        // connections before the receiver waits; the receiver is declared earlier and outlives it.
        test::WizardWindow w(world, messages, caller);
        w.window.show();
        w.window.Preselect(QString::fromStdString(test::SharedDataSet(admin::BooksKind::General).string()));
        // Three clicks on Next from the preselected data set must land on page5; the fourth starts
        // the run, and the window hides when the run ends.
        for (int i = 0; i < 3; ++i) w.next();
        EXPECT_EQ(w.page(), "page5");
        w.next();
        EXPECT_TRUE(test::WaitFor([&] { return !w.window.isVisible(); }));
        *exitResult = w.wizard.ExitResult();
        // PostResultToCaller returns a log line, which must name the message number that was
        // posted.
        const std::string line = PostResultToCaller(caller, *exitResult);
        EXPECT_NE(line.find("posted message 1024"), std::string::npos) << line;
    }
    return receiver.wait();
}

TEST_F(CallerLinkTest, TheReceiverGetsTheResultOfTheRun) {
    test::TempDir dir;
    // Function value 7 is not one the income-tax file knows: the run fails, and says so.
    int exitResult = -1;
    // With the failed run, the function value comes back unchanged in wParam, lParam is 2, and no
    // output file is written.
    auto posted = runFor(7, dir.path() / "seven.xml", &exitResult);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(exitResult, shell::kExitFailed);
    EXPECT_EQ(posted->message, 1024u);
    EXPECT_EQ(posted->wParam, 7u);
    EXPECT_EQ(posted->lParam, 2u);
    EXPECT_FALSE(fs::exists(dir.path() / "seven.xml"));

    // A fresh world and wizard for the second run; value 3 gives kExitCreated, lParam 0 and the
    // output file.
    posted = runFor(3, dir.path() / "three.xml", &exitResult);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(exitResult, shell::kExitCreated);
    EXPECT_EQ(posted->wParam, 3u);
    EXPECT_EQ(posted->lParam, 0u);
    EXPECT_TRUE(fs::exists(dir.path() / "three.xml"));
}

TEST_F(CallerLinkTest, AWindowThatNoLongerExistsIsLoggedNotFatalAndALiveOneIsRaised) {
    // The receiver's connection closes at the end of this scope, and the X server destroys its
    // window with it, so `gone` names no window.
    std::uint32_t gone = 0;
    {
        test::Receiver receiver;
        gone = receiver.window();
    }
    // The values go in as window, message, wParam and lParam, as the second post shows: its third
    // value, 3, arrives as lParam.
    const platform::TCallerPostResult r = platform::PostToCaller({gone, 1024, 7, 0});
    EXPECT_FALSE(r.posted);
    EXPECT_NE(r.log.find("no longer exists"), std::string::npos) << r.log;
    // A window-manager receiver, so the _NET_ACTIVE_WINDOW request sent to the root reaches it.
    test::Receiver still(true);
    EXPECT_TRUE(platform::PostToCaller({still.window(), 1, 2, 3}).posted) << "the next post still works";
    const auto posted = still.wait();
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->lParam, 3u);
    EXPECT_TRUE(still.activationAsked) << "the caller is brought forward first";
}

// The whole program: started with the caller's argument, cancelled by its Cancel button.
TEST_F(CallerLinkTest, TheProgramPostsACancelToItsCaller) {
    if (system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool to press the buttons";
    test::LinkWorld world;
    test::Receiver receiver;
    const fs::path out = world.root() / "never.xml";
    // The argument has the form "window,message,value,path", the same fields that runFor fills in
    // by hand.
    const std::string arg = std::to_string(receiver.window()) + ",1024,7," + out.string();
    const std::string runtime = (world.root() / "run").string();
    fs::create_directories(runtime);
    // The trailing & runs the program in the background, so system() returns at once; all its
    // output goes to the log that failed assertions print.
    const std::string cmd = "XDG_RUNTIME_DIR='" + runtime +
                            "' QT_QPA_PLATFORM=xcb '" KARUNEO_BINARY_DIR "/karuneo-link' '" + arg + "' > '" +
                            (world.root() / "log").string() + "' 2>&1 &";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // Runs a shell command and returns everything it wrote to stdout.
    auto sh = [](const std::string& c) {
        std::string out;
        FILE* p = popen(c.c_str(), "r");
        char buf[256];
        while (p && fgets(buf, sizeof buf, p)) out += buf;
        if (p) pclose(p);
        return out;
    };
    std::string window;
    // Polls every 100 ms, up to 100 times (about 10 s), for a window with the program's title.
    for (int i = 0; i < 100 && window.empty(); ++i) {
        usleep(100000);
        window = sh("xdotool search --name '所得税のカルネオ' 2>/dev/null | head -1");
    }
    ASSERT_FALSE(window.empty()) << test::ReadBytes(world.root() / "log");
    // Drops the newline xdotool prints after the id, because the id is spliced into later
    // commands.
    window.pop_back();
    // The Cancel button, then "はい" on the question (its default button).
    sh("xdotool windowfocus --sync " + window + " mousemove --window " + window + " 615 414 click 1");
    // The pause gives the question box time to appear before Return is pressed.
    usleep(500000);
    sh("xdotool key Return");
    auto posted = receiver.wait(10000);
    ASSERT_TRUE(posted.has_value()) << test::ReadBytes(world.root() / "log");
    EXPECT_EQ(posted->message, 1024u);
    EXPECT_EQ(posted->wParam, 7u);
    // Across these tests the lParam values are 0 for created, 1 for cancelled and 2 for failed.
    EXPECT_EQ(posted->lParam, 1u) << "cancelled";
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace karuneo::ui
