// Window probes on X11: the active window from the window manager, else the input focus walked up
// to the client window that carries WM_CLASS. A window's title and process are asked for with its
// class, as the insertion asks for all three: one round trip serves them.

#include "platform/window.h"
#include "x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How much of a title is read, in four-byte units.
constexpr std::uint32_t TITLE_LENGTH = 4096;

class X11WindowProbe final : public WindowProbe {
public:
    ~X11WindowProbe() override { x11::close_display(display_); }

    WindowHandle foreground() override;
    std::string class_name(WindowHandle window) override;
    std::string title(WindowHandle window) override;
    WindowHandle focused_control(WindowHandle window) override;
    std::string process_image(WindowHandle window) override;

private:
    Display *display(); // with mutex_ held
    bool has_class(Window window);
    Window input_focus();
    // Asks for a property of the window without waiting for the answer.
    xcb_get_property_cookie_t ask(Window window, const char *name, Atom type, std::uint32_t length);
    // The answer to a question; nullptr when the server refused it.
    xcb_get_property_reply_t *reply(xcb_get_property_cookie_t asked);
    // Asks for the window's title and process ahead.
    void ask_ahead(Window window);
    // The answer to the question asked ahead for this window, which is used up, or else to the
    // same question asked now; nullptr when the server refused it.
    xcb_get_property_reply_t *answer(std::optional<xcb_get_property_cookie_t> &asked, Window window, const char *name,
                                     Atom type, std::uint32_t length);
    // Drops the answers asked ahead and not used.
    void drop_ahead();

    std::mutex mutex_;
    Display *display_ = nullptr;
    // Asked with the class of asked_for_, for the title and process of that window that follow;
    // dropped by the next foreground(), where a new probe begins.
    Window asked_for_ = None;
    std::optional<xcb_get_property_cookie_t> title_asked_;
    std::optional<xcb_get_property_cookie_t> pid_asked_;
};

// A property's value from an answer: its bytes when it has the type and format; nullopt without.
std::optional<std::string> property_value(xcb_get_property_reply_t *reply, Atom type, int format)
{
    std::optional<std::string> value;
    if (reply && reply->type == type && reply->format == format && reply->value_len > 0)
        value.emplace(static_cast<const char *>(xcb_get_property_value(reply)),
                      std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The first 32-bit item of a property's value; 0 without one.
std::uint32_t first_item(const std::optional<std::string> &value)
{
    std::uint32_t item = 0;
    if (value && value->size() >= sizeof item)
        std::memcpy(&item, value->data(), sizeof item);
    return item;
}

Display *X11WindowProbe::display()
{
    if (display_ && x11::connection_lost(display_)) {
        x11::close_display(display_);
        display_ = nullptr;
        // The questions went with the connection.
        asked_for_ = None;
        title_asked_.reset();
        pid_asked_.reset();
    }
    if (!display_)
        display_ = x11::open_display();
    return display_;
}

bool X11WindowProbe::has_class(Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display(), window, &hint))
        return false;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return true;
}

Window X11WindowProbe::input_focus()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus == PointerRoot ? None : focus;
}

xcb_get_property_cookie_t X11WindowProbe::ask(Window window, const char *name, Atom type, std::uint32_t length)
{
    return xcb_get_property(XGetXCBConnection(display_), 0, window, XInternAtom(display_, name, False), type, 0,
                            length);
}

void X11WindowProbe::ask_ahead(Window window)
{
    drop_ahead();
    asked_for_ = window;
    title_asked_ = ask(window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False), TITLE_LENGTH);
    pid_asked_ = ask(window, "_NET_WM_PID", XA_CARDINAL, 1);
}

xcb_get_property_reply_t *X11WindowProbe::answer(std::optional<xcb_get_property_cookie_t> &asked, Window window,
                                                 const char *name, Atom type, std::uint32_t length)
{
    std::optional<xcb_get_property_cookie_t> cookie;
    if (window == asked_for_)
        cookie = std::exchange(asked, std::nullopt);
    return reply(cookie ? *cookie : ask(window, name, type, length));
}

xcb_get_property_reply_t *X11WindowProbe::reply(xcb_get_property_cookie_t asked)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *answer = xcb_get_property_reply(XGetXCBConnection(display_), asked, &error);
    std::free(error);
    return answer;
}

void X11WindowProbe::drop_ahead()
{
    for (std::optional<xcb_get_property_cookie_t> *asked : {&title_asked_, &pid_asked_}) {
        if (*asked && display_)
            xcb_discard_reply(XGetXCBConnection(display_), (*asked)->sequence);
        asked->reset();
    }
    asked_for_ = None;
}

WindowHandle X11WindowProbe::foreground()
{
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return 0;
    drop_ahead();
    const Window root = DefaultRootWindow(d);
    if (const Window active =
            first_item(property_value(reply(ask(root, "_NET_ACTIVE_WINDOW", XA_WINDOW, 1)), XA_WINDOW, 32)))
        return active;
    // No window manager: walk up from the focus to the client window.
    for (Window window = input_focus(); window != None && window != root;) {
        if (has_class(window))
            return window;
        Window parent = None;
        Window found_root = None;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, window, &found_root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        window = parent;
    }
    return 0;
}

std::string X11WindowProbe::class_name(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return {};
    ask_ahead(Window(window));
    XClassHint hint{};
    if (!XGetClassHint(display(), Window(window), &hint))
        return {};
    std::string name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

std::string X11WindowProbe::title(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return {};
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    if (auto title = property_value(answer(title_asked_, Window(window), "_NET_WM_NAME", utf8, TITLE_LENGTH), utf8, 8))
        return *std::move(title);
    XTextProperty text{};
    if (!XGetWMName(display(), Window(window), &text) || !text.value)
        return {};
    std::string title;
    char **list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display(), &text, &list, &count) >= Success && list) {
        if (count > 0 && list[0])
            title = list[0];
        XFreeStringList(list);
    }
    XFree(text.value);
    return title;
}

WindowHandle X11WindowProbe::focused_control(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return 0;
    return input_focus();
}

std::string X11WindowProbe::process_image(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return {};
    const std::uint32_t pid =
        first_item(property_value(answer(pid_asked_, Window(window), "_NET_WM_PID", XA_CARDINAL, 1), XA_CARDINAL, 32));
    if (!pid)
        return {};
    char path[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

} // namespace

std::unique_ptr<WindowProbe> make_native_window_probe()
{
    return std::make_unique<X11WindowProbe>();
}

} // namespace platform
