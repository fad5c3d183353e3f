#include "x11_sender.h"

#include "chord.h"
#include "platform/clock.h"
#include "x11_display.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

namespace platform::x11 {

namespace {

using namespace std::chrono_literals;

// How long the sender waits for the recording to catch up with its grab.
constexpr auto RECORDING_PATIENCE = 1s;

// The look at the window in front is asked this much earlier than its answers have taken, and never
// more than LOOK_AHEAD_MOST ahead of the keys: from the look to the keys the server serves no other
// program.
constexpr auto LOOK_AHEAD_MARGIN = 100us;
constexpr auto LOOK_AHEAD_MOST = 1ms;

// The focus asked ahead as a Space was reported serves the hold for as long as this after it was
// asked, and only while no other program set the focus since: the hold of a command comes a thread's
// wake-up after its Space, and a focus that has moved on would have the grab taken on the window it
// left, which would see the focus come back for a moment.
constexpr auto FOCUS_ASKED_FRESH = 5ms;

// A window on X pastes once the clipboard's owner has answered its question for the content, and
// many (GTK, Tk) handle the keys that come meanwhile first: the user's keys typed on during an
// expansion would land before the snippet. Keys passed on after a Ctrl+V wait for the answer to the
// program with the focus, as long as this at the most (a window that does not paste never asks;
// a window manager that puts the focus on its frame leaves no answer to wait for).
constexpr std::string_view PASTE_CHORD = "ctrl+v";
constexpr auto PASTE_PATIENCE = 500ms;

// A held key can be another program's shortcut: a window manager's switcher (Alt+Tab) has the
// keyboard from the key's press and reads the keys after it, Alt let go among them, from a grab of
// its own, which it takes once it has read the press. Replayed keys come faster than any typist:
// the keys after such a press wait for that grab, this long at the most (a shortcut that acts at
// once takes none), and the keys after the shortcut's modifiers were let go wait as long for the
// switcher to let the keyboard go.
constexpr auto SHORTCUT_PATIENCE = 300ms;
// A switcher sets the focus on the window switched to right after it let the keyboard go, and
// maybe not at all (there was no other window): the keys after it wait for that this long.
constexpr auto SWITCH_PATIENCE = 100ms;

KeySym keysym_for(std::string_view name)
{
    struct Named {
        std::string_view name;
        KeySym keysym;
    };
    static constexpr Named names[] = {
        {"ctrl", XK_Control_L}, {"alt", XK_Alt_L}, {"shift", XK_Shift_L}, {"backspace", XK_BackSpace},
        {"enter", XK_Return},   {"tab", XK_Tab},   {"esc", XK_Escape},    {"space", XK_space},
        {"delete", XK_Delete},  {"home", XK_Home}, {"end", XK_End},       {"insert", XK_Insert},
    };
    for (const Named &named : names)
        if (named.name == name)
            return named.keysym;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F)
        return KeySym(static_cast<unsigned char>(name[0])); // Latin-1 keysyms equal their code
    return NoSymbol;
}

// The keyboard grab is taken on the window with the focus: the server then tells that window that
// it lost the focus and has it again at once. Taken elsewhere, it leaves the window without the
// focus until the grab ends, and Qt, among others, deactivates a window left so for 0.1 s: its
// line edits would finish editing in the middle of every expansion. With no window focused, the
// grab goes on the root.
Window grab_window_for(Display *display, Window focus)
{
    return focus == None || focus == PointerRoot ? DefaultRootWindow(display) : focus;
}

Window focus_window(Display *display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return grab_window_for(display, focus);
}

// The window to grab on, from the answer to a question for the focus; nothing when the server
// answered with an error.
std::optional<Window> focus_answer(Display *display, xcb_get_input_focus_cookie_t asked)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(XGetXCBConnection(display), asked, nullptr);
    std::optional<Window> focus;
    if (reply)
        focus = grab_window_for(display, reply->focus);
    std::free(reply);
    return focus;
}

// Asks for the keyboard grab on the window without waiting for the answer.
xcb_grab_keyboard_cookie_t ask_grab(Display *display, Window window)
{
    return xcb_grab_keyboard(XGetXCBConnection(display), 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC);
}

