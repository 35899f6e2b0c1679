#include "core/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace karuneo {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int openNull() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
}

TEST(UniqueFd, ClosesWhatItOwnsExactlyOnce) {
    int raw = openNull();
    {
        UniqueFd fd(raw);
        EXPECT_TRUE(fd);
        EXPECT_EQ(fd.get(), raw);
    }
    EXPECT_FALSE(isOpen(raw));

    // Reset closes the old descriptor and owns the new one.
    const int first = openNull();
    const int second = openNull();
    UniqueFd fd(first);
    fd.reset(second);
    EXPECT_FALSE(isOpen(first));
    EXPECT_TRUE(isOpen(second));
    fd.reset();
    EXPECT_FALSE(fd);
    EXPECT_FALSE(isOpen(second));

    // Released: open, and no longer this object's to close.
    raw = openNull();
    {
        UniqueFd given(raw);
        EXPECT_EQ(given.release(), raw);
        EXPECT_FALSE(given);
    }
    EXPECT_TRUE(isOpen(raw));
    ::close(raw);
}

TEST(UniqueFd, MovesCarryTheOwnership) {
    const int a = openNull();
    const int b = openNull();
    UniqueFd first(a);
    UniqueFd moved(std::move(first));
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(moved.get(), a);

    UniqueFd target(b);
    target = std::move(moved);
    EXPECT_FALSE(isOpen(b));  // the target's own descriptor is closed
    EXPECT_EQ(target.get(), a);
    EXPECT_TRUE(isOpen(a));

    UniqueFd& self = target;
    target = std::move(self);
    EXPECT_EQ(target.get(), a);
    EXPECT_TRUE(isOpen(a));
}

TEST(UniqueFd, AFailedOpenHoldsNothingAndItsErrorSurvivesTheCleanUp) {
    UniqueFd failed(::open("/nonexistent/karuneo", O_RDONLY));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.get(), -1);

    // A failure read after the descriptor of the failed work is closed is still that failure.
    UniqueFd fd(openNull());
    errno = ENOSPC;
    fd.reset();
    EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace karuneo
