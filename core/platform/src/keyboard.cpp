// What every keyboard does the same way: the look at the window in front before the keys, where
// the keyboard cannot make it part of sending.

#include "platform/keyboard.h"

namespace platform {

Sent Keyboard::send_to(std::string_view chord, WindowHandle window, WindowProbe &windows)
{
    if (windows.foreground() != window)
        return Sent::WindowLeft;
    return send(chord) ? Sent::Keys : Sent::Failed;
}

} // namespace platform