// The status the grab asked for was answered with; nothing when the server answered with an error
// (the window was gone), where Xlib's XGrabKeyboard would report success.
std::optional<std::uint8_t> grab_status(Display *display, xcb_grab_keyboard_cookie_t asked)
{
    xcb_generic_error_t *error = nullptr;
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(XGetXCBConnection(display), asked, &error);
    std::optional<std::uint8_t> status;
    if (reply)
        status = reply->status;
    std::free(reply);
    std::free(error);
    return status;
}

// Whether the grab asked for was taken; nothing when the server answered with an error.
std::optional<bool> grab_answer(Display *display, xcb_grab_keyboard_cookie_t asked)
{
    const std::optional<std::uint8_t> status = grab_status(display, asked);
    return status ? std::optional(*status == XCB_GRAB_STATUS_SUCCESS) : std::nullopt;
}

Bool is_key_event(Display *, XEvent *event, XPointer)
{
    return event->type == KeyPress || event->type == KeyRelease;
}

std::array<std::vector<KeyCode>, 8> modifier_keys(Display *display)
{
    std::array<std::vector<KeyCode>, 8> keys;
    if (XModifierKeymap *map = XGetModifierMapping(display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i)
            if (map->modifiermap[i])
                keys[i / map->max_keypermod].push_back(map->modifiermap[i]);
        XFreeModifiermap(map);
    }
    return keys;
}

// The modifiers that are held while a key is typed, as against Caps Lock and Num Lock, which
// lock: Shift, Control, Alt (Mod1), Super (Mod4) and AltGr (Mod5).
constexpr int HELD_MODIFIERS[] = {ShiftMapIndex, ControlMapIndex, Mod1MapIndex, Mod4MapIndex, Mod5MapIndex};

// The rest lock: Caps Lock, and Num Lock on Mod2 as most layouts put it.
constexpr unsigned LOCKED_MODIFIERS = LockMask | Mod2Mask | Mod3Mask;

constexpr int ALL_MODIFIERS[] = {ShiftMapIndex, LockMapIndex, ControlMapIndex, Mod1MapIndex,
                                 Mod2MapIndex,  Mod3MapIndex, Mod4MapIndex,    Mod5MapIndex};

// The modifiers of shortcuts: Control, Alt and Super. Shift and AltGr type characters.
constexpr unsigned SHORTCUT_MODIFIERS = ControlMask | Mod1Mask | Mod4Mask;

// Whether code is a key of one of the modifiers at indices in the mapping.
bool is_modifier_key(const std::array<std::vector<KeyCode>, 8> &modifiers, unsigned code, std::span<const int> indices)
{
    return std::any_of(indices.begin(), indices.end(), [&](int index) {
        const std::vector<KeyCode> &row = modifiers[std::size_t(index)];
        return std::find(row.begin(), row.end(), code) != row.end();
    });
}

} // namespace

Sender::~Sender()
{
    let_go();
    std::lock_guard lock(mutex_);
    close_display(display_);
}

Display *Sender::display()
{
    if (display_ && connection_lost(display_)) {
        close_display(display_);
        display_ = nullptr;
        resource_base_ = 0;
        holding_ = false; // the grab went with the connection
        pending_grab_.reset();
        focus_asked_.reset();
        grabbed_.clear();
    }
    if (!display_) {
        display_ = open_display();
        if (!display_)
            return nullptr;
        const xcb_setup_t *setup = xcb_get_setup(XGetXCBConnection(display_));
        resource_base_ = setup->resource_id_base;
        resource_mask_ = setup->resource_id_mask;
        modifiers_ = modifier_keys(display_);
        // Asked now, not at the first key.
        xcb_prefetch_extension_data(XGetXCBConnection(display_), &xcb_test_id);
    }
    // Follow layout changes (setxkbmap), so that a chord's keysyms find today's key codes. The
    // grab's key events stay queued.
    XEvent event;
    while (XCheckTypedEvent(display_, MappingNotify, &event)) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingModifier)
            modifiers_ = modifier_keys(display_);
    }
    return display_;
}

