/*
 * Provides the helpers the Windows keyboard tests share. pump_until and wait_pumping wait against
 * a GetTickCount64 deadline while dispatching this thread's messages, so the thread's windows and
 * low-level hooks keep answering. TypingWindow subclasses its edit control to record every key
 * message, and InjectionProbe reaches its static hook through a thread_local pointer. KeyLog takes
 * events from a sink under a mutex. StandIn starts a helper process and waits on a named event
 * until the process is ready, then closes or kills it on destruction.
 */
#include "win32_test_support.h"

#include <algorithm>
#include <atomic>

namespace platform {

// Gives gtest a readable form for an event, such as `down "A" +ctrl held back` for a key-down of
// "A" with Ctrl held and held_back set.
void PrintTo(const KeyEvent &event, std::ostream *out)
{
    *out << (event.down ? "down \"" : "up \"") << event.name << '"';
    if (event.held.ctrl)
        *out << " +ctrl";
    if (event.held.alt)
        *out << " +alt";
    if (event.held.shift)
        *out << " +shift";
    if (event.held_back)
        *out << " held back";
}

} // namespace platform

namespace wintest {

namespace {

// Waits for a handle (or only for the timeout with none), dispatching this thread's messages.
bool wait_pumping(HANDLE handle, std::chrono::milliseconds timeout)
{
    // The deadline is absolute so that waking for messages does not restart the timeout; each pass
    // waits only for the time left.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    for (;;) {
        MSG message;
        // Empties the whole queue before checking the deadline, so messages posted just before it
        // passes are still dispatched.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        // At the deadline, the result is whether the handle is signalled by then; with no handle
        // the result is always false.
        if (now >= deadline)
            return handle && WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        // With a handle, WAIT_OBJECT_0 means the handle was signalled and WAIT_OBJECT_0 + 1 means
        // new input. With no handle, WAIT_OBJECT_0 means input, which only loops back to pumping.
        const DWORD result = MsgWaitForMultipleObjects(handle ? 1 : 0, handle ? &handle : nullptr, FALSE,
                                                       static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        if (handle && result == WAIT_OBJECT_0)
            return true;
    }
}

} // namespace

LRESULT CALLBACK TypingWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Activating the top-level window gives it the focus, so the focus is passed on to the edit
    // control, which must hold it to receive the keys.
    if (message == WM_SETFOCUS) {
        if (HWND edit = GetWindow(window, GW_CHILD))
            SetFocus(edit);
        return 0;
    }
    // The low four bits of wParam are used by the system, hence the mask. Returning 0 instead of
    // calling DefWindowProcW keeps the menu's modal loop from starting.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_KEYMENU) {
        // GWLP_USERDATA is set only after CreateWindowExW returns, so messages sent during
        // creation find no object here.
        if (auto *self = reinterpret_cast<TypingWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            self->menu_asked_for_ = true;
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool pump_until(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return done();
        // Slices of at most 10 ms re-check done() even when no message arrives, which lets
        // conditions changed by other threads be seen. A 5 s timeout is about 500 slices on an
        // idle queue.
        wait_pumping(nullptr, std::chrono::milliseconds(std::min<ULONGLONG>(deadline - now, 10)));
    }
    return true;
}

TypingWindow::TypingWindow()
{
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &TypingWindow::window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"ZubTypingWindow";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, window_class.lpszClassName, L"Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                              400, 200, nullptr, nullptr, window_class.hInstance, nullptr);
    // The object pointer is stored on both windows before the edit control's procedure is
    // replaced. edit_procedure dereferences it without a check, so this order must be kept.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 360, 30, window_,
                            nullptr, window_class.hInstance, nullptr);
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    edit_default_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TypingWindow::edit_procedure)));
    SetForegroundWindow(window_);
    SetFocus(edit_);
    // Uses the default 5 s timeout; the constructor goes on even if the window never comes to the
    // foreground.
    pump_until([this] { return in_foreground(); });
    // The X server's keyboard focus follows a moment later, and with it Wine brings its key state
    // in line with the X server's, letting go of any key sent with SendInput in between. A Shift
    // typed through the X server arrives once the focus is there.
    if (start_xdotool(L"search --sync --name ^Typing$ windowfocus --sync key shift"))
        wait_for_releases(1, 10s);
    // Drops the keys of the Shift sent above, so that every test starts with an empty record.
    keys_.clear();
}

