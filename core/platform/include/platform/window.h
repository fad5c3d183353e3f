#pragma once
// Window and process probes, without Qt. A probe never fails: what the system refuses is 0 or "".

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A native window handle carried as an integer; 0 stands for no window.
using WindowHandle = std::uintptr_t;

class WindowProbe {
public:
    virtual ~WindowProbe() = default;
    // The window the user is working in.
    virtual WindowHandle foreground() = 0;
    // The window's class name (UTF-8), compared exactly by callers.
    virtual std::string class_name(WindowHandle window) = 0;
    // The window's title (UTF-8).
    virtual std::string title(WindowHandle window) = 0;
    // The control that has the keyboard focus in the thread (or client) that owns window.
    virtual WindowHandle focused_control(WindowHandle window) = 0;
    // The full path of the executable of the process that owns window, in the system's own form.
    virtual std::string process_image(WindowHandle window) = 0;
};

std::unique_ptr<WindowProbe> make_native_window_probe();

} // namespace platform
