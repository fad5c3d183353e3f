// What every keyboard does the same way: the look at the window in front before the keys, where
// the keyboard cannot make it part of sending.

#include "platform/keyboard.h"

namespace platform {

Sent Keyboard::send_to(std::string_view chord, WindowHandle window, WindowProbe &windows,
                       std::optional<std::chrono::steady_clock::time_point> due)
{
    // Its look takes no time ahead: the caller slept the whole pause.
    static_cast<void>(due);
    if (windows.foreground() != window)
        return Sent::WindowLeft;
    return send(chord) ? Sent::Keys : Sent::Failed;
}

} // namespace platform
