#pragma once
// What the Windows tests share: pumping this thread's messages against a deadline, a foreground
// window that records the keys it receives, keys sent with SendInput or typed through the X
// server with xdotool, a log of the events a keyboard hook reports, and stand-in programs in
// processes of their own.

#include <platform/keyboard.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// Readable key events in failure messages.
void PrintTo(const KeyEvent &event, std::ostream *out);
} // namespace platform

namespace wintest {

using namespace std::chrono_literals;

// Dispatches this thread's messages until done() holds or the timeout passes; returns done().
bool pump_until(const std::function<bool()> &done, std::chrono::milliseconds timeout = 5s);

// A top-level window of this thread in the foreground and in the X server's keyboard focus, with
// a focused edit control that records every key message it receives.
class TypingWindow {
public:
    TypingWindow();
    ~TypingWindow();
    TypingWindow(const TypingWindow &) = delete;
    TypingWindow &operator=(const TypingWindow &) = delete;

    struct KeyMessage {
        UINT message;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
        WPARAM virtual_key;
        bool operator==(const KeyMessage &) const = default;
    };

    HWND window() const { return window_; }
    HWND edit() const { return edit_; }
    const std::vector<KeyMessage> &keys() const { return keys_; }
    // Whether an Alt let go by itself asked for the window's menu, which the window keeps closed:
    // its modal loop would take the keys that follow.
    bool menu_asked_for() const { return menu_asked_for_; }
    std::size_t releases() const;  // key-up messages received so far
    // Pumps until `count` more key-up messages than now have arrived.
    bool wait_for_releases(std::size_t count, std::chrono::milliseconds timeout = 5s);
    std::wstring text() const;
    void set_text(const std::wstring &text);
    bool in_foreground() const;

private:
    static LRESULT CALLBACK window_procedure(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK edit_procedure(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC edit_default_ = nullptr;
    std::vector<KeyMessage> keys_;
    bool menu_asked_for_ = false;
};

// One keyboard input for SendInput.
INPUT key_input(WORD virtual_key, bool release);
INPUT unicode_input(wchar_t unit, bool release);
// Press and release of a virtual key.
std::vector<INPUT> tap(WORD virtual_key);
void send_inputs(const std::vector<INPUT> &inputs);

// Starts xdotool with the arguments: it types through the X server, as a user's keyboard would.
// Wine runs a Unix program detached, with no process handle to wait on: callers wait for the keys.
bool start_xdotool(const std::wstring &arguments);

// The events a keyboard hook reports, collected from the hook's thread.
class KeyLog {
public:
    platform::KeySink sink();
    // Waits until at least count events have arrived.
    bool wait_for(std::size_t count, std::chrono::milliseconds timeout = 5s);
    std::vector<platform::KeyEvent> events() const;
    std::vector<platform::KeyEvent> presses() const;  // the key-down events
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<platform::KeyEvent> events_;
};

// Which key-down events a low-level hook of this thread saw as injected (LLKHF_INJECTED), to tell
// SendInput from keys typed through the X server.
class InjectionProbe {
public:
    InjectionProbe();
    ~InjectionProbe();
    InjectionProbe(const InjectionProbe &) = delete;
    InjectionProbe &operator=(const InjectionProbe &) = delete;
    std::vector<bool> injected_presses() const { return injected_; }
    void clear() { injected_.clear(); }

private:
    static LRESULT CALLBACK procedure(int code, WPARAM message, LPARAM data);
    HHOOK hook_ = nullptr;
    std::vector<bool> injected_;
};

// A stand-in program (stand_in_window.exe beside the test) in a process of its own, started in
// the given mode and ready once the constructor returns. The destructor closes its windows, so it
// takes its object out of the running object table, and ends it if it does not go.
class StandIn {
public:
    explicit StandIn(const std::wstring &mode);
    ~StandIn();
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    bool ready() const { return ready_; }
    // The stand-in's top-level window of that class.
    HWND window(const wchar_t *class_name) const;
    // Closes the main window and waits for the process to end.
    bool close(HWND main_window);
    // Ends the process at once, as a crash would.
    void terminate();

private:
    PROCESS_INFORMATION process_{};
    bool ready_ = false;
};

// The folder of this test program, with a trailing backslash.
std::wstring program_folder();

} // namespace wintest
