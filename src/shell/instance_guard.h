// The single-instance guards of the link program: it refuses to start while the accounting
// product, its tools or another link program runs, and holds its own mutex for its lifetime.
#pragma once

#include <optional>
#include <string>

#include "platform/named_mutex.h"

namespace karuneo::shell {

inline constexpr const char* kProductMutex = "MOORVANE000";
inline constexpr const char* kToolsMutex = "MOORVANE_TOOLS";
inline constexpr const char* kLinkMutex = "KARUNEO_RENDO";

inline constexpr const char* kProductRunningText =
    "QUILLEX財務が起動しています。同時に起動することは出来ません。";
inline constexpr const char* kToolsRunningText =
    "QUILLEX財務ツールが起動しています。同時に起動することは出来ません。";
inline constexpr const char* kAlreadyRunningText = "アプリケーションは既に起動しています。";

struct TInstanceGuard {
    std::optional<platform::NamedMutex> mutex;  // held while the program runs
    std::string refusal;                        // the information to show when it may not start
    explicit operator bool() const { return mutex.has_value(); }
};

// Tests the three mutexes in their order and takes the link program's own.
TInstanceGuard AcquireInstance();

}  // namespace karuneo::shell