TypingWindow::~TypingWindow()
{
    DestroyWindow(window_);
    // A condition that never holds turns pump_until into a 50 ms wait that keeps dispatching
    // messages.
    pump_until([] { return false; }, 50ms);  // let the X server see the window go
}

LRESULT CALLBACK TypingWindow::edit_procedure(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto *self = reinterpret_cast<TypingWindow *>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
        self->keys_.push_back({message, wparam});
    return CallWindowProcW(self->edit_default_, edit, message, wparam, lparam);
}

std::size_t TypingWindow::releases() const
{
    std::size_t count = 0;
    for (const KeyMessage &key : keys_)
        count += key.message == WM_KEYUP || key.message == WM_SYSKEYUP;
    return count;
}

bool TypingWindow::wait_for_releases(std::size_t count, std::chrono::milliseconds timeout)
{
    // The target is relative to the releases already seen: with 3 recorded and count 2, it waits
    // until 5 are recorded.
    const std::size_t target = releases() + count;
    return pump_until([&] { return releases() >= target; }, timeout);
}

std::wstring TypingWindow::text() const
{
    // The extra unit leaves room for the terminating null that GetWindowTextW writes; the resize
    // to the copied count drops it again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TypingWindow::set_text(const std::wstring &text)
{
    SetWindowTextW(edit_, text.c_str());
    // A selection from the text's length to the same length is empty and lies after the last
    // character, so typed keys append.
    SendMessageW(edit_, EM_SETSEL, text.size(), text.size());  // the caret at the end
}

bool TypingWindow::in_foreground() const
{
    return GetForegroundWindow() == window_ && GetFocus() == edit_;
}

INPUT key_input(WORD virtual_key, bool release)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // Without KEYEVENTF_SCANCODE the virtual key alone identifies the key, and wScan stays 0.
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT unicode_input(wchar_t unit, bool release)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE, wVk stays 0 and wScan carries one UTF-16 unit. A character outside
    // the Basic Multilingual Plane needs two such inputs for each of press and release.
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0);
    return input;
}

std::vector<INPUT> tap(WORD virtual_key)
{
    return {key_input(virtual_key, false), key_input(virtual_key, true)};
}

void send_inputs(const std::vector<INPUT> &inputs)
{
    // SendInput takes a non-const array, hence the copy. A return below the count means some
    // inputs were not inserted, which fails the test.
    std::vector<INPUT> copy = inputs;
    ASSERT_EQ(SendInput(static_cast<UINT>(copy.size()), copy.data(), sizeof(INPUT)), copy.size());
}

bool start_xdotool(const std::wstring &arguments)
{
    // The command line starts with "xdotool" as the program's own argv[0].
    std::wstring command = L"xdotool " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Wine starts a Unix program given by its Unix path.
    if (!CreateProcessW(L"/usr/bin/xdotool", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // Both handles are closed at once, so the result only tells whether the start succeeded, not
    // how xdotool ended.
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
    return true;
}

platform::KeySink KeyLog::sink()
{
    // The sink captures this, so the KeyLog must outlive every copy of it. The lock is released
    // before notifying.
    return [this](platform::KeyEvent event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        arrived_.notify_all();
    };
}

bool KeyLog::wait_for(std::size_t count, std::chrono::milliseconds timeout)
{
    // Pumps while waiting so that hooks and windows of this thread keep answering.
    return pump_until([&] { return size() >= count; }, timeout);
}

std::vector<platform::KeyEvent> KeyLog::events() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so callers such as presses() work on a snapshot while
    // the hook thread keeps appending.
    return events_;
}

std::vector<platform::KeyEvent> KeyLog::presses() const
{
    std::vector<platform::KeyEvent> presses;
    for (const platform::KeyEvent &event : events())
        if (event.down)
            presses.push_back(event);
    return presses;
}

std::size_t KeyLog::size() const
{
    std::lock_guard lock(mutex_);
    return events_.size();
}

void KeyLog::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

namespace {
// A low-level keyboard hook is called on the thread that installed it, and its static procedure
// receives no user data. This per-thread pointer is how the procedure finds its probe.
thread_local InjectionProbe *probe_of_thread = nullptr;
}

InjectionProbe::InjectionProbe()
{
    probe_of_thread = this;
    hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &InjectionProbe::procedure, GetModuleHandleW(nullptr), 0);
}

