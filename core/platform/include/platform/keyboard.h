#pragma once
// Global keyboard hook and key synthesis, without Qt.

#include "platform/window.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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
    bool down = false; // a press (auto-repeat included); false for a release
    // UTF-8: the character produced for a character key, otherwise a lower-case key name such as
    // "space", "backspace", "enter", "caps lock", "alt gr", or CLICK. Empty when the key cannot
    // be named. A press taken into a dead-key sequence (on X11 also a Compose sequence) is
    // "compose", and the press that ends it is named by the character the sequence types.
    std::string name;
    Modifiers held; // the modifier state at the moment of the event
    // The key reached no window: it was typed while keys were held and waits for pass_on().
    bool held_back = false;
    // The system's own identity of the key, with which pass_on() can send it again.
    std::uint64_t code = 0;
    // Two events say the same when they agree in everything but the system's code.
    friend bool operator==(const KeyEvent &a, const KeyEvent &b)
    {
        return a.down == b.down && a.name == b.name && a.held == b.held && a.held_back == b.held_back;
    }
};

// What Keyboard::send_to() did.
enum class Sent {
    Keys,       // the keys went out
    WindowLeft, // the window was no longer in front: nothing went out
    Failed,     // the keys could not be sent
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
    // As send(), only while window is the one that windows finds in front. Where the keyboard
    // can, it looks together with sending, so that no switch between the look and the keys sends
    // them elsewhere, and the look costs no question of its own. With due, the keys go out no
    // sooner than that, the end of a pause before them that the caller slept until look_ahead()
    // before it: a keyboard that looks with sending asks in that time, and the answer is in when
    // the pause ends.
    virtual Sent send_to(std::string_view chord, WindowHandle window, WindowProbe &windows,
                         std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    // How long before the end of a pause send_to() asks its look at the window in front; none
    // where the keyboard looks apart from sending.
    virtual std::chrono::microseconds look_ahead() const { return {}; }
    // From now on the user's keys reach no window: the hook reports them with held_back set, and
    // each waits for pass_on(); the keys send() sends go through. When it returns, every key that
    // reached a window before has been reported. False when the keys cannot be held: they then go
    // on to the window as usual.
    virtual bool hold_keys() = 0;
    // Sends reported keys to the foreground window as the user typed them: a held-back key goes on
    // for the first time (held-back keys go on in the order they were held), any other again.
    // After a Ctrl+V that send() sent, they wait until the window has what it pastes (at most half
    // a second), where windows paste asynchronously (X11): they stand after it. Returns false
    // when they could not be sent.
    virtual bool pass_on(std::span<const KeyEvent> keys) = 0;
    // Lets the user's keys through again once every held-back key has been passed on (after a
    // Ctrl+V, as pass_on() waits), and returns true. False, still holding, while held-back keys
    // wait for pass_on(): by then every one of them has been reported. Without a hold it returns
    // true.
    virtual bool release_keys() = 0;
};

// The keyboard of the system the program runs on (X11 or Win32).
std::unique_ptr<Keyboard> make_native_keyboard();

} // namespace platform
