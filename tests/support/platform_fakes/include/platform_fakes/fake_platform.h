#pragma once
// Recording fakes of the keyboard, the window probes and the clock, for tests. The keyboard and the
// clock write what they are asked to do into one shared log, so a test can check the exact order
// of keys and waits.

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/window.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// An ordered, thread-safe list of what happened, one short line per step.
class FakeLog {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Logs "key <chord>" for every key sent, "hold" and "release" around held keys; deliver() plays
// a scripted event into the installed sink.
class FakeKeyboard final : public Keyboard {
public:
    explicit FakeKeyboard(FakeLog &log) : log_(log) {}
    bool install(KeySink sink) override;
    void remove() override;
    bool send(std::string_view chord) override;
    bool hold_keys() override;
    void release_keys() override;

    // Delivers an event as the hook would, on the calling thread. False without a hook.
    bool deliver(const KeyEvent &event);
    // A key-down and its key-up.
    bool press(const std::string &name, Modifiers held = {});
    bool installed() const;
    int installs() const;
    void set_send_fails(bool fails);
    // Whether hold_keys() succeeds (it does by default); a failed hold is logged "hold failed".
    void set_hold_fails(bool fails);

private:
    FakeLog &log_;
    mutable std::mutex mutex_;
    KeySink sink_;
    int installs_ = 0;
    bool send_fails_ = false;
    bool hold_fails_ = false;
};

// Logs "wait <ms>" instead of sleeping.
class FakeClock final : public Clock {
public:
    explicit FakeClock(FakeLog &log) : log_(log) {}
    void sleep(std::chrono::milliseconds duration) override;

private:
    FakeLog &log_;
};

// Answers from a script; unknown windows give 0 or "". Every question is counted by kind.
class FakeWindowProbe final : public WindowProbe {
public:
    struct Window {
        std::string class_name;
        std::string title;
        WindowHandle focused = 0;
        std::string process_image;
    };

    void set_foreground(WindowHandle window);
    void set_window(WindowHandle window, Window info);
    // Forgets every window and every count.
    void reset();

    WindowHandle foreground() override;
    std::string class_name(WindowHandle window) override;
    std::string title(WindowHandle window) override;
    WindowHandle focused_control(WindowHandle window) override;
    std::string process_image(WindowHandle window) override;

    // How often a kind of question ("foreground", "class", "title", "focus", "process") was asked.
    int asked(const std::string &kind) const;

private:
    const Window *find(WindowHandle window) const;
    void count(const std::string &kind);

    mutable std::mutex mutex_;
    WindowHandle foreground_ = 0;
    std::map<WindowHandle, Window> windows_;
    std::map<std::string, int> asked_;
};

} // namespace platform
