#include "hotkeys/host_calls.h"

#include "logging.h"

#include <QThread>

#include <condition_variable>

namespace hotkeys {

ListenerHost::~ListenerHost() = default;

// One call in flight: finished exactly once, by the window's thread, by a cancel, or by Qt
// dropping the posted call unrun (the window was destroyed first).
struct HostCalls::PendingCall {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    bool ok = false;

    // False when the call was given up before it could start: then it must not run.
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
        done_changed.wait(lock, [this] { return done; });
        return ok;
    }
};

namespace {

// Runs the call on the current thread, which is the window's; true when it ran and succeeded.
bool run_now(const QPointer<QObject> &owner, ListenerHost *host, const std::function<bool(ListenerHost &)> &call)
{
    if (owner.isNull())
        return false;
    try {
        return call(*host);
    } catch (const std::exception &error) {
        qCWarning(lc_hotkeys) << "the host window failed:" << error.what();
    } catch (...) {
        qCWarning(lc_hotkeys) << "the host window failed";
    }
    return false;
}

// Finishes the call as failed if Qt destroys the posted call without running it.
struct FinishOnDrop {
    explicit FinishOnDrop(std::shared_ptr<HostCalls::PendingCall> pending) : call(std::move(pending)) {}
    FinishOnDrop(const FinishOnDrop &) = delete;
    FinishOnDrop &operator=(const FinishOnDrop &) = delete;
    ~FinishOnDrop() { call->finish(false); }
    std::shared_ptr<HostCalls::PendingCall> call;
};

} // namespace

HostCalls::HostCalls() = default;
HostCalls::~HostCalls() = default;

void HostCalls::set(QObject *thread_owner, ListenerHost *host)
{
    std::lock_guard lock(mutex_);
    owner_ = thread_owner;
    host_ = host;
}

bool HostCalls::registered() const
{
    std::lock_guard lock(mutex_);
    return !owner_.isNull();
}

bool HostCalls::increment_snippet_usage(const QString &trigger)
{
    return call([trigger](ListenerHost &host) {
        host.increment_snippet_usage(trigger);
        return true;
    });
}

bool HostCalls::set_clipboard_rich(const QString &html, const QString &text)
{
    return call([html, text](ListenerHost &host) { return host.set_clipboard_rich(html, text); });
}

bool HostCalls::call(Call call)
{
    auto pending = std::make_shared<PendingCall>();
    QPointer<QObject> owner;
    ListenerHost *host = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || owner_.isNull())
            return false;
        owner = owner_;
        host = host_;
        std::erase_if(pending_, [](const auto &weak) { return weak.expired(); });
        pending_.push_back(pending);
    }
    if (owner->thread() == QThread::currentThread())
        return run_now(owner, host, call);

    auto guard = std::make_shared<FinishOnDrop>(pending);
    const bool posted = QMetaObject::invokeMethod(
        owner.data(),
        [guard, owner, host, call = std::move(call)] {
            if (guard->call->start())
                guard->call->finish(run_now(owner, host, call));
        },
        Qt::QueuedConnection);
    guard.reset();
    if (!posted)
        return false;
    return pending->wait();
}

void HostCalls::cancel_waits()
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
    for (const auto &call : waiting)
        call->finish(false);
}

void HostCalls::allow_waits()
{
    std::lock_guard lock(mutex_);
    cancelled_ = false;
}

} // namespace hotkeys