// A send's requests all go through xcb, XTest's key events included, so that they leave in one
// write: Xlib and xcb each write out what they hold when the other takes the connection, and the
// server, woken for each write, would handle the keys while the rest of the send was still to come.
void Sender::fake(unsigned keycode, bool press)
{
    // xcb would close the connection for a request of an extension the server lacks.
    xcb_connection_t *connection = XGetXCBConnection(display_);
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present)
        return;
    xcb_test_fake_input(connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, std::uint8_t(keycode), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
}

std::bitset<256> Sender::keys_down()
{
    return keys_down(xcb_query_keymap(XGetXCBConnection(display_)));
}

std::bitset<256> Sender::keys_down(xcb_query_keymap_cookie_t asked)
{
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(XGetXCBConnection(display_), asked, nullptr);
    std::bitset<256> down;
    if (keymap) {
        for (unsigned code = 0; code < 256; ++code)
            down[code] = (keymap->keys[code / 8] >> (code % 8)) & 1;
    }
    std::free(keymap);
    return down;
}

void Sender::finish_grab()
{
    if (!pending_grab_)
        return;
    const std::optional<bool> grabbed = grab_answer(display_, {*std::exchange(pending_grab_, std::nullopt)});
    // Another program took the keyboard meanwhile: the keys go to it now.
    if (!grabbed.value_or(false))
        holding_ = false;
}

void Sender::await_paste()
{
    if (const std::optional<std::uint64_t> before = std::exchange(paste_handovers_, std::nullopt))
        progress_.wait_for_handovers(*before + 1, PASTE_PATIENCE);
}

void Sender::take_grabbed()
{
    XEvent event;
    while (XCheckIfEvent(display_, &event, is_key_event, nullptr)) {
        const unsigned code = event.xkey.keycode & 0xFFu;
        // The presses this connection made into its own grab are not the user's.
        const auto own = std::find(own_presses_.begin(), own_presses_.end(), code);
        if (event.type == KeyPress && own != own_presses_.end()) {
            own_presses_.erase(own);
            continue;
        }
        grabbed_.push_back({code, event.type == KeyPress, event.xkey.state});
        ++grabbed_count_;
    }
}

std::optional<std::bitset<256>> Sender::begin_sending(std::optional<Window> only_to,
                                                      std::span<const unsigned> press_first,
                                                      std::optional<std::chrono::steady_clock::time_point> due)
{
    xcb_grab_server(XGetXCBConnection(display_));
    // The look at the window in front goes with the question for the keys down: one round trip,
    // and no switch can come between it and the keys.
    std::optional<FrontAsked> front_asked;
    std::optional<xcb_get_property_cookie_t> class_asked;
    if (only_to) {
        front_asked = ask_front(display_);
        if (*only_to != None)
            class_asked = ask_class(display_, *only_to);
    }
    // With due, the look was meant to be asked look_ahead() before it: a thread woken late for it
    // makes the answer as late as a slow server does, and the looks after it are asked that much
    // earlier.
    const auto asked = std::chrono::steady_clock::now();
    const auto meant = due ? std::min(asked, *due - look_ahead()) : asked;
    const std::bitset<256> down = keys_down();
    note_round_trip(std::chrono::steady_clock::now() - meant);
    if (only_to && !in_front(*only_to, *front_asked, class_asked)) {
        xcb_ungrab_server(XGetXCBConnection(display_));
        xcb_flush(XGetXCBConnection(display_));
        return std::nullopt;
    }
    // The look is answered; the keys wait for the pause's end under the same server grab, and
    // with the keyboard still held, so that a key the user types meanwhile is held, not typed
    // ahead of them.
    if (due)
        sleep_until_on_time(*due);
    if (!holding_)
        return down;
    // Pressed while the grab takes them, so that the server lets their releases through; the
    // window sees none of these presses.
    std::bitset<256> now = down;
    for (const unsigned code : press_first) {
        if (now[code])
            continue;
        fake(code, true);
        now[code] = true;
        own_presses_.push_back(code);
    }
    xcb_ungrab_keyboard(XGetXCBConnection(display_), XCB_CURRENT_TIME);
    return now;
}

bool Sender::in_front(Window window, const FrontAsked &asked, std::optional<xcb_get_property_cookie_t> class_asked)
{
    const Window front = front_window(display_, asked, [&](Window w) {
        const bool asked_ahead = w == window && class_asked;
        return class_from(
            property_reply(display_, asked_ahead ? *std::exchange(class_asked, std::nullopt) : ask_class(display_, w)));
    });
    if (class_asked)
        xcb_discard_reply(XGetXCBConnection(display_), class_asked->sequence);
    return front == window;
}

