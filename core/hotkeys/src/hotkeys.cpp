/*
 * Builds one process-wide runtime on first use and forwards the public hotkeys functions to it.
 * The runtime links the native keyboard, window probe and clock to a HostCalls and an inserter. It
 * also holds a listener, which expands snippets through callbacks into that inserter. Members are
 * built in declaration order, so each one's references are already built.
 */
#include "hotkeys/hotkeys.h"

#include "host_calls.h"
#include "inserter.h"
#include "listener.h"
#include "office_roads.h"

#include <platform/clock.h>
#include <platform/keyboard.h>
#include <platform/window.h>

namespace hotkeys {

namespace {

// The process's one listener, wired to the system's own keyboard and windows.
struct Runtime {
    std::unique_ptr<platform::Keyboard> keyboard = platform::make_native_keyboard();
    std::unique_ptr<platform::WindowProbe> windows = platform::make_native_window_probe();
    platform::SystemClock clock;
    HostCalls host;
    std::unique_ptr<OfficeRoads> office = make_office_roads();
    // Declared after everything it references, since members are built in declaration order.
    Inserter inserter{*windows, *keyboard, clock, host, *office};
    Listener listener{*keyboard,
                      *windows,
                      clock,
                      host,
                      [this](const glyphrun::SnippetBody &body, platform::WindowHandle front,
                             std::optional<std::chrono::steady_clock::time_point> due) {
                          // The listener reaches the inserter only through these three callbacks:
                          // typing a snippet, preparing one, and asking how far ahead it starts.
                          return inserter.type_text(body, front, due);
                      },
                      [this](const glyphrun::SnippetBody &body) { inserter.prepare(body); },
                      [this] { return inserter.ahead(); }};
};

Runtime &runtime()
{
    // Function-local static: built on the first call into the library, with thread-safe
    // initialisation.
    static Runtime instance;
    return instance;
}

} // namespace

void detail::register_host(QObject *thread_owner, ListenerHost *host)
{
    // Later host calls run on thread_owner's thread.
    runtime().host.set(thread_owner, host);
}

void await_commands()
{
    runtime().listener.await_commands();
}

void rebuild_commands(const QList<CommandEntry> &entries)
{
    runtime().listener.rebuild_commands(entries);
}

bool start_command_listener()
{
    return runtime().listener.start();
}

void stop_listener()
{
    runtime().listener.stop();
}

} // namespace hotkeys
