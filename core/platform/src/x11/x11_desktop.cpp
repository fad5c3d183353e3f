#include "platform/desktop.h"

#include <X11/Xlib.h>

#include <string>

namespace platform {

bool desktop_reachable()
{
    // A refused connection only makes XOpenDisplay return null; no error handler runs.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

bool desktop_shows_translucency()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    const bool composited = XGetSelectionOwner(display, atom) != None;
    XCloseDisplay(display);
    return composited;
}

} // namespace platform
