// Window probes on X11: the active window from the window manager, else the input focus walked up
// to the client window that carries WM_CLASS. A window's title and process are asked for with its
// class, as the insertion asks for all three: one round trip serves them. The window in front
// rarely changes between two probes, so the question for it carries those of the window found in
// front last time: when it is still in front, one round trip answers the whole probe.

#include "platform/window.h"
#include "x11_display.h"
#include "x11_front.h"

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
    // The window's class (the second string of WM_CLASS); nullopt when it has none.
    std::optional<std::string> class_of(Window window);
    Window input_focus();
    // Asks for a property of the window without waiting for the answer.
    xcb_get_property_cookie_t ask(Window window, const char *name, Atom type, std::uint32_t length);
    // The answer to a question; nullptr when the server refused it.
    xcb_get_property_reply_t *reply(xcb_get_property_cookie_t asked);
    // Asks for the window's class, title and process ahead.
    void ask_ahead(Window window);
    // The answer to the question asked ahead for this window, which is used up, or else to the
    // same question asked now; nullptr when the server refused it.
    xcb_get_property_reply_t *answer(std::optional<xcb_get_property_cookie_t> &asked, Window window, const char *name,
                                     Atom type, std::uint32_t length);
    // Drops the answers asked ahead and not used.
    void drop_ahead();

    std::mutex mutex_;
    Display *display_ = nullptr;
    // Asked ahead for asked_for_, for the questions about that window that follow; dropped when
    // a probe finds another window in front. class_answer_ is its class as the walk from the
    // focus read it, kept for the one question about it that follows.
    Window asked_for_ = None;
    std::optional<xcb_get_property_cookie_t> class_asked_;
    std::optional<std::string> class_answer_;
    std::optional<xcb_get_property_cookie_t> title_asked_;
    std::optional<xcb_get_property_cookie_t> pid_asked_;
    Window last_front_ = None; // what the last foreground() found
};

Display *X11WindowProbe::display()
{
    if (display_ && x11::connection_lost(display_)) {
        x11::close_display(display_);
        display_ = nullptr;
        // The questions went with the connection.
        asked_for_ = last_front_ = None;
        class_asked_.reset();
        class_answer_.reset();
        title_asked_.reset();
        pid_asked_.reset();
    }
    if (!display_)
        display_ = x11::open_display();
    return display_;
}

std::optional<std::string> X11WindowProbe::class_of(Window window)
{
    if (window == asked_for_ && class_answer_)
        return *std::exchange(class_answer_, std::nullopt);
    if (window != asked_for_ || !class_asked_)
        ask_ahead(window);
    return x11::class_from(reply(*std::exchange(class_asked_, std::nullopt)));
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
    class_asked_ = x11::ask_class(display_, window);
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
    return x11::property_reply(display_, asked);
}

void X11WindowProbe::drop_ahead()
{
    for (std::optional<xcb_get_property_cookie_t> *asked : {&class_asked_, &title_asked_, &pid_asked_}) {
        if (*asked && display_)
            xcb_discard_reply(XGetXCBConnection(display_), (*asked)->sequence);
        asked->reset();
    }
    class_answer_.reset();
    asked_for_ = None;
}

WindowHandle X11WindowProbe::foreground()
{
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return 0;
    drop_ahead();
    // Both ways to the window in front, and what the insertion asks next of the window found
    // last time, go out together.
    const x11::FrontAsked asked = x11::ask_front(d);
    if (last_front_ != None)
        ask_ahead(last_front_);
    const Window front = x11::front_window(d, asked, [this](Window window) {
        std::optional<std::string> found = class_of(window);
        class_answer_ = found; // for the class_name() that follows
        return found;
    });
    if (front != asked_for_)
        drop_ahead();
    last_front_ = front;
    return front;
}

std::string X11WindowProbe::class_name(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return {};
    return class_of(Window(window)).value_or(std::string());
}

std::string X11WindowProbe::title(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    if (!window || !display())
        return {};
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    if (auto title =
            x11::property_value(answer(title_asked_, Window(window), "_NET_WM_NAME", utf8, TITLE_LENGTH), utf8, 8))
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
    const std::uint32_t pid = x11::first_item(
        x11::property_value(answer(pid_asked_, Window(window), "_NET_WM_PID", XA_CARDINAL, 1), XA_CARDINAL, 32));
    if (!pid)
        return {};
    char path[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, std::size_t(length)) : std::string();
}

} // namespace

bool x11::is_native_probe(const WindowProbe &probe)
{
    return dynamic_cast<const X11WindowProbe *>(&probe) != nullptr;
}

std::unique_ptr<WindowProbe> make_native_window_probe()
{
    return std::make_unique<X11WindowProbe>();
}

} // namespace platform
