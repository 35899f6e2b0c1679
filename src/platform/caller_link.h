// The result handed to the program that started the link: an X11 client message to its window,
// which is brought forward first. The connection to the X server is this module's own, so it
// works whatever toolkit the program uses.
#pragma once

#include <cstdint>
#include <string>

namespace karuneo::platform {

// The type of the client message that carries the result.
inline constexpr const char* kPostMessageAtom = "_KARUNEO_POST_MESSAGE";

struct TCallerPost {
    std::uint32_t window = 0;  // the caller's X11 window id
    int message = 0;           // data.l[0]
    int wParam = 0;            // data.l[1]
    int lParam = 0;            // data.l[2]
};

struct TCallerPostResult {
    bool posted = false;
    // One line for the log: what was sent, or why nothing was.
    std::string log;
};

// Asks the window manager to activate the caller's window (_NET_ACTIVE_WINDOW) and sends it the
// result. `display` names the X display (empty: $DISPLAY). A window that no longer exists, or a
// display that cannot be reached, gives posted = false and the reason; nothing throws.
TCallerPostResult PostToCaller(const TCallerPost& post, const std::string& display = {});

}  // namespace karuneo::platform
