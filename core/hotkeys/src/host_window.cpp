/*
 * Runs named slots of one registered window on that window's own thread and gives their success
 * back to the caller. set() stores the window as a QPointer under mutex_, so a destroyed window
 * reads as null. call() builds the slot's signature from its name and the number of QString
 * arguments, then runs it directly when already on the window's thread, or posts it queued and
 * blocks until a PendingCall is finished. cancel_waits() finishes every call still waited for as
 * failed and makes later calls fail at once, until allow_waits().
 */
#include "hotkeys/host_window.h"

#include <QMetaMethod>
#include <QThread>

#include <condition_variable>

namespace hotkeys {

// One call in flight: finished exactly once, by the slot's thread, by a cancel, or by Qt dropping
// the posted call unrun (the window was destroyed first).
struct HostWindow::PendingCall {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    bool ok = false;

    // False when the call was given up before the slot could start: then it must not run.
    bool start()
    {
        std::lock_guard lock(mutex);
        return !done;
    }

    void finish(bool result)
    {
        {
            std::lock_guard lock(mutex);
            if (done)
                return;
            done = true;
            ok = result;
        }
        done_changed.notify_all();
    }

    bool wait()
    {
        std::unique_lock lock(mutex);
        // No time limit: this returns only once the slot ran, a cancel finished the call, or Qt
        // dropped the posted call.
        done_changed.wait(lock, [this] { return done; });
        return ok;
    }
};

namespace {

// Builds the lookup key that indexOfMethod expects, for example slot "f" with 2 arguments gives
// "f(QString,QString)"; 0 arguments gives "f()".
QByteArray signature_of(const char *slot, qsizetype arg_count)
{
    QByteArray signature(slot);
    signature += '(';
    for (qsizetype i = 0; i < arg_count; ++i)
        signature += i ? ",QString" : "QString";
    signature += ')';
    return signature;
}

// Runs the slot on the current thread; true when it ran and did not report failure.
bool invoke_now(QObject *target, const char *slot, const QList<QString> &args)
{
    // Only three argument slots exist below, so more than three arguments cannot be passed and
    // count as failure.
    if (!target || args.size() > 3)
        return false;
    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfMethod(signature_of(slot, args.size()).constData());
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    QGenericArgument a[3];
    for (qsizetype i = 0; i < args.size(); ++i)
        a[i] = Q_ARG(QString, args[i]);
    try {
        // A slot returning bool must both be invoked and return true; any other slot succeeds once
        // it is invoked.
        if (method.returnMetaType() == QMetaType::fromType<bool>()) {
            bool result = false;
            return method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, result), a[0], a[1], a[2])
                && result;
        }
        return method.invoke(target, Qt::DirectConnection, a[0], a[1], a[2]);
    } catch (...) {
        return false;
    }
}

// Finishes the call as failed if Qt destroys the posted call without running it.
struct FinishOnDrop {
    explicit FinishOnDrop(std::shared_ptr<HostWindow::PendingCall> pending) : call(std::move(pending)) {}
    FinishOnDrop(const FinishOnDrop &) = delete;
    FinishOnDrop &operator=(const FinishOnDrop &) = delete;
    // Runs after the posted lambda has finished the call, where finish(false) is then ignored, or
    // when Qt destroys the lambda unrun, which would otherwise leave the caller waiting for ever.
    ~FinishOnDrop() { call->finish(false); }
    std::shared_ptr<HostWindow::PendingCall> call;
};

} // namespace

HostWindow::HostWindow() = default;
HostWindow::~HostWindow() = default;

void HostWindow::set(QObject *window)
{
    std::lock_guard lock(mutex_);
    window_ = window;
}

bool HostWindow::registered() const
{
    return !window().isNull();
}

QPointer<QObject> HostWindow::window() const
{
    std::lock_guard lock(mutex_);
    return window_;
}

bool HostWindow::call(const char *slot, const QList<QString> &args)
{
    auto pending = std::make_shared<PendingCall>();
    QPointer<QObject> target;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || window_.isNull())
            return false;
        target = window_;
        // Drops the entries of calls that have already ended, so the list does not grow with every
        // call.
        std::erase_if(pending_, [](const auto &weak) { return weak.expired(); });
        pending_.push_back(pending);
    }
    // Running the slot directly here matters: a queued post from the window's own thread would
    // never run while this thread blocks in wait().
    if (target->thread() == QThread::currentThread())
        return invoke_now(target, slot, args);

    auto guard = std::make_shared<FinishOnDrop>(pending);
    const QByteArray name(slot);
    const bool posted = QMetaObject::invokeMethod(
        target.data(),
        [guard, target, name, args] {
            if (guard->call->start())
                guard->call->finish(invoke_now(target, name.constData(), args));
        },
        Qt::QueuedConnection);
    // Now only the posted lambda owns the guard, so its destruction, run or not, is what finishes
    // the call.
    guard.reset();
    if (!posted)
        return false;
    return pending->wait();
}

void HostWindow::cancel_waits()
{
    std::vector<std::shared_ptr<PendingCall>> waiting;
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        for (const auto &weak : pending_)
            if (auto call = weak.lock())
                waiting.push_back(std::move(call));
        pending_.clear();
    }
    // Finished outside the lock, after the set was gathered under it, so that waiters woken here
    // never contend on mutex_.
    for (const auto &call : waiting)
        call->finish(false);
}

void HostWindow::allow_waits()
{
    std::lock_guard lock(mutex_);
    cancelled_ = false;
}

} // namespace hotkeys
