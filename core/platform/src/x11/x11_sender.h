#pragma once
// Keys this program sends through XTest, on a connection of their own, and the user's keys held
// back while an expansion runs: a keyboard grab takes them, and they are sent on afterwards in the
// order typed. Every key sent is noted in OwnKeys, so the recording leaves it out.

#include "own_keys.h"

#include <X11/Xlib.h>

#include <mutex>
#include <string_view>

namespace platform::x11 {

class Sender {
public:
    explicit Sender(OwnKeys &own_keys) : own_keys_(own_keys) {}
    ~Sender();
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

    bool send(std::string_view chord);
    bool hold();
    void release();

private:
    Display *display();  // with mutex_ held; opened on first use, again after the server was lost
    void fake(unsigned keycode, bool press);
    // Ends the grab and sends the keys it took, all while the server is grabbed, so no other
    // client's keys get between; with mutex_ held.
    void release_held();

    OwnKeys &own_keys_;
    std::mutex mutex_;
    Display *display_ = nullptr;
    bool holding_ = false;
};

} // namespace platform::x11
