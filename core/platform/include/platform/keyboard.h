#pragma once
// Global keyboard hook and key synthesis, without Qt.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Which modifiers were held when a key event happened.
struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    friend bool operator==(const Modifiers &, const Modifiers &) = default;
};

// The name of a mouse button press where the system reports one to the hook (X11): the caret
// may have moved, so what was typed before no longer stands in front of it.
inline constexpr char CLICK[] = "click";

// One key event as the hook saw it. Keys the program sent itself are never reported.
struct KeyEvent {
    bool down = false;  // a press (auto-repeat included); false for a release
    // UTF-8: the character produced for a character key, otherwise a lower-case key name such as
    // "space", "backspace", "enter", "caps lock", "alt gr", or CLICK. Empty when the key cannot
    // be named.
    std::string name;
    Modifiers held;  // the modifier state at the moment of the event
    friend bool operator==(const KeyEvent &, const KeyEvent &) = default;
};

// Called from the hook's own thread, one event at a time; it must return quickly.
using KeySink = std::function<void(KeyEvent)>;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Starts reporting every key event on the desktop to sink, except the keys this program sends
    // itself. Replaces an installed hook. Returns false when no hook could be installed.
    virtual bool install(KeySink sink) = 0;
    // Removes the hook; does nothing without one. No event reaches the sink after it returns.
    virtual void remove() = 0;
    // Presses and releases a named key or chord ("backspace", "ctrl+v") in the foreground window.
    // Returns false when the keys could not be sent.
    virtual bool send(std::string_view chord) = 0;
    // From now on the user's keys reach no window (the hook still reports them) until
    // release_keys(); the keys send() sends go through. False when the keys cannot be held: they
    // then go on to the window as usual.
    virtual bool hold_keys() = 0;
    // Sends the keys held since hold_keys() to the foreground window, in the order they were
    // typed, and lets the user's keys through again. Does nothing when no keys are held.
    virtual void release_keys() = 0;
};

// The keyboard of the system the program runs on (X11 or Win32).
std::unique_ptr<Keyboard> make_native_keyboard();

} // namespace platform
