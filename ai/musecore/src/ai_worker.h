#pragma once
// One request on a thread of its own: tries the candidate models in turn until one answers, driven
// by the replies' signals on the thread's own event loop.

#include "musecore/gemini_engine.h"

#include <QThread>

#include <atomic>

namespace musecore {

class AIWorker : public QThread {
    Q_OBJECT

public:
    // preferred is the model to try first; empty for none.
    AIWorker(ServiceEndpoint endpoint, QString preferred, QString prompt);
    ~AIWorker() override;

    // The preferred model first, then every other model in list order.
    static QStringList candidates(const QString &preferred);

signals:
    void token(const QString &piece);
    // The whole answer of the model that succeeded (not the thread's own end).
    void finished(const QString &answer);
    void failed(const QString &message);
    void model_ok(const QString &name);

protected:
    void run() override;

private:
    const ServiceEndpoint _endpoint;
    const QString _preferred;
    const QString _prompt;
    // Set as run() ends and read by the destructor: orders everything run() did before the object's
    // end in a way ThreadSanitizer can see (Qt's own thread hand-off is invisible to it).
    std::atomic<bool> ran_{false};
};

// Workers that exist, for stopping them when the program ends. Used on the GUI thread only.
void register_worker(AIWorker *worker);
void unregister_worker(AIWorker *worker);

} // namespace musecore
