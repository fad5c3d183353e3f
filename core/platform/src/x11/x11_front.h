#pragma once
// The window in front as this program names it on X11: the window manager's active window, else
// the input focus walked up to the client window that carries WM_CLASS. The probe and the sender
// both find it, each on its own connection, with the same questions.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class WindowProbe;
}

namespace platform::x11 {

// The two questions that find the window in front, asked together without waiting.
struct FrontAsked {
    xcb_get_property_cookie_t active;
    xcb_get_input_focus_cookie_t focus;
};

FrontAsked ask_front(Display *display);
// Asks for the window's WM_CLASS without waiting for the answer.
xcb_get_property_cookie_t ask_class(Display *display, Window window);
// The answer to a property question; nullptr when the server refused it.
xcb_get_property_reply_t *property_reply(Display *display, xcb_get_property_cookie_t asked);
// A property's value from an answer, which is freed: its bytes when it has the type and format;
// nullopt without.
std::optional<std::string> property_value(xcb_get_property_reply_t *reply, Atom type, int format);
// The first 32-bit item of a property's value; 0 without one.
std::uint32_t first_item(const std::optional<std::string> &value);
// The class (the second string of WM_CLASS) from the answer, which is freed; nullopt without one.
std::optional<std::string> class_from(xcb_get_property_reply_t *reply);

// The window in front from the answers: the active window, else the focus walked up to the first
// window that class_of gives a class. 0 without one.
using ClassOf = std::function<std::optional<std::string>(Window)>;
Window front_window(Display *display, FrontAsked asked, const ClassOf &class_of);

// Whether probe is this system's own window probe, whose answers front_window() gives.
bool is_native_probe(const WindowProbe &probe);

} // namespace platform::x11
