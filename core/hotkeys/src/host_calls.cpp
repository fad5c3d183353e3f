#include "host_calls.h"

#include "logging.h"
#include "stopwatch.h"

#include <platform/clock.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <utility>

namespace hotkeys {

ListenerHost::~ListenerHost() = default;

// One call in flight: finished exactly once, by the window's thread, by a cancel, or by Qt
// dropping the posted call unrun (the window was destroyed first).
struct HostCalls::PendingCall {
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    bool ok = false;
    std::chrono::steady_clock::time_point done_at;
    std::optional<std::chrono::steady_clock::time_point> started_at;

    // False when the call was given up before it could start: then it must not run.
    bool start()
    {
        std::lock_guard lock(mutex);
        started_at = std::chrono::steady_clock::now();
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
            done_at = std::chrono::steady_clock::now();
        }
        done_changed.notify_all();
    }

    // False, and the call is given up, when it has not finished within the patience; answered_at
    // is when it finished or was given up.
    bool wait(std::chrono::milliseconds patience, std::chrono::steady_clock::time_point &answered_at,
              std::optional<std::chrono::steady_clock::time_point> &started)
    {
        std::unique_lock lock(mutex);
        if (!done_changed.wait_for(lock, patience, [this] { return done; })) {
            done = true;
            ok = false;
            done_at = std::chrono::steady_clock::now();
        }
        answered_at = done_at;
        started = started_at;
        return ok;
    }
};

// The clipboard data put through the window, numbered, and the latest of it that a program read.
struct HostCalls::Pastes {
    std::mutex mutex;
    std::condition_variable read_changed;
    std::uint64_t put = 0;
    std::uint64_t read = 0;
    // When the data put last went on the clipboard, then when its paste was asked for, then when
    // a late paste read it: its patience runs from there.
    std::chrono::steady_clock::time_point put_at;
    // Whether Ctrl+V went out for the data put last.
    bool paste_asked_for_last = false;
    // A paste asked for data that was replaced unread is still to come: a target that lags
    // behind reads the next data for it, and only its next read is that data's own paste.
    bool late_paste_to_come = false;
    // Whether a read of the data put last was taken for such a late paste. It may have been the
    // data's own paste after all (the Ctrl+V before went to a window that ignores it): the data
    // then leaves no late paste behind, or every snippet after would wait for a second read.
    bool late_paste_read_last = false;
    bool cancelled = false;

    std::uint64_t begin_put()
    {
        std::lock_guard lock(mutex);
        put_at = std::chrono::steady_clock::now();
        paste_asked_for_last = false;
        late_paste_read_last = false;
        return ++put;
    }

    // The paste of the data put last was asked for now: a target reads it only after that.
    void paste_asked()
    {
        std::lock_guard lock(mutex);
        put_at = std::chrono::steady_clock::now();
        paste_asked_for_last = true;
    }

    // A program read the data numbered number: a paste, unless it was the late paste of the
    // data before.
    void note_pasted(std::uint64_t number)
    {
        bool late = false;
        {
            std::lock_guard lock(mutex);
            if (number <= read)
                return;
            late = number == put && std::exchange(late_paste_to_come, false);
            if (late) {
                // The target pastes in the order of its Ctrl+Vs: the data's own paste comes only
                // after this late one, which may be long after the data's own Ctrl+V. Its
                // patience runs from now.
                late_paste_read_last = true;
                put_at = std::chrono::steady_clock::now();
                qCWarning(lc_hotkeys) << "a paste came so late that it read the next snippet: the expansion "
                                         "before got that one; the next snippet's own paste is waited for";
            }
        }
        if (late)
            read_changed.notify_all(); // a wait under way takes the new patience
        else
            settle(number);
    }

    // The clipboard does not hold the data: there is nothing to wait for.
    void forget(std::uint64_t number) { settle(number); }

    // The data left the clipboard: unless a program had read it, it was never pasted, and the
    // wait for it ends here rather than at the patience's end, with the keyboard held.
    void note_gone(std::uint64_t number)
    {
        if (settle(number))
            qCDebug(lc_hotkeys) << "a snippet left the clipboard before it was pasted";
    }

    // No paste was asked for the data put last: nothing will read it.
    void forget_last()
    {
        {
            std::lock_guard lock(mutex);
            read = put;
        }
        read_changed.notify_all();
    }

    // Nothing more is waited for up to the data numbered number; true when it still was.
    bool settle(std::uint64_t number)
    {
        {
            std::lock_guard lock(mutex);
            if (number <= read)
                return false;
            read = number;
        }
        read_changed.notify_all();
        return true;
    }