InjectionProbe::~InjectionProbe()
{
    // Unhooks before clearing the pointer, so the procedure never runs for a probe that is gone.
    UnhookWindowsHookEx(hook_);
    probe_of_thread = nullptr;
}

LRESULT CALLBACK InjectionProbe::procedure(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION && probe_of_thread && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        const auto &key = *reinterpret_cast<const KBDLLHOOKSTRUCT *>(data);
        // One entry per key-down, in arrival order; key-ups are not recorded.
        probe_of_thread->injected_.push_back((key.flags & LLKHF_INJECTED) != 0);
    }
    // Passes every event on, so the probe never swallows a key.
    return CallNextHookEx(nullptr, code, message, data);
}

std::wstring program_folder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // If the path holds no separator, find_last_of returns npos, npos + 1 wraps to 0, and the
    // result is empty.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

StandIn::StandIn(const std::wstring &mode)
{
    static std::atomic<int> serial = 0;
    const std::wstring event_name =
        L"zub-stand-in-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    // Manual reset (TRUE), so the event stays signalled and the check after the wait still sees
    // it. The child opens the event by the name given on its command line.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
    std::wstring command = L"\"" + program_folder() + L"stand_in_window.exe\" " + mode + L" " + event_name;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // If the event or the process cannot be created, process_ stays zeroed and ready_ false. The
    // destructor then returns at once on the null process handle.
    if (ready && CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &process_)) {
        HANDLE handles[] = {ready, process_.hProcess};
        // Ready, unless the process ended first.
        pump_until([&] { return WaitForMultipleObjects(2, handles, FALSE, 0) != WAIT_TIMEOUT; }, 15s);
        // Only the event counts: a wait ended by the process exiting leaves ready_ false.
        ready_ = WaitForSingleObject(ready, 0) == WAIT_OBJECT_0;
    }
    if (ready)
        CloseHandle(ready);
}

StandIn::~StandIn()
{
    if (!process_.hProcess)
        return;
    // A process that has already ended is not asked to close.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        EnumWindows(
            [](HWND window, LPARAM process) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == static_cast<DWORD>(process))
                    PostMessageW(window, WM_CLOSE, 0, 0);
                // Returning TRUE goes on through every top-level window, so each window of the
                // process gets WM_CLOSE.
                return TRUE;
            },
            static_cast<LPARAM>(process_.dwProcessId));
        // Waits while pumping; after 3 s the process is killed.
        if (!wait_pumping(process_.hProcess, 3s))
            terminate();
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

void StandIn::terminate()
{
    TerminateProcess(process_.hProcess, 1);
    // Exit code 1; waits up to 5 s for the process to be gone before the handles are closed.
    WaitForSingleObject(process_.hProcess, 5000);
}

HWND StandIn::window(const wchar_t *class_name) const
{
    for (HWND window = FindWindowExW(nullptr, nullptr, class_name, nullptr); window;
         window = FindWindowExW(nullptr, window, class_name, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_.dwProcessId)
            return window;
    }
    return nullptr;
}

bool StandIn::close(HWND main_window)
{
    PostMessageW(main_window, WM_CLOSE, 0, 0);
    // True only if the process ended within 10 s; the handles stay open for the destructor.
    return wait_pumping(process_.hProcess, 10s);
}

} // namespace wintest