void Sender::note_round_trip(std::chrono::steady_clock::duration took)
{
    round_trips_[next_round_trip_] = took;
    next_round_trip_ = (next_round_trip_ + 1) % round_trips_.size();
    const auto slowest = *std::max_element(round_trips_.begin(), round_trips_.end());
    look_ahead_us_ = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::min<std::chrono::steady_clock::duration>(slowest + LOOK_AHEAD_MARGIN, LOOK_AHEAD_MOST))
                         .count();
}

void Sender::end_sending()
{
    if (holding_)
        pending_grab_ = ask_grab(display_, grab_window_).sequence;
    xcb_ungrab_server(XGetXCBConnection(display_));
    xcb_flush(XGetXCBConnection(display_));
}

void Sender::send_chord(const std::vector<Key> &keys, std::bitset<256> down)
{
    // A modifier held down (by the user, or by a program that types through XTest) would turn
    // Ctrl+V into Ctrl+Shift+V: it comes up for the chord, and down again after it, as it is
    // still held.
    std::vector<KeyCode> lifted;
    for (const std::vector<KeyCode> &row : modifiers_) {
        for (KeyCode modifier : row) {
            if (down[modifier]) {
                fake(modifier, false);
                down[modifier] = false;
                lifted.push_back(modifier);
            }
        }
    }
    for (const Key &key : keys) {
        if (key.press && down[key.code])
            fake(key.code, false);
        down[key.code] = key.press;
        fake(key.code, key.press);
    }
    if (!lifted.empty()) {
        // A key held on another keyboard never came up: only what did goes down again.
        const std::bitset<256> now = keys_down();
        for (KeyCode modifier : lifted)
            if (!now[modifier])
                fake(modifier, true);
    }
    end_sending();
}

std::vector<bool> Sender::lone_releases(const std::vector<Key> &keys)
{
    std::vector<bool> lone(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const unsigned code = keys[i].code;
        // A modifier's release would unlock Caps Lock or the layout pressed into the grab.
        lone[i] = !keys[i].press && pressed_before_hold_[code] && !is_modifier_key(modifiers_, code, ALL_MODIFIERS);
        // Replayed, a press goes with its release: the one the user makes later stays back.
        pressed_before_hold_[code] = false;
    }
    return lone;
}

