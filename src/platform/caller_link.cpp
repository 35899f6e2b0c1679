/*
 * Hands a result to the caller's X11 window over a connection opened for this call alone. The
 * unique_ptr closes the connection on every return. An activation request goes to the root window
 * of the connection's screen, then the result goes to the window itself as a checked client
 * message. X errors and an unreachable display come back as a log line in the result rather than
 * as an exception.
 */
#include "platform/caller_link.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace karuneo::platform {

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// only_if_exists is 0, so the server creates the atom when it is missing; a failed reply yields
// XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // xcb allocates the reply with malloc, so the caller frees it.
    std::free(reply);
    return atom;
}

// Zeroed so the unused data words are 0; format 32 makes the receiver read the data as five 32-bit
// words.
xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    return event;
}

}  // namespace

TCallerPostResult PostToCaller(const TCallerPost& post, const std::string& display) {
    TCallerPostResult result;
    const std::string target = "window " + std::to_string(post.window);
    // Checked before connecting, so a missing window id never touches the display.
    if (post.window == 0) {
        result.log = "no caller window: the result is not posted";
        return result;
    }
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, ConnectionCloser> conn(
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    if (!conn || xcb_connection_has_error(conn.get())) {
        // A null display name makes xcb_connect use $DISPLAY, so the log names that value, or
        // "(none)" when it is unset.
        const char* named = display.empty() ? std::getenv("DISPLAY") : display.c_str();
        result.log = std::string("the X display ") + (named ? named : "(none)") +
                     " cannot be reached: the result for " + target + " is not posted";
        return result;
    }
    xcb_connection_t* c = conn.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // xcb_connect reports which screen the display name chose; with fewer screens than that, root
    // stays NONE and activation is skipped.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const xcb_window_t root =
        screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);

    // The caller comes to the front first, as the result is meant for the person at it.
    if (root != XCB_WINDOW_NONE) {
        xcb_client_message_event_t activate = clientMessage(post.window, internAtom(c, "_NET_ACTIVE_WINDOW"));
        activate.data.data32[0] = 1;  // asked for by an application
        activate.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with the substructure masks, the way window-manager requests travel; it
        // is unchecked, so its failure is never reported.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&activate));
    }

    xcb_client_message_event_t event = clientMessage(post.window, internAtom(c, kPostMessageAtom));
    // The ints are converted to 32-bit words, so a negative value such as -1 arrives as
    // 0xFFFFFFFF.
    event.data.data32[0] = static_cast<std::uint32_t>(post.message);
    event.data.data32[1] = static_cast<std::uint32_t>(post.wParam);
    event.data.data32[2] = static_cast<std::uint32_t>(post.lParam);
    // With no event mask and propagate 0, only the window's owner receives it. The checked form
    // lets xcb_request_check wait for the server's verdict on this request.
    xcb_void_cookie_t cookie = xcb_send_event_checked(c, 0, post.window, XCB_EVENT_MASK_NO_EVENT,
                                                      reinterpret_cast<const char*>(&event));
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        // XCB_WINDOW is the BadWindow error, meaning the id no longer names a window.
        const int code = error->error_code;
        std::free(error);
        result.log = target +
                     (code == XCB_WINDOW ? " no longer exists"
                                         : " refused the message (X error " + std::to_string(code) + ")") +
                     ": the result is not posted";
        return result;
    }
    // posted only means the server accepted the send, not that the caller acted on it.
    result.posted = true;
    result.log = "posted message " + std::to_string(post.message) + " (" + std::to_string(post.wParam) +
                 ", " + std::to_string(post.lParam) + ") to " + target;
    return result;
}

}  // namespace karuneo::platform
