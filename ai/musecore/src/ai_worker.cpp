#include "ai_worker.h"

#include "logging.h"
#include "model_attempt.h"
#include "prompts/prompts.h"
#include "services/json_request.h"

#include <QNetworkAccessManager>
#include <QScopeGuard>

namespace musecore {
namespace {

// The request body, its members in the order the service documents them.
QByteArray request_body(const QString &system_prompt, const QString &prompt)
{
    return "{\"system_instruction\":{\"parts\":[{\"text\":" + services::encode(system_prompt)
        + "}]},\"contents\":[{\"role\":\"user\",\"parts\":[{\"text\":" + services::encode(prompt) + "}]}]}";
}

} // namespace

const QStringList MODELS{QStringLiteral("gemini-3.1-flash-lite"), QStringLiteral("gemini-2.5-flash-lite"),
                         QStringLiteral("gemini-2.5-flash-lite-preview-09-2025"), QStringLiteral("gemini-2.5-flash")};

AIWorker::AIWorker(ServiceEndpoint endpoint, QString preferred, QString prompt)
    : _endpoint(std::move(endpoint)), _preferred(std::move(preferred)), _prompt(std::move(prompt))
{
    register_worker(this);
}

AIWorker::~AIWorker()
{
    (void)ran_.load(std::memory_order_acquire);
    unregister_worker(this);
}

QStringList AIWorker::candidates(const QString &preferred)
{
    QStringList list;
    if (!preferred.isEmpty())
        list.append(preferred);
    for (const QString &model : MODELS) {
        if (model != preferred)
            list.append(model);
    }
    return list;
}

// The attempts run one after the other on this thread's event loop, each started by the end of
// the one before it; the loop ends with the request.
void AIWorker::run()
{
    const auto finish = qScopeGuard([this] { ran_.store(true, std::memory_order_release); });
    // One manager for every attempt of this request; it lives and dies on this thread.
    QNetworkAccessManager manager;
    const QByteArray body = request_body(prompts::SYSTEM_PROMPT.toString(), _prompt);
    const QStringList models = candidates(_preferred);
    QString failure = QStringLiteral("No working model found");
    std::unique_ptr<ModelAttempt> attempt;

    std::function<void(qsizetype)> try_model;
    try_model = [&](qsizetype index) {
        if (index == models.size()) {
            emit failed(failure);
            quit();
            return;
        }
        const QString &model = models[index];
        const auto ended = [&, index, model](services::Result<QString> answer) {
            if (isInterruptionRequested())
                return;
            if (answer) {
                qCDebug(lcMusecore) << "model" << model << "answered";
                emit model_ok(model);
                emit finished(*answer);
                quit();
                return;
            }
            qCDebug(lcMusecore) << "model" << model << "failed";
            failure = answer.error().text();
            // On the next turn of the loop, as this attempt is still on the stack.
            QMetaObject::invokeMethod(
                &manager, [&, index] { try_model(index + 1); }, Qt::QueuedConnection);
        };
        attempt = std::make_unique<ModelAttempt>(
            manager, _endpoint, model, body, [this](const QString &piece) { emit token(piece); }, ended);
    };
    try_model(0);
    exec();
    attempt.reset(); // before the manager, which would otherwise delete its reply first
}

} // namespace musecore
