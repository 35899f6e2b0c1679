// A request to stop a run, made from outside the run: by a signal handler of the command-line
// program, or by the thread of the wizard's progress window while the export runs on a worker.
// The run looks at the token at safe points (between stages, between fetched rows, before the
// file is saved) and ends as "stopped" there, so it never leaves half a result behind.
#pragma once

#include <atomic>

namespace karuneo {

// The reason of a stop that was not asked for by a signal (a person pressed a button).
inline constexpr int kStopByRequest = -1;

class TStopToken {
public:
    TStopToken() = default;
    TStopToken(const TStopToken&) = delete;
    TStopToken& operator=(const TStopToken&) = delete;

    // Asks the run to stop. `reason` is the number of the signal that asked, or kStopByRequest;
    // the first reason given is kept. Safe to call from a signal handler and from any thread.
    void RequestStop(int reason = kStopByRequest) noexcept {
        int none = 0;
        reason_.compare_exchange_strong(none, reason == 0 ? kStopByRequest : reason);
    }
    bool StopRequested() const noexcept { return reason_.load() != 0; }
    // 0 while no stop was asked for.
    int Reason() const noexcept { return reason_.load(); }
    // Makes the token usable for another run (the wizard may start the export again).
    void Reset() noexcept { reason_.store(0); }

private:
    // A signal handler may only touch lock-free atomics.
    static_assert(std::atomic<int>::is_always_lock_free);
    std::atomic<int> reason_{0};
};

// Thrown at a safe point once a stop was asked for. It deliberately does not derive from
// std::exception: code that reports the error of one step and goes on with the next must not
// take a stop for such an error; only the run itself catches it.
class EStopRequested {
public:
    explicit EStopRequested(int reason) : reason_(reason) {}
    int Reason() const { return reason_; }

private:
    int reason_;
};

// Throws EStopRequested when `token` is given and a stop was asked for.
inline void ThrowIfStopRequested(const TStopToken* token) {
    if (token != nullptr && token->StopRequested()) throw EStopRequested(token->Reason());
}

}  // namespace karuneo
