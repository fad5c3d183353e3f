#include <platform_fakes/fake_platform.h>

namespace platform {

void FakeLog::add(std::string line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> FakeLog::lines() const
{
    std::lock_guard lock(mutex_);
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
    ++installs_;
    return true;
}

void FakeKeyboard::remove()
{
    std::lock_guard lock(mutex_);
    sink_ = nullptr;
}

bool FakeKeyboard::send(std::string_view chord)
{
    bool fails;
    {
        std::lock_guard lock(mutex_);
        fails = send_fails_;
    }
    log_.add("key " + std::string(chord));
    return !fails;
}

bool FakeKeyboard::hold_keys()
{
    bool fails;
    {
        std::lock_guard lock(mutex_);
        fails = hold_fails_;
    }
    log_.add(fails ? "hold failed" : "hold");
    return !fails;
}

void FakeKeyboard::release_keys()
{
    log_.add("release");
}

bool FakeKeyboard::deliver(const KeyEvent &event)
{
    KeySink sink;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
    }
    if (!sink)
        return false;
    sink(event);
    return true;
}

bool FakeKeyboard::press(const std::string &name, Modifiers held)
{
    return deliver({true, name, held}) && deliver({false, name, held});
}

bool FakeKeyboard::installed() const
{
    std::lock_guard lock(mutex_);
    return static_cast<bool>(sink_);
}

int FakeKeyboard::installs() const
{
    std::lock_guard lock(mutex_);
    return installs_;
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
    return it == asked_.end() ? 0 : it->second;
}

} // namespace platform
