#pragma once
// The listener's calls into the registered host window: each runs on the window's own (GUI)
// thread while the calling thread waits, for a few seconds at most, and every wait can be
// cancelled so that stopping the listener from the GUI thread never deadlocks. A snippet stays on
// the clipboard until the program it was pasted into has read it.

#include <hotkeys/hotkeys_export.h>
#include <hotkeys/listener_host.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace hotkeys {

// How long the listener waits for the window's thread: the user's keys are held meanwhile, so a
// window that hangs must not hang the keyboard with it; a healthy one answers in milliseconds.
inline constexpr std::chrono::milliseconds HOST_ANSWER_PATIENCE{5000};
// How long a snippet put on the clipboard waits to be pasted before the next one replaces it: a
// target busy with something else may read it late, one that ignores Ctrl+V never does.
inline constexpr std::chrono::milliseconds PASTE_PATIENCE{2000};

class HOTKEYS_EXPORT HostCalls {
public:
    explicit HostCalls(std::chrono::milliseconds answer_patience = HOST_ANSWER_PATIENCE,
                       std::chrono::milliseconds paste_patience = PASTE_PATIENCE);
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
    // call ran, when the waits were cancelled, when the window's thread did not answer within
    // the answer patience (the call is then given up), or when the method threw;
    // set_clipboard_rich also when the window reports failure. set_clipboard_rich first waits
    // until the snippet it put on the clipboard last has been read, or the paste patience since
    // it was put has passed. Never call them from the window's thread with a queued wait pending
    // there.
    bool increment_snippet_usage(const QString &trigger);
    bool set_clipboard_rich(const QString &html, const QString &text);

    // Makes every waiting and later call return false at once, so a stop never waits for the GUI
    // thread; allow_waits() ends that.
    void cancel_waits();
    void allow_waits();

    struct PendingCall;
    struct Pastes;

private:
    // A call that owns copies of its arguments, so that it stays valid after a cancelled wait.
    using Call = std::function<bool(ListenerHost &)>;

    bool call(Call call);
    // Waits for the snippet on the clipboard to be read, unless on the window's own thread, which
    // would have to serve the read.
    void wait_for_paste();

    const std::chrono::milliseconds answer_patience_;
    const std::chrono::milliseconds paste_patience_;
    // Shared with the clipboard data, which may outlive this object.
    const std::shared_ptr<Pastes> pastes_;
    mutable std::mutex mutex_;
    QPointer<QObject> owner_;
    ListenerHost *host_ = nullptr;
    bool cancelled_ = false;
    std::vector<std::weak_ptr<PendingCall>> pending_;
};

} // namespace hotkeys
