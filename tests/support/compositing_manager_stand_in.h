#pragma once
// Stands for a compositing manager on a test's X server: while it lives, a window of its own
// connection owns the selection _NET_WM_CM_S0, as a running manager does. It composites nothing.

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

class CompositingManagerStandIn {
public:
    CompositingManagerStandIn() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t manager = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, manager, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char *name = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        if (!atom)
            return;
        xcb_set_selection_owner(connection_, manager, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        // A round trip: the server has made it the owner before anyone asks.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        running_ = true;
    }

    // The manager ends: its connection closes, and with it the selection's owner.
    ~CompositingManagerStandIn() { xcb_disconnect(connection_); }

    CompositingManagerStandIn(const CompositingManagerStandIn &) = delete;
    CompositingManagerStandIn &operator=(const CompositingManagerStandIn &) = delete;

    bool running() const { return running_; }

private:
    xcb_connection_t *connection_;
    bool running_ = false;
};