    void cancel(bool cancelling)
    {
        {
            std::lock_guard lock(mutex);
            cancelled = cancelling;
        }
        read_changed.notify_all();
    }

    void wait(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex);
        const auto done = [this] { return cancelled || read >= put; };
        if (done())
            return;
        const Stopwatch waiting;
        // A late paste read meanwhile moves the patience's end (put_at) on.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= put_at + patience) {
                // The target may still paste: it then reads the next data.
                if (paste_asked_for_last && !late_paste_read_last)
                    late_paste_to_come = true;
                qCDebug(lc_hotkeys) << "the last snippet was not pasted in time; the next one replaces it";
                return;
            }
            read_changed.wait_until(lock, put_at + patience);
        }
        qCDebug(lc_hotkeys) << "waited" << waiting.microseconds() << "us for the last snippet to be pasted";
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

HostCalls::HostCalls(std::chrono::milliseconds answer_patience, std::chrono::milliseconds paste_patience)
    : answer_patience_(answer_patience), paste_patience_(paste_patience), pastes_(std::make_shared<Pastes>())
{
}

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

HostAnswer HostCalls::increment_snippet_usage(const QString &trigger)
{
    return post([trigger](ListenerHost &host) {
        host.increment_snippet_usage(trigger);
        return true;
    });
}

std::optional<std::chrono::steady_clock::time_point>
HostCalls::set_clipboard_rich(const QString &html, const QString &text,
                              std::optional<std::chrono::steady_clock::time_point> not_before)
{
    wait_for_paste();
    const std::uint64_t put = pastes_->begin_put();
    const auto pasted = [pastes = pastes_, put] { pastes->note_pasted(put); };
    const auto gone = [pastes = pastes_, put] { pastes->note_gone(put); };
    const auto posted = std::chrono::steady_clock::now();
    // When the window's thread had the snippet ready and the pause before it had ended: from here
    // the clipboard is the snippet's, and the window only checks that it took it. Shared, as a
    // call given up may still run.
    const auto setting_began = std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
    HostAnswer answer = post([html, text, pasted, gone, not_before, setting_began](ListenerHost &host) {
        // Called ahead by no more than the window's thread took to start of late: what is left
        // is short, and slept only where the thread woke sooner than it did then.
        const auto at_due = [not_before, setting_began] {
            if (not_before && std::chrono::steady_clock::now() < *not_before)
                platform::sleep_until_on_time(*not_before);
            setting_began->store(std::chrono::steady_clock::now().time_since_epoch().count());
        };
        return host.set_clipboard_rich(html, text, pasted, gone, at_due);
    });
    const bool set = answer.wait();
    if (const std::optional<std::chrono::steady_clock::time_point> started = answer.started_at()) {
        std::lock_guard lock(mutex_);
        starts_.note(*started - posted);
    }
    if (!set) {
        pastes_->forget(put);
        return std::nullopt;
    }
    // A window that does not say when it began answers once it is done.
    const std::chrono::steady_clock::rep began = setting_began->load();
    return began ? std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(began))
                 : answer.answered_at();
}

std::chrono::microseconds HostCalls::start_ahead() const
{
    std::lock_guard lock(mutex_);
    return starts_.slowest();
}

void HostCalls::paste_not_sent()
{
    pastes_->forget_last();
}

void HostCalls::paste_sent()
{
    pastes_->paste_asked();
}

void HostCalls::wait_for_paste()
{
    {
        std::lock_guard lock(mutex_);
        if (!owner_.isNull() && owner_->thread() == QThread::currentThread())
            return;
    }
    pastes_->wait(paste_patience_);
}

HostAnswer HostCalls::post(Call call)
{
    auto pending = std::make_shared<PendingCall>();
    QPointer<QObject> owner;
    ListenerHost *host = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || owner_.isNull())
            return HostAnswer(false);
        owner = owner_;
        host = host_;
        std::erase_if(pending_, [](const auto &weak) { return weak.expired(); });
        pending_.push_back(pending);
    }
    if (owner->thread() == QThread::currentThread())
        return HostAnswer(run_now(owner, host, call));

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
        return HostAnswer(false);
    return HostAnswer(std::move(pending), answer_patience_);
}

bool HostAnswer::wait()
{
    if (pending_)
        answer_ = std::exchange(pending_, nullptr)->wait(patience_, answered_at_, started_at_);
    return answer_;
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
    pastes_->cancel(true);
}

void HostCalls::allow_waits()
{
    {
        std::lock_guard lock(mutex_);
        cancelled_ = false;
    }
    pastes_->cancel(false);
}

} // namespace hotkeys
