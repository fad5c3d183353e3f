#pragma once
// Whether the desktop the program works on can be reached at all, asked before anything else
// needs it, so that the program can say so instead of failing deep inside a toolkit.

namespace platform {

// On X11: whether the X server named by DISPLAY accepts a connection. Elsewhere always true.
bool desktop_reachable();

} // namespace platform
