#pragma once
// Recording fakes of the keyboard, the window probes and the clock, for tests. The keyboard and the
// clock write what they are asked to do into one shared log, so a test can check the exact order
// of keys and waits.

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/window.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An ordered, thread-safe list of what happened, one short line per step.
class FakeLog {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();
    // Waits until a line equal to line has been added; false after the timeout.
    bool wait_for(const std::string &line, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<std::string> lines_;
};

// Logs "key <chord>" for every key sent, "hold" and "release" around held keys, "pass <name>" for
// a held-back key passed on and "again <name>" for another key sent again; deliver() plays a
// scripted event into the installed sink, held back while keys are held.
class FakeKeyboard final : public Keyboard {
public:
    explicit FakeKeyboard(FakeLog &log) : log_(log) {}
    bool install(KeySink sink) override;
    void remove() override;
    bool send(std::string_view chord) override;
    bool hold_keys() override;
    bool pass_on(std::span<const KeyEvent> keys) override;
    bool release_keys() override;

    // Delivers an event as the hook would, on the calling thread. False without a hook.
    bool deliver(const KeyEvent &event);
    // Runs while hold_keys() takes the hold: what it delivers reached the window before the hold.
    void set_before_hold(std::function<void()> before_hold);
    // Runs after each key or chord send() sent (as the user, for one, brings another window to
    // the front between two of them).
    void set_after_send(std::function<void(std::string_view chord)> after_send);
    // A key-down and its key-up.
    bool press(const std::string &name, Modifiers held = {});
    bool installed() const;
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
    bool holding_ = false;
    std::size_t held_ = 0;   // keys held back since the hold began
    std::size_t passed_ = 0; // of which passed on
    std::function<void()> before_hold_;
    std::function<void(std::string_view)> after_send_;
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
