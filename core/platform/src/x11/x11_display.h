#pragma once
// Connections to the X server that report protocol errors quietly instead of ending the process.

#include <X11/Xlib.h>

namespace platform::x11 {

// Opens a connection to $DISPLAY; nullptr when there is none. Protocol errors on it are
// swallowed, and losing the server marks it lost instead of ending the process.
Display *open_display();
void close_display(Display *display);
// True once the server behind display has gone; it must then only be closed.
bool connection_lost(Display *display);

} // namespace platform::x11