void Sender::replay(const std::vector<Key> &keys, bool last)
{
    // A key pressed before the hold and let go during it: the window has its press, and waits for
    // its release (a button pressed with Space clicks on it). Only the keyboard's own grab can
    // take the press that the server needs first.
    const std::vector<bool> lone = lone_releases(keys);
    std::vector<unsigned> press_first;
    for (std::size_t i = 0; i < keys.size() && holding_; ++i)
        if (lone[i])
            press_first.push_back(keys[i].code);
    const std::bitset<256> before = *begin_sending(std::nullopt, press_first);
    std::bitset<256> down = before;
    const auto set_modifier = [&](int index, bool held) {
        const std::vector<KeyCode> &row = modifiers_[std::size_t(index)];
        const bool is_held = std::any_of(row.begin(), row.end(), [&](KeyCode k) { return down[k]; });
        if (held && !is_held && !row.empty()) {
            fake(row.front(), true);
            down[row.front()] = true;
        }
        for (KeyCode k : row) {
            if (!held && down[k]) {
                fake(k, false);
                down[k] = false;
            }
        }
    };
    // A lock key or a layout switch typed while the keys were held took effect on the server as
    // it was pressed: the keys before it would come out in its case or layout, and replayed, it
    // would switch back. Each key goes with the locks and the layout it was typed with, and the
    // user's own are set again after the last.
    XkbStateRec now{};
    const bool has_locks = XkbGetState(display_, XkbUseCoreKbd, &now) == Success;
    const auto typed_as_now = [&](const Key &key) {
        return !key.press
            || ((key.state & LOCKED_MODIFIERS) == (now.locked_mods & LOCKED_MODIFIERS)
                && XkbGroupForCoreState(key.state) == now.locked_group);
    };
    const bool set_locks = has_locks && !std::all_of(keys.begin(), keys.end(), typed_as_now);
    // A key that another program took, the modifiers it was typed with while that program has the
    // keyboard with a grab of its own, and what the recording had seen of other programs then.
    struct Taken {
        std::optional<unsigned> grabbed_with;
        std::uint64_t ungrabs = 0;
        std::uint64_t focus_changes = 0;
    };
    std::optional<Taken> taken;
    // The switcher ends once the shortcut's modifiers are let go: it lets the keyboard go and sets
    // the focus on the window switched to, where the keys after it belong.
    const auto await_switch = [&] {
        taken->grabbed_with.reset();
        let_others_run([&] {
            return progress_.wait_for_other_ungrabs(taken->ungrabs + 1, SHORTCUT_PATIENCE)
                && progress_.wait_for_other_focus_changes(taken->focus_changes + 1, SWITCH_PATIENCE);
        });
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key &key = keys[i];
        if (lone[i] && down[key.code]) {
            fake(key.code, false);
            down[key.code] = false;
        }
        // Other releases come with the press, and the held modifiers with each key.
        if (!key.press || is_modifier_key(modifiers_, key.code, HELD_MODIFIERS))
            continue;
        if (set_locks) {
            XkbLockModifiers(display_, XkbUseCoreKbd, LOCKED_MODIFIERS, key.state & LOCKED_MODIFIERS);
            XkbLockGroup(display_, XkbUseCoreKbd, XkbGroupForCoreState(key.state));
        }
        for (int index : HELD_MODIFIERS)
            set_modifier(index, key.state & (1u << index));
        if (taken && taken->grabbed_with && ((key.state ^ *taken->grabbed_with) & SHORTCUT_MODIFIERS))
            await_switch();
        if (down[key.code])
            fake(key.code, false);
        fake(key.code, true);
        // While a switcher has the keyboard, the keys are its (Tab again, with Alt still held).
        const bool switching = taken && taken->grabbed_with;
        if (!switching && may_be_shortcut(key)) {
            const Taken now_seen{key.state, progress_.other_ungrabs(), progress_.other_focus_changes()};
            const std::uint64_t grabs = progress_.other_grabs();
            if (taken_by_another()) {
                taken = now_seen;
                if (!let_others_run([&] { return progress_.wait_for_other_grabs(grabs + 1, SHORTCUT_PATIENCE); }))
                    taken->grabbed_with.reset(); // it acted on the press alone
            }
        }
        fake(key.code, false);
        down[key.code] = false;
    }
    for (int index : HELD_MODIFIERS) {
        for (KeyCode k : modifiers_[std::size_t(index)]) {
            if (down[k] != before[k])
                fake(k, before[k]);
        }
    }
    if (set_locks) {
        XkbLockModifiers(display_, XkbUseCoreKbd, LOCKED_MODIFIERS, now.locked_mods & LOCKED_MODIFIERS);
        XkbLockGroup(display_, XkbUseCoreKbd, now.locked_group);
    }
    if (taken && holding_) {
        // The sender's grab, taken while the switcher has the keyboard, would make it refuse its
        // own: the keys go to the switcher until the user lets go of the shortcut's modifiers.
        // Once it ended, the hold goes on in the window switched to.
        if (taken->grabbed_with && (modifiers_held(before) & *taken->grabbed_with & SHORTCUT_MODIFIERS))
            holding_ = false;
        else if (taken->grabbed_with)
            await_switch();
        grab_window_ = focus_window(display_);
    }
    if (last)
        holding_ = false;
    end_sending();
}

unsigned Sender::modifiers_held(const std::bitset<256> &down) const
{
    unsigned held = 0;
    for (int index : HELD_MODIFIERS) {
        const std::vector<KeyCode> &row = modifiers_[std::size_t(index)];
        if (std::any_of(row.begin(), row.end(), [&](KeyCode k) { return down[k]; }))
            held |= 1u << index;
    }
    return held;
}

bool Sender::may_be_shortcut(const Key &key)
{
    if (key.state & SHORTCUT_MODIFIERS)
        return true;
    // A character typed alone is nobody's shortcut; a function key, Print or a media key may be.
    const KeySym keysym = XkbKeycodeToKeysym(display_, KeyCode(key.code), XkbGroupForCoreState(key.state),
                                             (key.state & ShiftMask) ? 1 : 0);
    const bool character = keysym != NoSymbol && (keysym < 0xFE00 || (keysym & 0xFF000000) == 0x01000000);
    return !character;
}

