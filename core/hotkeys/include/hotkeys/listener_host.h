#pragma once
// What the start program's main window does for the listener. The listener calls these on the
// window's own (GUI) thread, through HostCalls, and waits for them to return.

#include <hotkeys/hotkeys_export.h>

#include <QObject>
#include <QString>

#include <concepts>
#include <functional>

namespace hotkeys {

class HOTKEYS_EXPORT ListenerHost {
public:
    virtual ~ListenerHost();

    // Counts one use of the snippet whose trigger (lower-cased, "+" included) was expanded.
    virtual void increment_snippet_usage(const QString &trigger) = 0;
    // Puts the plain text, and the HTML when it is not empty, on the clipboard. True when the
    // clipboard now holds them. pasted is to be called each time a program reads them (a paste),
    // gone when the clipboard no longer holds them (another program's copy took it over, or the
    // next snippet replaced them); calling either again, both, or from another thread does no
    // harm. at_due, when given, is called right before they go on the clipboard, once what is to go
    // there is ready: it returns when they may (the listener asks ahead of that time, so that the
    // window's thread is awake by then).
    virtual bool set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted,
                                    std::function<void()> gone, const std::function<void()> &at_due) = 0;

protected:
    ListenerHost() = default;
    ListenerHost(const ListenerHost &) = default;
    ListenerHost &operator=(const ListenerHost &) = default;
};

// A window the listener can call: a QObject, whose thread runs the calls, and a ListenerHost.
template <typename Window>
concept ListenerHostObject = std::derived_from<Window, QObject> && std::derived_from<Window, ListenerHost>;

} // namespace hotkeys
