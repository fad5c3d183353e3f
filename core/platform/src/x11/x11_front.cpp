#include "x11_front.h"

#include "platform/window.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

// How much of WM_CLASS is read, in four-byte units.
constexpr std::uint32_t CLASS_LENGTH = 4096;

FrontAsked ask_front(Display *display)
{
    xcb_connection_t *connection = XGetXCBConnection(display);
    return {xcb_get_property(connection, 0, DefaultRootWindow(display),
                             XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 0, 1),
            xcb_get_input_focus(connection)};
}

xcb_get_property_cookie_t ask_class(Display *display, Window window)
{
    return xcb_get_property(XGetXCBConnection(display), 0, window, XA_WM_CLASS, XA_STRING, 0, CLASS_LENGTH);
}

xcb_get_property_reply_t *property_reply(Display *display, xcb_get_property_cookie_t asked)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *answer = xcb_get_property_reply(XGetXCBConnection(display), asked, &error);
    std::free(error);
    return answer;
}

std::optional<std::string> property_value(xcb_get_property_reply_t *reply, Atom type, int format)
{
    std::optional<std::string> value;
    if (reply && reply->type == type && reply->format == format && reply->value_len > 0)
        value.emplace(static_cast<const char *>(xcb_get_property_value(reply)),
                      std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

std::uint32_t first_item(const std::optional<std::string> &value)
{
    std::uint32_t item = 0;
    if (value && value->size() >= sizeof item)
        std::memcpy(&item, value->data(), sizeof item);
    return item;
}

std::optional<std::string> class_from(xcb_get_property_reply_t *reply)
{
    std::optional<std::string> value = property_value(reply, XA_STRING, 8);
    if (value) {
        // WM_CLASS holds the instance name and the class, each ended by a zero byte.
        const std::size_t name_end = std::min(value->find('\0'), value->size());
        const std::string rest = value->substr(std::min(name_end + 1, value->size()));
        value = rest.substr(0, rest.find('\0'));
    }
    return value;
}

Window front_window(Display *display, FrontAsked asked, const ClassOf &class_of)
{
    xcb_connection_t *connection = XGetXCBConnection(display);
    if (const Window active = first_item(property_value(property_reply(display, asked.active), XA_WINDOW, 32))) {
        xcb_discard_reply(connection, asked.focus.sequence);
        return active;
    }
    // No window manager: walk up from the focus to the client window.
    xcb_get_input_focus_reply_t *focused = xcb_get_input_focus_reply(connection, asked.focus, nullptr);
    Window window = focused ? focused->focus : None;
    std::free(focused);
    const Window root = DefaultRootWindow(display);
    while (window != None && window != PointerRoot && window != root) {
        if (class_of(window))
            return window;
        Window parent = None;
        Window found_root = None;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &found_root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        window = parent;
    }
    return 0;
}

} // namespace platform::x11