bool Sender::taken_by_another()
{
    const Window window = holding_ && grab_window_ != None ? grab_window_ : DefaultRootWindow(display_);
    const std::optional<std::uint8_t> status = grab_status(display_, ask_grab(display_, window));
    if (status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(XGetXCBConnection(display_), XCB_CURRENT_TIME);
    return status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN;
}

bool Sender::let_others_run(const std::function<bool()> &until)
{
    xcb_connection_t *connection = XGetXCBConnection(display_);
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    const bool happened = until();
    xcb_grab_server(connection);
    return happened;
}

bool Sender::open()
{
    std::lock_guard lock(mutex_);
    return display() != nullptr;
}

Sent Sender::send(std::string_view chord, std::optional<Window> only_to,
                  std::optional<std::chrono::steady_clock::time_point> due)
{
    std::vector<KeySym> keysyms;
    for (std::string_view key : chord_keys(chord)) {
        const KeySym keysym = keysym_for(key);
        if (keysym == NoSymbol)
            return Sent::Failed;
        keysyms.push_back(keysym);
    }
    // The caller slept the pause until then, as a rule; the server is held only from the look.
    if (due)
        std::this_thread::sleep_until(*due - look_ahead());
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return Sent::Failed;
    std::vector<Key> keys;
    for (KeySym keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(d, keysym);
        if (!code)
            return Sent::Failed;
        keys.push_back({code, true});
    }
    for (std::size_t i = keysyms.size(); i-- > 0;)
        keys.push_back({keys[i].code, false});
    finish_grab();
    const std::uint64_t handovers = progress_.handovers();
    const std::optional<std::bitset<256>> down = begin_sending(only_to, {}, due);
    if (connection_lost(d))
        return Sent::Failed;
    if (!down)
        return Sent::WindowLeft;
    if (chord == PASTE_CHORD)
        paste_handovers_ = handovers;
    send_chord(keys, *down);
    return connection_lost(d) ? Sent::Failed : Sent::Keys;
}

bool Sender::hold()
{
    std::lock_guard lock(mutex_);
    if (holding_)
        return true;
    Display *d = display();
    if (!d)
        return false;
    const std::uint64_t grabs_before = progress_.grabs();
    grabbed_.clear();
    grabbed_count_ = 0;
    paste_handovers_.reset();
    held_before_ = progress_.held();
    std::uint64_t answered = 0;
    // With check, the focus is asked again with the grab: where it is no longer on the window, the
    // grab is let go and taken where it is.
    std::optional<Window> focus_now;
    const auto grab = [&](Window window, bool check) {
        grab_window_ = window;
        const auto asked = std::chrono::steady_clock::now();
        const xcb_grab_keyboard_cookie_t grab_asked = ask_grab(d, window);
        // Asked together with the grab: the keys down then had their presses reach the window.
        const xcb_query_keymap_cookie_t keymap = xcb_query_keymap(XGetXCBConnection(d));
        std::optional<xcb_get_input_focus_cookie_t> focus_asked;
        if (check)
            focus_asked = xcb_get_input_focus(XGetXCBConnection(d));
        const std::optional<bool> grabbed = grab_answer(d, grab_asked);
        note_round_trip(std::chrono::steady_clock::now() - asked);
        pressed_before_hold_ = keys_down(keymap);
        focus_now = focus_asked ? focus_answer(d, *focus_asked) : std::nullopt;
        answered += grabbed.has_value();
        return grabbed.value_or(false);
    };
    const std::optional<Window> asked_ahead = focus_asked_ahead();
    Window focus = asked_ahead ? *asked_ahead : focus_window(d);
    holding_ = grab(focus, asked_ahead.has_value());
    if (focus_now && *focus_now != focus) {
        if (holding_)
            xcb_ungrab_keyboard(XGetXCBConnection(d), XCB_CURRENT_TIME);
        focus = *focus_now;
        holding_ = grab(focus, false);
    }
    // The program of that window is the one that pastes; with no window focused, any may.
    progress_.expect_paste_in(std::uint32_t(focus), resource_mask_);
    // A window on its way out cannot be grabbed; the root always can.
    if (!holding_ && grab_window_ != DefaultRootWindow(d))
        holding_ = grab(DefaultRootWindow(d), false);
    // Every key that reached a window before the grab has been reported once the recording has
    // seen the grab answered.
    if (holding_)
        progress_.wait_for_grabs(grabs_before + answered, RECORDING_PATIENCE);
    return holding_;
}

void Sender::ask_focus_ahead()
{
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock || !display_ || connection_lost(display_))
        return;
    xcb_connection_t *connection = XGetXCBConnection(display_);
    if (focus_asked_)
        xcb_discard_reply(connection, focus_asked_->sequence);
    focus_asked_ = FocusAsked{xcb_get_input_focus(connection).sequence, std::chrono::steady_clock::now(),
                              progress_.other_focus_changes()};
    xcb_flush(connection);
}

