#include "platform/desktop.h"

#include <X11/Xlib.h>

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

} // namespace platform
