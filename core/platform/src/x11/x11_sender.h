#pragma once
// Keys this program sends through XTest, on a connection of its own, and the user's keys held
// back while an expansion runs: a keyboard grab takes them, and each goes on when the listener
// passes it on. The recording knows this connection's requests (resource_base()) and so tells
// the keys it sends, and those its grab takes, from the rest.

#include "hold_progress.h"
#include "x11_front.h"

#include <X11/Xlib.h>
#include <platform/keyboard.h>

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::x11 {

class Sender {
public:
    explicit Sender(HoldProgress &progress) : progress_(progress) {}
    ~Sender();
    Sender(const Sender &) = delete;
    Sender &operator=(const Sender &) = delete;

    // Opens the sending connection ahead of the first expansion, whose hold would otherwise wait
    // for it while the user types on. False when the server cannot be reached.
    bool open();
    // Sends the chord; with only_to, only while that window is in front, looked at under the same
    // server grab as the keys go out. With due, the keys go out no sooner than that; the look is
    // asked look_ahead() before it.
    Sent send(std::string_view chord, std::optional<Window> only_to = std::nullopt,
              std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    // About how long the look at the window in front takes to be answered, from when it was meant
    // to be asked (the thread that asks may wake late for it): the slowest of the last few, with a
    // margin.
    std::chrono::microseconds look_ahead() const { return std::chrono::microseconds(look_ahead_us_.load()); }
    bool hold();
    // On the recording's thread, as a Space is reported: asks which window has the focus without
    // waiting for the answer, so that a hold for a command ended by that Space finds it at hand
    // rather than asking the server once more. Left out while the sender is busy.
    void ask_focus_ahead();
    bool pass_on(std::span<const KeyEvent> keys);
    bool release();
    // Sends on every held key not passed on yet and ends holding (the hook is going).
    void let_go();
    // The resource base of the sending connection, 0 before it is open.
    XID resource_base() const { return resource_base_; }

private:
    struct Key {
        unsigned code;
        bool press;
        unsigned state = 0; // the modifier state it was typed with
    };

    Display *display(); // with mutex_ held; opened on first use, again after the server was lost
    // The reply to the grab taken again after the last keys went out; holding_ ends if it failed.
    void finish_grab();
    // After a Ctrl+V: until the clipboard's content has been handed to a window that asked for it.
    void await_paste();
    // Moves the key events the grab took from the connection's queue to grabbed_.
    void take_grabbed();
    // The program's own chord, with the keys down as begin_sending() found them: the modifiers the
    // user holds are up for it and down again after it.
    void send_chord(const std::vector<Key> &keys, std::bitset<256> down);
    // The user's keys again: each press as a whole keystroke with the modifiers it was typed
    // with, whatever the user holds now; the modifiers are as the user holds them after. The
    // release of a key pressed before the hold goes on too. With last, the hold ends with it. A
    // key that another program's grab takes (a window manager's shortcut) holds up the keys
    // after it until that program has the keyboard, and again until it let it go.
    void replay(const std::vector<Key> &keys, bool last = false);
    // The held modifiers (as in a key event's state) of which a key is down.
    unsigned modifiers_held(const std::bitset<256> &down) const;
    // Whether a key typed so could be another program's shortcut: typed with Ctrl, Alt or Super,
    // or no character.
    bool may_be_shortcut(const Key &key);
    // With the server grabbed, right after a key's press: whether another program's grab has the
    // keyboard, as a window manager's has from the press of its shortcut. The sender's own grab,
    // asked to find out, is refused then, and let go at once when taken.
    bool taken_by_another();
    // Lets the server serve other programs until the wait ends, and grabs it again; what until said.
    bool let_others_run(const std::function<bool()> &until);
    // Which of the keys are releases of keys whose presses reached the window before the hold.
    std::vector<bool> lone_releases(const std::vector<Key> &keys);
    // Drops the presses made into the grab, which has ended, from the connection's queue.
    void forget_own_presses();
    // Around sending: the server serves no other program, and the keyboard grab is let go; with
    // mutex_ held. begin_sending() returns the keys down now; with only_to, nothing when that
    // window is no longer in front, and then sending is over.
    // The keys of press_first are pressed into the grab before it is let go, and are down in
    // the keys returned. With due, the keyboard grab is let go no sooner than that.
    std::optional<std::bitset<256>>
    begin_sending(std::optional<Window> only_to = std::nullopt, std::span<const unsigned> press_first = {},
                  std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    void end_sending();
    void fake(unsigned keycode, bool press);
    std::bitset<256> keys_down();
    std::bitset<256> keys_down(xcb_query_keymap_cookie_t asked);
    // Whether window is in front, from the answers asked (its class among them) before keys_down().
    bool in_front(Window window, const FrontAsked &asked, std::optional<xcb_get_property_cookie_t> class_asked);
    void end_holding(); // with mutex_ held: the rest goes on, the grab ends
    // Notes how long a question to the server took to be answered, from when it was meant to be
    // asked, for look_ahead().
    void note_round_trip(std::chrono::steady_clock::duration took);
    // The focus asked ahead, when it was asked so recently that it still stands; the question is
    // used up either way.
    std::optional<Window> focus_asked_ahead();

    HoldProgress &progress_;
    std::mutex mutex_;
    Display *display_ = nullptr;
    std::atomic<XID> resource_base_{0};
    XID resource_mask_ = 0; // the bits of a resource id its client chooses; the rest name the client
    // The key codes of each of the eight modifiers, for this connection's mapping.
    std::array<std::vector<KeyCode>, 8> modifiers_;
    bool holding_ = false;
    Window grab_window_ = None;            // the window the hold's grab is taken on, again after each send
    std::optional<unsigned> pending_grab_; // the sequence of a grab whose reply is still to come
    std::deque<Key> grabbed_;              // taken by the grab, not passed on yet
    std::vector<unsigned> own_presses_;    // pressed into the grab by this connection, still in its queue
    std::bitset<256> pressed_before_hold_; // down as the grab began, their releases not passed on yet
    std::uint64_t held_before_ = 0;        // held-back keys the recording had reported when the hold began
    std::uint64_t grabbed_count_ = 0;      // keys the grab took since the hold began
    // The clipboard's handovers the recording had seen when the last Ctrl+V went out, until the
    // keys that follow it have waited for the next.
    std::optional<std::uint64_t> paste_handovers_;
    std::array<std::chrono::steady_clock::duration, 8> round_trips_{}; // the last few, oldest next
    std::size_t next_round_trip_ = 0;
    std::atomic<long long> look_ahead_us_{0};
    // The focus asked ahead and not answered yet, with when it was asked and the other programs'
    // focus changes the recording had seen then.
    struct FocusAsked {
        unsigned sequence;
        std::chrono::steady_clock::time_point at;
        std::uint64_t focus_changes;
    };
    std::optional<FocusAsked> focus_asked_;
};

} // namespace platform::x11