std::optional<Window> Sender::focus_asked_ahead()
{
    if (!focus_asked_)
        return std::nullopt;
    const FocusAsked asked = *std::exchange(focus_asked_, std::nullopt);
    if (std::chrono::steady_clock::now() - asked.at > FOCUS_ASKED_FRESH
        || progress_.other_focus_changes() != asked.focus_changes) {
        xcb_discard_reply(XGetXCBConnection(display_), asked.sequence);
        return std::nullopt;
    }
    return focus_answer(display_, {asked.sequence});
}

bool Sender::pass_on(std::span<const KeyEvent> keys)
{
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return false;
    finish_grab();
    await_paste();
    const auto held_back =
        std::size_t(std::count_if(keys.begin(), keys.end(), [](const KeyEvent &k) { return k.held_back; }));
    take_grabbed();
    if (grabbed_.size() < held_back) {
        // Reported already, so the grab took them: they are on their way to this connection.
        XSync(d, False);
        take_grabbed();
    }
    std::vector<Key> out;
    for (const KeyEvent &key : keys) {
        if (!key.held_back) {
            out.push_back({unsigned(key.code & 0xFF), key.down, unsigned(key.code >> 8)});
        } else if (!grabbed_.empty()) {
            out.push_back(grabbed_.front());
            grabbed_.pop_front();
        }
    }
    if (!out.empty())
        replay(out);
    return !connection_lost(d);
}

bool Sender::release()
{
    std::lock_guard lock(mutex_);
    if (!display_ || connection_lost(display_))
        return true;
    finish_grab();
    if (!holding_)
        return true;
    await_paste();
    XGrabServer(display_);
    XSync(display_, False);
    take_grabbed();
    if (grabbed_.empty()) {
        XUngrabKeyboard(display_, CurrentTime);
        XUngrabServer(display_);
        XFlush(display_);
        holding_ = false;
        own_presses_.clear(); // taken from the queue with the rest
        return true;
    }
    XUngrabServer(display_);
    XFlush(display_);
    // Keys the grab took wait to be passed on: they are the listener's once reported.
    if (progress_.wait_for_held(held_before_ + grabbed_count_, RECORDING_PATIENCE))
        return false;
    end_holding();
    return true;
}

void Sender::let_go()
{
    std::lock_guard lock(mutex_);
    if (display_ && !connection_lost(display_))
        end_holding();
}

void Sender::end_holding()
{
    finish_grab();
    if (holding_) {
        XSync(display_, False);
        take_grabbed();
    }
    const std::vector<Key> rest(grabbed_.begin(), grabbed_.end());
    grabbed_.clear();
    // Replayed while the grab still holds, which it ends.
    if (!rest.empty())
        replay(rest, true);
    if (holding_) {
        holding_ = false;
        XUngrabKeyboard(display_, CurrentTime);
    }
    XFlush(display_);
    forget_own_presses();
}

void Sender::forget_own_presses()
{
    if (own_presses_.empty())
        return;
    XSync(display_, False);
    take_grabbed();
    own_presses_.clear();
    // A key the grab took in the moment before it ended.
    const std::vector<Key> late(grabbed_.begin(), grabbed_.end());
    grabbed_.clear();
    if (!late.empty())
        replay(late);
}

} // namespace platform::x11
