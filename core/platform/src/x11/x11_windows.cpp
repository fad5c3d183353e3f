// Window probes on X11: the active window from the window manager, else the input focus walked up
// to the client window that carries WM_CLASS.

#include "platform/window.h"

#include "x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <climits>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

class X11WindowProbe final : public WindowProbe {
public:
    ~X11WindowProbe() override { x11::close_display(display_); }

    WindowHandle foreground() override;
    std::string class_name(WindowHandle window) override;
    std::string title(WindowHandle window) override;
    WindowHandle focused_control(WindowHandle window) override;
    std::string process_image(WindowHandle window) override;

private:
    Display *display();  // with mutex_ held
    bool has_class(Window window);
    Window input_focus();
    // One property as raw bytes with its format; false when it is not set.
    bool property(Window window, const char *name, Atom type, std::string &bytes, int &format);

    std::mutex mutex_;
    Display *display_ = nullptr;
};

Display *X11WindowProbe::display()
{
    if (display_ && x11::connection_lost(display_)) {
        x11::close_display(display_);
        display_ = nullptr;
    }
    if (!display_)
        display_ = x11::open_display();
    return display_;
}

bool X11WindowProbe::property(Window window, const char *name, Atom type, std::string &bytes, int &format)
{
    Display *d = display();
    Atom actual_type = None;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    const Atom atom = XInternAtom(d, name, False);
    if (XGetWindowProperty(d, window, atom, 0, 4096, False, type, &actual_type, &format, &items, &remaining, &data)
            != Success
        || !data) {
        return false;
    }
    const bool found = actual_type != None && items > 0;
    if (found) {
        const std::size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        bytes.assign(reinterpret_cast<const char *>(data), items * unit);
    }
    XFree(data);
    return found;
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

WindowHandle X11WindowProbe::foreground()
{
    std::lock_guard lock(mutex_);
    Display *d = display();
    if (!d)
        return 0;
    const Window root = DefaultRootWindow(d);
    std::string bytes;
    int format = 0;
    if (property(root, "_NET_ACTIVE_WINDOW", XA_WINDOW, bytes, format) && format == 32) {
        const Window active = *reinterpret_cast<const unsigned long *>(bytes.data());
        if (active != None)
            return active;
    }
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
    std::string bytes;
    int format = 0;
    if (property(Window(window), "_NET_WM_NAME", XInternAtom(display(), "UTF8_STRING", False), bytes, format)
        && format == 8) {
        return bytes;
    }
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
    std::string bytes;
    int format = 0;
    if (!property(Window(window), "_NET_WM_PID", XA_CARDINAL, bytes, format) || format != 32)
        return {};
    const unsigned long pid = *reinterpret_cast<const unsigned long *>(bytes.data());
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
