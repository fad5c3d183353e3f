#pragma once
// What the desktop the program works on offers: whether it can be reached at all, asked before
// anything else needs it, so that the program can say so instead of failing deep inside a toolkit;
// and whether it shows see-through parts of windows.

namespace platform {

// On X11: whether the X server named by DISPLAY accepts a connection. Elsewhere always true.
bool desktop_reachable();

// Whether see-through parts of a window show what lies behind. On X11 only while a compositing
// manager runs for the display's default screen (without one they show black); Windows always
// composites.
bool desktop_shows_translucency();

} // namespace platform
