#include "x11_sender.h"

#include "chord.h"
#include "x11_display.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bitset>
#include <vector>

namespace platform::x11 {

namespace {

KeySym keysym_for(std::string_view name)
{
    struct Named {
        std::string_view name;
        KeySym keysym;
    };
    static constexpr Named names[] = {
        {"ctrl", XK_Control_L}, {"alt", XK_Alt_L},       {"shift", XK_Shift_L}, {"backspace", XK_BackSpace},
        {"enter", XK_Return},   {"tab", XK_Tab},         {"esc", XK_Escape},    {"space", XK_space},
        {"delete", XK_Delete},  {"home", XK_Home},       {"end", XK_End},       {"insert", XK_Insert},
    };
    for (const Named &named : names)
        if (named.name == name)
            return named.keysym;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F)
        return KeySym(static_cast<unsigned char>(name[0]));  // Latin-1 keysyms equal their code
    return NoSymbol;
}

bool grab_keyboard(Display *display)
{
    return XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime)
        == GrabSuccess;
}

Bool is_key_event(Display *, XEvent *event, XPointer)
{
    return event->type == KeyPress || event->type == KeyRelease;
}

// The keys down now, by key code.
std::bitset<256> keys_down(Display *display)
{
    char bits[32] = {};
    XQueryKeymap(display, bits);
    std::bitset<256> down;
    for (unsigned code = 0; code < 256; ++code)
        down[code] = (bits[code / 8] >> (code % 8)) & 1;
    return down;
}

std::vector<KeyCode> modifier_keys(Display *display)
{
    std::vector<KeyCode> keys;
    if (XModifierKeymap *map = XGetModifierMapping(display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i)
            if (map->modifiermap[i])
                keys.push_back(map->modifiermap[i]);
        XFreeModifiermap(map);
    }
    return keys;
}

} // namespace

Sender::~Sender()
{
    std::lock_guard lock(mutex_);
    if (holding_)
        release_held();
    close_display(display_);
}

Display *Sender::display()
{
    if (display_ && connection_lost(display_)) {
        close_display(display_);
        display_ = nullptr;
        holding_ = false;  // the grab went with the connection
    }
    if (!display_)
        display_ = open_display();
    if (!display_)
        return nullptr;
    // Follow layout changes (setxkbmap), so that a chord's keysyms find today's key codes. The
    // grab's key events stay queued.
    XEvent event;
    while (XCheckTypedEvent(display_, MappingNotify, &event))
        XRefreshKeyboardMapping(&event.xmapping);
    return display_;
}

void Sender::fake(unsigned keycode, bool press)
{
    own_keys_.add(keycode, press);
    XTestFakeKeyEvent(display_, keycode, press, CurrentTime);
}

bool Sender::send(std::string_view chord)
{
    std::vector<KeySym> keysyms;
    for (std::string_view key : chord_keys(chord)) {
        const KeySym keysym = keysym_for(key);
        if (keysym == NoSymbol)
            return false;
        keysyms.push_back(keysym);
    }
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return false;
    std::vector<KeyCode> codes;
    for (KeySym keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(d, keysym);
        if (!code)
            return false;
        codes.push_back(code);
    }
    // While keys are held, the grab would take these too: it is let go for them, with the server
    // grabbed so that no other client's keys slip through meanwhile.
    if (holding_) {
        XGrabServer(d);
        XUngrabKeyboard(d, CurrentTime);
    }
    // A modifier that another program holds through XTest (xdotool, an on-screen keyboard, or
    // a "+" typed while held) would turn Ctrl+V into Ctrl+Shift+V: it comes up first. (One held
    // on a real keyboard cannot be let go from here.)
    const std::bitset<256> down = keys_down(d);
    for (KeyCode modifier : modifier_keys(d))
        if (down[modifier] && std::find(codes.begin(), codes.end(), modifier) == codes.end())
            fake(modifier, false);
    for (KeyCode code : codes)
        fake(code, true);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        fake(*it, false);
    if (holding_) {
        const bool grabbed = grab_keyboard(d);
        XUngrabServer(d);
        if (!grabbed) {
            // Another program holds the keyboard now: what was held goes on at once.
            XGrabServer(d);
            release_held();
        }
    }
    XSync(d, False);
    return !connection_lost(d);
}

bool Sender::hold()
{
    std::lock_guard lock(mutex_);
    if (holding_)
        return true;
    Display *d = display();
    holding_ = d && grab_keyboard(d);
    return holding_;
}

void Sender::release()
{
    std::lock_guard lock(mutex_);
    if (!holding_ || !display())
        return;
    XGrabServer(display_);
    release_held();
}

void Sender::release_held()
{
    XUngrabKeyboard(display_, CurrentTime);
    // Every key the grab took is in this connection's queue once the server has answered.
    XSync(display_, False);
    std::bitset<256> down = keys_down(display_);
    std::vector<unsigned> pressed;
    XEvent event;
    while (XCheckIfEvent(display_, &event, is_key_event, nullptr)) {
        const unsigned code = event.xkey.keycode & 0xFF;
        const bool press = event.type == KeyPress;
        // A key typed through XTest is down in the server already; pressing it again would be
        // a repeat, which the server drops: it comes up first.
        if (press && down[code])
            fake(code, false);
        down[code] = press;
        fake(code, press);
        if (press)
            pressed.push_back(code);
        else
            std::erase(pressed, code);
    }
    // A key still down when the grab ended comes up now, rather than staying down in the
    // server's test device after the user's own keyboard has let it go.
    for (unsigned code : pressed)
        fake(code, false);
    XUngrabServer(display_);
    XSync(display_, False);
    holding_ = false;
}

} // namespace platform::x11
