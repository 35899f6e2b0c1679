#include "platform/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "core/unique_fd.h"

namespace karuneo::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The token the handler reaches; only a lock-free atomic may be touched from a handler.
std::atomic<TStopToken*> g_token{nullptr};
static_assert(std::atomic<TStopToken*>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
    const int savedErrno = errno;
    if (TStopToken* token = g_token.load()) token->RequestStop(signal);
    errno = savedErrno;
}

}  // namespace

TStopSignals::TStopSignals(TStopToken& token) {
    TStopToken* none = nullptr;
    if (!g_token.compare_exchange_strong(none, &token))
        throw std::logic_error("stop signals are already routed to a token");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    // Interrupted system calls resume: the run notices the stop at its next safe point.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, s);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], kSignals[i] == SIGPIPE ? &ignore : &action, &previous_[i]);
    }
}

TStopSignals::~TStopSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    g_token.store(nullptr);
}

const char* StopReasonName(int reason) {
    switch (reason) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a request";
    }
}

void OpenMissingStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one: the lower ones are open.
        UniqueFd opened(::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY));
        // The standard stream stays open for the rest of the process.
        if (opened.get() == fd) (void)opened.release();
    }
}

}  // namespace karuneo::platform
