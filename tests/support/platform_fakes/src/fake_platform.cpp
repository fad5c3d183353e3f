/*
 * Test doubles for platform services that record what the code under test does as text lines in a
 * FakeLog, which a test can read, clear or wait on. FakeKeyboard hands synthetic key events to an
 * installed sink. While a hold is active it marks every event but a click as held back and counts
 * it, and release_keys succeeds only once pass_on has passed on at least as many held-back keys.
 * FakeClock logs each sleep instead of waiting. FakeWindowProbe answers window queries from a
 * table the test fills and counts each kind of query.
 */
#include <platform_fakes/fake_platform.h>

#include <algorithm>

namespace platform {

void FakeLog::add(std::string line)
{
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    // The notify comes after the lock is released, so a woken waiter can take the mutex at once;
    // every added line wakes all waiters, who recheck for their own line.
    added_.notify_all();
}

bool FakeLog::wait_for(const std::string &line, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The predicate is checked before any waiting, so a line added before the call returns true at
    // once; any one copy of a duplicate line is a match, and false means the timeout passed with
    // no match.
    return added_.wait_for(lock, timeout,
                           [&] { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); });
}

std::vector<std::string> FakeLog::lines() const
{
    std::lock_guard lock(mutex_);
    // A copy is returned so the caller reads it without the lock while other threads keep adding.
    return lines_;
}

void FakeLog::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

bool FakeKeyboard::install(KeySink sink)
{
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
    // Every install is counted, also one that replaces an existing sink; installing never fails.
    ++installs_;
    return true;
}

void FakeKeyboard::remove()
{
    std::lock_guard lock(mutex_);
    sink_ = nullptr;
    // Removing also ends any hold, so a later release_keys returns true at once.
    holding_ = false;
}

bool FakeKeyboard::send(std::string_view chord)
{
    // The flag and callback are copied under the lock and used after it, so the callback runs
    // without mutex_ held.
    bool fails;
    std::function<void(std::string_view)> after_send;
    {
        std::lock_guard lock(mutex_);
        fails = send_fails_;
        after_send = after_send_;
    }
    // The chord is logged even when sending is set to fail; only the return value reports the
    // failure.
    log_.add("key " + std::string(chord));
    if (after_send)
        after_send(chord);
    return !fails;
}

bool FakeKeyboard::hold_keys()
{
    std::function<void()> before_hold;
    bool fails;
    {
        std::lock_guard lock(mutex_);
        fails = hold_fails_;
        before_hold = before_hold_;
    }
    // before_hold runs before the hold is logged or taken, so keys it delivers are not held back.
    if (before_hold)
        before_hold();
    log_.add(fails ? "hold failed" : "hold");
    std::lock_guard lock(mutex_);
    holding_ = !fails;
    // A new hold restarts both counts, so keys from an earlier hold do not count toward this
    // release.
    held_ = passed_ = 0;
    return !fails;
}

bool FakeKeyboard::pass_on(std::span<const KeyEvent> keys)
{
    for (const KeyEvent &key : keys) {
        std::lock_guard lock(mutex_);
        // Each held-back key counts toward the release, but only key-down events are logged: "pass
        // " for held-back keys, "again " for the rest.
        if (key.held_back)
            ++passed_;
        if (key.down)
            log_.add((key.held_back ? "pass " : "again ") + key.name);
    }
    return true;
}

bool FakeKeyboard::release_keys()
{
    std::lock_guard lock(mutex_);
    // Not holding (never held, failed hold or removed) counts as success and logs nothing.
    if (!holding_)
        return true;
    // With held_ 2 and passed_ 1 this returns false and the hold stays in place.
    if (passed_ < held_)
        return false;
    holding_ = false;
    log_.add("release");
    return true;
}

void FakeKeyboard::set_before_hold(std::function<void()> before_hold)
{
    std::lock_guard lock(mutex_);
    before_hold_ = std::move(before_hold);
}

void FakeKeyboard::set_after_send(std::function<void(std::string_view)> after_send)
{
    std::lock_guard lock(mutex_);
    after_send_ = std::move(after_send);
}

bool FakeKeyboard::deliver(const KeyEvent &event)
{
    KeySink sink;
    KeyEvent reported = event;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
        // The hold takes the keyboard only: a click still reaches its window.
        if (sink && holding_ && event.name != CLICK) {
            reported.held_back = true;
            ++held_;
        }
    }
    // Without a sink the event is dropped; a held-back mark is only made when a sink exists.
    if (!sink)
        return false;
    // The sink is called without mutex_ held.
    sink(reported);
    return true;
}

bool FakeKeyboard::press(const std::string &name, Modifiers held)
{
    // The key-up is skipped when the key-down finds no sink.
    return deliver({true, name, held}) && deliver({false, name, held});
}

bool FakeKeyboard::installed() const
{
    std::lock_guard lock(mutex_);
    return static_cast<bool>(sink_);
}

void FakeKeyboard::set_send_fails(bool fails)
{
    std::lock_guard lock(mutex_);
    send_fails_ = fails;
}

void FakeKeyboard::set_hold_fails(bool fails)
{
    std::lock_guard lock(mutex_);
    hold_fails_ = fails;
}

void FakeClock::sleep(std::chrono::milliseconds duration)
{
    log_.add("wait " + std::to_string(duration.count()));
}

void FakeWindowProbe::set_foreground(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    foreground_ = window;
}

void FakeWindowProbe::set_window(WindowHandle window, Window info)
{
    std::lock_guard lock(mutex_);
    windows_[window] = std::move(info);
}

void FakeWindowProbe::reset()
{
    std::lock_guard lock(mutex_);
    foreground_ = 0;
    windows_.clear();
    asked_.clear();
}

// The caller must hold mutex_; the pointer into windows_ is only used while that lock is held.
const FakeWindowProbe::Window *FakeWindowProbe::find(WindowHandle window) const
{
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

void FakeWindowProbe::count(const std::string &kind)
{
    ++asked_[kind];
}

WindowHandle FakeWindowProbe::foreground()
{
    std::lock_guard lock(mutex_);
    count("foreground");
    return foreground_;
}

std::string FakeWindowProbe::class_name(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    count("class");
    const Window *w = find(window);
    // An unknown window gives an empty string, yet the query is still counted.
    return w ? w->class_name : std::string();
}

std::string FakeWindowProbe::title(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    count("title");
    const Window *w = find(window);
    return w ? w->title : std::string();
}

WindowHandle FakeWindowProbe::focused_control(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    count("focus");
    const Window *w = find(window);
    return w ? w->focused : 0;
}

std::string FakeWindowProbe::process_image(WindowHandle window)
{
    std::lock_guard lock(mutex_);
    count("process");
    const Window *w = find(window);
    return w ? w->process_image : std::string();
}

int FakeWindowProbe::asked(const std::string &kind) const
{
    std::lock_guard lock(mutex_);
    const auto it = asked_.find(kind);
    // A kind never asked reports 0, and asking does not add it to asked_.
    return it == asked_.end() ? 0 : it->second;
}

} // namespace platform
