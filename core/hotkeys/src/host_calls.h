#pragma once
// The listener's calls into the registered host window: each runs on the window's own (GUI)
// thread while the calling thread waits for its answer, then or later, for a few seconds at most,
// and every wait can be cancelled so that stopping the listener from the GUI thread never
// deadlocks. A snippet stays on the clipboard until the program it was pasted into has read it.

#include "recent_slowest.h"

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
#include <optional>
#include <utility>
#include <vector>

namespace hotkeys {

class HostAnswer;

// How long the listener waits for the window's thread: the user's keys are held meanwhile, so a
// window that hangs must not hang the keyboard with it; a healthy one answers in milliseconds.
inline constexpr std::chrono::milliseconds HOST_ANSWER_PATIENCE{5000};
// How long a snippet put on the clipboard waits to be pasted, from its Ctrl+V, before the next
// one replaces it: a target busy with something else may read it late, one that ignores Ctrl+V
// never does.
inline constexpr std::chrono::milliseconds PASTE_PATIENCE{2000};

class HOTKEYS_TEST_EXPORT HostCalls {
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

    // The window's methods, run on its thread; called on that thread they run directly.
    // set_clipboard_rich waits for its answer; increment_snippet_usage returns at once, and its
    // answer is waited for later, so the window counts while the listener pauses. An answer is
    // false without a window, when the window went away before the call ran, when the waits were
    // cancelled, when the window's thread did not answer within the answer patience (the call is
    // then given up), or when the method threw; set_clipboard_rich also when the window reports
    // failure. set_clipboard_rich first waits until the snippet it put on the clipboard last has
    // been read or has left the clipboard, or the paste patience since its Ctrl+V (without one,
    // since it was put) has passed; it answers when the window began to set the clipboard, past
    // not_before, with the snippet ready (a window that does not say so: when it was done), and
    // nothing when it did not set it. Given not_before, the window's thread sets the clipboard no
    // sooner than that: the call may be made that much ahead (start_ahead()), so that the thread
    // is awake by then. A snippet replaced unread after its Ctrl+V leaves a paste to come, which
    // reads the next snippet: that read is not the next snippet's own paste, which comes after it
    // and gets the whole paste patience from it, so a target lagging behind gets one snippet
    // wrong and then each its own, not every one the next.
    // Never wait for them on the window's thread with a queued call pending there.
    [[nodiscard]] HostAnswer increment_snippet_usage(const QString &trigger);
    std::optional<std::chrono::steady_clock::time_point>
    set_clipboard_rich(const QString &html, const QString &text,
                       std::optional<std::chrono::steady_clock::time_point> not_before = std::nullopt);
    // How long the window's thread took of late, at the slowest, to start a call made from
    // another thread.
    std::chrono::microseconds start_ahead() const;
    // No paste was asked for the snippet put on the clipboard last: the next one does not wait
    // for it to be read.
    void paste_not_sent();
    // Ctrl+V went out for the snippet put on the clipboard last: its paste patience runs from now,
    // as no target reads it sooner, however long the window took to set the clipboard.
    void paste_sent();

    // Makes every waiting and later call return false at once, so a stop never waits for the GUI
    // thread; allow_waits() ends that.
    void cancel_waits();
    void allow_waits();

    struct PendingCall;
    struct Pastes;

private:
    // A call that owns copies of its arguments, so that it stays valid after a cancelled wait.
    using Call = std::function<bool(ListenerHost &)>;

    // Posts the call to the window's thread, or runs it at once on that thread.
    HostAnswer post(Call call);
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
    // How long the clipboard calls made from another thread waited to start.
    RecentSlowest starts_;
};

// The answer to a call on the window's thread.
class HOTKEYS_TEST_EXPORT HostAnswer {
public:
    // Waits for the answer, within the answer patience from now; once only.
    bool wait();
    // When the window's thread finished the call (or the wait gave it up), once waited for.
    std::chrono::steady_clock::time_point answered_at() const { return answered_at_; }
    // When the window's thread started the call, once waited for; nothing when it never did.
    std::optional<std::chrono::steady_clock::time_point> started_at() const { return started_at_; }

private:
    friend class HostCalls;
    explicit HostAnswer(bool answer) : answered_at_(std::chrono::steady_clock::now()), answer_(answer) {}
    HostAnswer(std::shared_ptr<HostCalls::PendingCall> pending, std::chrono::milliseconds patience)
        : pending_(std::move(pending)), patience_(patience)
    {
    }

    std::shared_ptr<HostCalls::PendingCall> pending_; // none when the answer is known
    std::chrono::milliseconds patience_{0};
    std::chrono::steady_clock::time_point answered_at_;
    std::optional<std::chrono::steady_clock::time_point> started_at_;
    bool answer_ = false;
};

} // namespace hotkeys
