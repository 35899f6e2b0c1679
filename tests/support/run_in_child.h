// Runs a test's body in a forked child, so that it may change process-wide state (signal
// handlers, the umask, limits, the user) without touching the other tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace karuneo::test {

// The child's exit code, -1 when it did not exit normally (a signal ended it).
inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace karuneo::test
