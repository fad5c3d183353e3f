#pragma once
// The listener's calls into the registered host window: each runs on the window's own (GUI)
// thread while the calling thread waits, and every wait can be cancelled so that stopping the
// listener from the GUI thread never deadlocks.

#include <hotkeys/hotkeys_export.h>
#include <hotkeys/listener_host.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace hotkeys {

class HOTKEYS_EXPORT HostCalls {
public:
    HostCalls();
    ~HostCalls();
    HostCalls(const HostCalls &) = delete;
    HostCalls &operator=(const HostCalls &) = delete;

    // Registers window; the caller keeps it alive while registered.
    template <ListenerHostObject Window>
    void set(Window *window)
    {
        set(window, window);
    }
    // Unregisters the window.
    void set(std::nullptr_t) { set(nullptr, nullptr); }
    // Registers host, whose methods run on thread_owner's thread; host lives as long as
    // thread_owner (it is the same object in the template above).
    void set(QObject *thread_owner, ListenerHost *host);
    bool registered() const;

    // The window's methods, run on its thread while the caller waits; called on that thread
    // they run directly. Each is false without a window, when the window went away before the
    // call ran, when the waits were cancelled, or when the method threw; set_clipboard_rich
    // also when the window reports failure. Never call them from the window's thread with a
    // queued wait pending there.
    bool increment_snippet_usage(const QString &trigger);
    bool set_clipboard_rich(const QString &html, const QString &text);

    // Makes every waiting and later call return false at once, so a stop never waits for the GUI
    // thread; allow_waits() ends that.
    void cancel_waits();
    void allow_waits();

    struct PendingCall;

private:
    // A call that owns copies of its arguments, so that it stays valid after a cancelled wait.
    using Call = std::function<bool(ListenerHost &)>;

    bool call(Call call);

    mutable std::mutex mutex_;
    QPointer<QObject> owner_;
    ListenerHost *host_ = nullptr;
    bool cancelled_ = false;
    std::vector<std::weak_ptr<PendingCall>> pending_;
};

} // namespace hotkeys
