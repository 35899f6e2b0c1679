#include "platform/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include "support/run_in_child.h"

namespace karuneo::platform {
namespace {
using karuneo::test::RunInChild;

TEST(StopSignals, StopSignalsReachTheTokenAndABrokenPipeEndsNothing) {
    // In a child: should the handlers not be in place, the signals end it, not the test program.
    const int rc = RunInChild([] {
        TStopToken token;
        {
            TStopSignals signals(token);
            for (int s : {SIGINT, SIGTERM, SIGHUP}) {
                token.Reset();
                ::raise(s);
                if (token.Reason() != s) return 1;
            }
            token.Reset();
            ::raise(SIGTERM);
            ::raise(SIGINT);
            if (token.Reason() != SIGTERM) return 2;  // the first reason is kept
            ::raise(SIGPIPE);
            try {
                TStopSignals second(token);
                return 3;
            } catch (const std::logic_error&) {
            }
        }
        // The earlier actions are back: SIGTERM ends the process again.
        ::raise(SIGTERM);
        return 4;
    });
    EXPECT_EQ(rc, -1) << "1: a stop signal missed, 2: reason not kept, 3: two routes, 4: not restored";
    EXPECT_STREQ(StopReasonName(SIGTERM), "SIGTERM");
    EXPECT_STREQ(StopReasonName(kStopByRequest), "a request");
}

TEST(StopSignals, ClosedStandardStreamsAreOpenedOnNullSoNoFileTakesTheirNumbers) {
    const int rc = RunInChild([] {
        ::close(0);
        ::close(2);
        OpenMissingStandardStreams();
        if (::fcntl(0, F_GETFD) == -1 || ::fcntl(2, F_GETFD) == -1) return 1;
        int fd = ::open("/dev/null", O_RDONLY);
        return fd > 2 ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: still closed, 2: a new file took a standard number";
}

}  // namespace
}  // namespace karuneo::platform
