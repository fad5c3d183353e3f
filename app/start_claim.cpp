#include "start_claim.h"

#include "logging.h"
#include "window_summons.h"

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace app {

namespace {

// Long enough for a program that starts or ends on a loaded machine; short enough that one that
// never answers is reported while the user still waits for a window.
constexpr std::chrono::seconds PATIENCE{5};
constexpr unsigned long PAUSE_MS = 100;

} // namespace

StartClaim claim_or_summon()
{
    const QDeadlineTimer patience(PATIENCE);
    for (;;) {
        InstanceClaim lock = claim_single_instance();
        if (lock.granted)
            return {std::move(lock), false};
        if (summon_running_window())
            return {std::move(lock), true};
        if (!lock.held_elsewhere || patience.hasExpired())
            return {std::move(lock), false};
        qCDebug(lc_app) << "the running program does not answer yet: asking again";
        QThread::msleep(PAUSE_MS);
    }
}

} // namespace app
