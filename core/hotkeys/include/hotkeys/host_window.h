#pragma once
// What the start program's main window does for the listener. The listener calls these on the
// window's own (GUI) thread, through HostCalls, and waits for them to return.

#include <hotkeys/hotkeys_export.h>

#include <QObject>
#include <QString>

#include <concepts>

namespace hotkeys {

class HOTKEYS_EXPORT HostWindow {
public:
    virtual ~HostWindow();

    // Counts one use of the snippet whose trigger (lower-cased, "+" included) was expanded.
    virtual void increment_snippet_usage(const QString &trigger) = 0;
    // Puts the plain text, and the HTML when it is not empty, on the clipboard. True when the
    // clipboard now holds them.
    virtual bool set_clipboard_rich(const QString &html, const QString &text) = 0;

protected:
    HostWindow() = default;
    HostWindow(const HostWindow &) = default;
    HostWindow &operator=(const HostWindow &) = default;
};

// A window the listener can call: a QObject, whose thread runs the calls, and a HostWindow.
template <typename Window>
concept HostWindowObject = std::derived_from<Window, QObject> && std::derived_from<Window, HostWindow>;

} // namespace hotkeys
