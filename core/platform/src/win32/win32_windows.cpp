// Window and process probes on Windows. The process is opened with the one access right
// PROCESS_QUERY_LIMITED_INFORMATION, which is enough to read its image name.

#include "platform/window.h"

#include "win32_text.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

HWND hwnd_of(WindowHandle window)
{
    return reinterpret_cast<HWND>(window);
}

class Win32WindowProbe final : public WindowProbe {
public:
    WindowHandle foreground() override { return reinterpret_cast<WindowHandle>(GetForegroundWindow()); }

    std::string class_name(WindowHandle window) override
    {
        if (!window)
            return {};
        wchar_t name[257];  // class names are at most 256 characters
        const int length = GetClassNameW(hwnd_of(window), name, 257);
        return win32::utf8(name, length);
    }

    std::string title(WindowHandle window) override
    {
        if (!window)
            return {};
        const int length = GetWindowTextLengthW(hwnd_of(window));
        if (length <= 0)
            return {};
        std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
        const int copied = GetWindowTextW(hwnd_of(window), text.data(), length + 1);
        return win32::utf8(text.data(), copied);
    }

    WindowHandle focused_control(WindowHandle window) override
    {
        if (!window)
            return 0;
        const DWORD thread = GetWindowThreadProcessId(hwnd_of(window), nullptr);
        if (!thread)
            return 0;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(thread, &info) || !info.hwndFocus)
            return 0;
        return reinterpret_cast<WindowHandle>(info.hwndFocus);
    }

    std::string process_image(WindowHandle window) override
    {
        if (!window)
            return {};
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd_of(window), &pid);
        if (!pid)
            return {};
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        if (!process)
            return {};
        wchar_t path[1024];
        DWORD size = 1024;
        const BOOL ok = QueryFullProcessImageNameW(process, 0, path, &size);
        CloseHandle(process);
        return ok ? win32::utf8(path, static_cast<int>(size)) : std::string();
    }
};

} // namespace

std::unique_ptr<WindowProbe> make_native_window_probe()
{
    return std::make_unique<Win32WindowProbe>();
}

} // namespace platform
