// A small receiver for the caller link: an X11 window of its own connection that waits for the
// client message the link program posts.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace karuneo::test {

// Why the X11 tests cannot run; empty when they can.
extern std::string gX11Unavailable;

struct PostedMessage {
    std::uint32_t message, wParam, lParam;
};

class Receiver {
public:
    // `windowManager`: the receiver also takes the requests sent to the root window, as a window
    // manager does, so it sees the request to activate its window.
    explicit Receiver(bool windowManager = false) : c_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        if (windowManager) {
            const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
            xcb_change_window_attributes(c_, screen->root, XCB_CW_EVENT_MASK, &mask);
        }
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        atom_ = intern("_KARUNEO_POST_MESSAGE");
        activeAtom_ = intern("_NET_ACTIVE_WINDOW");
        xcb_flush(c_);
    }
    ~Receiver() { xcb_disconnect(c_); }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    std::uint32_t window() const { return window_; }

    // The next posted message, waiting up to `ms`.
    std::optional<PostedMessage> wait(int ms = 5000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                std::optional<PostedMessage> got;
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                    if (m->type == activeAtom_ && m->window == window_) activationAsked = true;
                    if (m->type == atom_ && m->window == window_)
                        got = PostedMessage{m->data.data32[0], m->data.data32[1], m->data.data32[2]};
                }
                std::free(e);
                if (got) return got;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    // A request to activate the window reached the root window (window-manager receivers only).
    bool activationAsked = false;

private:
    xcb_atom_t intern(const char* name) {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
    xcb_atom_t atom_ = 0;
    xcb_atom_t activeAtom_ = 0;
};

}  // namespace karuneo::test
