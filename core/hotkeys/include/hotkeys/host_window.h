#pragma once
// The start program's main window as the listener reaches it: slots called by name on the
// window's own (GUI) thread while the calling thread waits.

#include <hotkeys/hotkeys_export.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace hotkeys {

class HOTKEYS_EXPORT HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    // Registers window (nullptr: none). The caller keeps it alive while registered.
    void set(QObject *window);
    bool registered() const;

    // Runs slot(args...) on the window's thread and waits until it has returned. True when the
    // slot ran and, if it returns bool, returned true. False without a window, without a slot of
    // that name taking that many strings, when the window went away before the call ran, or when
    // the waits were cancelled. Never call it from the window's thread with a queued wait pending
    // there; called on the window's own thread it runs the slot directly.
    bool call(const char *slot, const QList<QString> &args);

    // Makes every waiting and later call return false at once, so a stop never waits for the GUI
    // thread; allow_waits() ends that.
    void cancel_waits();
    void allow_waits();

    struct PendingCall;

private:
    QPointer<QObject> window() const;

    mutable std::mutex mutex_;
    QPointer<QObject> window_;
    bool cancelled_ = false;
    std::vector<std::weak_ptr<PendingCall>> pending_;
};

} // namespace hotkeys
