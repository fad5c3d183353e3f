#pragma once
// The core keyboard mapping as the key events were typed: loaded once, then kept current from the
// recorded ChangeKeyboardMapping requests (xdotool remaps a spare key code for each character that
// the layout lacks, and restores it right after).

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::x11 {

class Keymap {
public:
    void load(Display *display);
    void change(unsigned first_keycode, unsigned per_keycode, const std::uint32_t *keysyms, unsigned keycodes);
    // The keysym a key press produces with the recorded modifier state.
    KeySym lookup(unsigned keycode, unsigned state) const;

private:
    std::vector<std::vector<KeySym>> keysyms_;  // indexed by key code
};

// The listener's name of a key: its character, or a lower-case name ("space", "shift", ...).
std::string key_name(KeySym keysym);

} // namespace platform::x11
