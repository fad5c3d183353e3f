// The listener's hot paths with 10,000 commands: an ordinary key (goal: under 1 us), a Space
// that looks the buffer up (under 1 us), and a rebuild of the whole table (under 20 ms).

#include "host_calls.h"
#include "listener.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int COMMANDS = 10000;

// Sends and waits nothing, so only the listener's own work is measured.
class SilentKeyboard final : public platform::Keyboard {
public:
    bool install(platform::KeySink) override { return true; }
    void remove() override {}
    bool send(std::string_view) override { return true; }
    bool hold_keys() override { return true; }
    bool pass_on(std::span<const platform::KeyEvent>) override { return true; }
    bool release_keys() override { return true; }
};

// One window in front throughout.
class OneWindow final : public platform::WindowProbe {
public:
    platform::WindowHandle foreground() override { return 1; }
    std::string class_name(platform::WindowHandle) override { return {}; }
    std::string title(platform::WindowHandle) override { return {}; }
    platform::WindowHandle focused_control(platform::WindowHandle) override { return 0; }
    std::string process_image(platform::WindowHandle) override { return {}; }
};

class SilentClock final : public platform::Clock {
public:
    void sleep(std::chrono::milliseconds) override {}
};

QList<hotkeys::CommandEntry> library()
{
    QList<hotkeys::CommandEntry> entries;
    entries.reserve(COMMANDS);
    for (int i = 0; i < COMMANDS; ++i) {
        hotkeys::CommandEntry entry;
        entry.command = QString("+cmd%1").arg(i);
        entry.body.encoded_text = QString("Body of snippet %1, long enough to look like a real one.").arg(i);
        entry.body.font_runs = QJsonArray{QJsonValue(QJsonArray{0, 4, "Calibri"})};
        entries.append(entry);
    }
    return entries;
}

struct Fixture {
    SilentKeyboard keyboard;
    OneWindow windows;
    SilentClock clock;
    hotkeys::HostCalls host;
    hotkeys::Listener listener{keyboard, windows, clock, host,
                               [](const glyphrun::SnippetBody &, platform::WindowHandle, auto) { return true; }};
    Fixture() { listener.rebuild_commands(library()); }
    void type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            listener.handle_key({true, std::string(1, *c), {}});
    }
};

void ordinary_key(benchmark::State &state)
{
    Fixture f;
    f.type("a full buffer of fifty characters to start with....");
    const platform::KeyEvent key{true, "x", {}};
    for (auto _ : state)
        f.listener.handle_key(key);
}
BENCHMARK(ordinary_key);

void space_without_match(benchmark::State &state)
{
    Fixture f;
    f.type("+cmd12345");
    const platform::KeyEvent space{true, "space", {}};
    for (auto _ : state)
        f.listener.handle_key(space);
}
BENCHMARK(space_without_match);

// A match with its erase and insertion stubbed out, typing the command again each time.
void command_and_space(benchmark::State &state)
{
    Fixture f;
    const platform::KeyEvent space{true, "space", {}};
    for (auto _ : state) {
        f.type("+cmd5000");
        f.listener.handle_key(space);
    }
}
BENCHMARK(command_and_space);

void rebuild(benchmark::State &state)
{
    Fixture f;
    const QList<hotkeys::CommandEntry> entries = library();
    for (auto _ : state)
        f.listener.rebuild_commands(entries);
}
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
