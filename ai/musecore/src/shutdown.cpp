// Requests still running when the program ends are stopped and waited for, with a bound.
#include "ai_worker.h"
#include "logging.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>

namespace musecore {
namespace {

QSet<AIWorker *> &workers()
{
    static QSet<AIWorker *> set;
    return set;
}

constexpr std::chrono::milliseconds exit_bound{3000};

void stop_at_exit()
{
    stop_running_requests(exit_bound);
}

} // namespace

void register_worker(AIWorker *worker)
{
    static const bool hooked = [] {
        qAddPostRoutine(stop_at_exit);
        return true;
    }();
    Q_UNUSED(hooked);
    workers().insert(worker);
}

void unregister_worker(AIWorker *worker)
{
    workers().remove(worker);
}

void stop_running_requests(std::chrono::milliseconds bound)
{
    const QList<AIWorker *> all = workers().values();
    for (AIWorker *worker : all) {
        worker->requestInterruption();
        worker->quit(); // ends the worker's event loop, whichever attempt is under way
    }
    const QDeadlineTimer deadline(bound);
    for (AIWorker *worker : all) {
        if (worker->wait(deadline)) {
            delete worker; // its thread has ended: nothing is delivered any more
        } else {
            // Destroying a running thread would crash: leave it to end with the process.
            qCWarning(lcMusecore) << "an AI request did not stop in time and is left running";
        }
    }
}

} // namespace musecore
