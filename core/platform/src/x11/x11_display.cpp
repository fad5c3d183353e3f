#include "x11_display.h"

#include <mutex>
#include <set>

namespace platform::x11 {

namespace {

std::mutex displays_mutex;
std::set<Display *> quiet_displays;
std::set<Display *> lost_displays;
XErrorHandler previous_handler = nullptr;
XIOErrorHandler previous_io_handler = nullptr;

// A window can vanish between two requests; that must not end the program. Errors on
// connections of other code go to the handler that was there before.
int quiet_error_handler(Display *display, XErrorEvent *error)
{
    XErrorHandler previous;
    {
        std::lock_guard lock(displays_mutex);
        if (quiet_displays.count(display))
            return 0;
        previous = previous_handler;
    }
    return previous ? previous(display, error) : 0;
}

// Xlib would end the process when the server goes away (for example when xvfb-run stops it);
// the owner of the connection notices instead and winds down.
void mark_lost(Display *display, void *)
{
    std::lock_guard lock(displays_mutex);
    lost_displays.insert(display);
}

int quiet_io_error_handler(Display *display)
{
    XIOErrorHandler previous;
    {
        std::lock_guard lock(displays_mutex);
        if (quiet_displays.count(display)) {
            lost_displays.insert(display);
            return 0;  // Xlib then calls the exit handler, which does not exit
        }
        previous = previous_io_handler;
    }
    return previous ? previous(display) : 0;
}

} // namespace

Display *open_display()
{
    static std::once_flag handler_installed;
    std::call_once(handler_installed, [] {
        XErrorHandler previous = XSetErrorHandler(quiet_error_handler);
        XIOErrorHandler previous_io = XSetIOErrorHandler(quiet_io_error_handler);
        std::lock_guard lock(displays_mutex);
        previous_handler = previous;
        previous_io_handler = previous_io;
    });
    Display *display = XOpenDisplay(nullptr);
    if (display) {
        XSetIOErrorExitHandler(display, mark_lost, nullptr);
        std::lock_guard lock(displays_mutex);
        quiet_displays.insert(display);
    }
    return display;
}

void close_display(Display *display)
{
    if (!display)
        return;
    bool lost;
    {
        std::lock_guard lock(displays_mutex);
        lost = lost_displays.erase(display) > 0;
    }
    // Xlib may still hold the lock of a connection that broke mid-request: closing it would hang.
    if (!lost)
        XCloseDisplay(display);
    std::lock_guard lock(displays_mutex);
    quiet_displays.erase(display);
}

bool connection_lost(Display *display)
{
    std::lock_guard lock(displays_mutex);
    return lost_displays.count(display) > 0;
}

} // namespace platform::x11
