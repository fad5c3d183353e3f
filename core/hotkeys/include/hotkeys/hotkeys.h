#pragma once
// The command listener's entry points for the start program. One listener per process, driven by
// the keyboard hook and window probes of the system the program runs on.

#include <hotkeys/command_table.h>
#include <hotkeys/hotkeys_export.h>
#include <hotkeys/listener_host.h>

#include <QList>
#include <QObject>

#include <cstddef>

namespace hotkeys {

namespace detail {
HOTKEYS_EXPORT void register_host(QObject *thread_owner, ListenerHost *host);
} // namespace detail

// Stores the host window, a QObject that implements ListenerHost; the listener calls its methods
// on the window's thread. The caller keeps the window alive while it is registered.
template <ListenerHostObject Window>
void register_main_window(Window *window)
{
    detail::register_host(window, window);
}
// Unregisters the host window.
inline void register_main_window(std::nullptr_t)
{
    detail::register_host(nullptr, nullptr);
}

// Sets up the listener on the calling thread with no commands yet: until the first
// rebuild_commands, a Space waits for them.
HOTKEYS_EXPORT void await_commands();

// Replaces the command table with one built from entries and empties the typed buffer.
HOTKEYS_EXPORT void rebuild_commands(const QList<CommandEntry> &entries);

// Installs the global keyboard hook (replacing one already installed) and starts listening.
// Returns false when the hook could not be installed (for example, no display).
HOTKEYS_EXPORT bool start_command_listener();

// Removes the hook and stops the listener thread; an insertion waiting on the host window is
// abandoned. Table, buffer and host window stay for a later start. Without a hook it does nothing.
HOTKEYS_EXPORT void stop_listener();

} // namespace hotkeys
