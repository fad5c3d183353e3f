#include "ai_worker.h"

#include "logging.h"
#include "musecore/event_stream.h"
#include "prompts/prompts.h"
#include "services/json_request.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTimer>

namespace musecore {
namespace {

QString seconds(std::chrono::milliseconds span)
{
    return QString::number(span.count() / 1000.0);
}

// The request body, its members in the order the service documents them.
QByteArray request_body(const QString &system_prompt, const QString &prompt)
{
    return "{\"system_instruction\":{\"parts\":[{\"text\":" + services::encode(system_prompt)
        + "}]},\"contents\":[{\"role\":\"user\",\"parts\":[{\"text\":" + services::encode(prompt) + "}]}]}";
}

// The failure of a reply whose status is not 200: the status, then the service's error message,
// or the whole body when it carries none.
QString status_failure(int status, const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue error = document.object().value(QLatin1String("error"));
    const QJsonValue message = error.toObject().value(QLatin1String("message"));
    const QString detail = error.isObject() && message.isString() ? message.toString() : QString::fromUtf8(body);
    return QStringLiteral("%1: %2").arg(status).arg(detail);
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

void AIWorker::run()
{
    const QString system_prompt = prompts::SYSTEM_PROMPT.toString();
    // One manager for every attempt of this request; it lives and dies on this thread.
    QNetworkAccessManager manager;
    QString failure = QStringLiteral("No working model found");
    const auto finish = qScopeGuard([this] { ran_.store(true, std::memory_order_release); });
    for (const QString &model : candidates(_preferred)) {
        services::Result<QString> answer = _stream_model(manager, model, system_prompt);
        if (isInterruptionRequested())
            return;
        if (answer) {
            qCDebug(lcMusecore) << "model" << model << "answered";
            emit model_ok(model);
            emit finished(*answer);
            return;
        }
        qCDebug(lcMusecore) << "model" << model << "failed";
        failure = answer.error().text();
    }
    emit failed(failure);
}

services::Result<QString> AIWorker::_stream_model(QNetworkAccessManager &manager, const QString &model_name,
                                                  const QString &system_prompt)
{
    QUrl url = _endpoint.origin;
    url.setPath(QStringLiteral("/v1beta/models/%1:streamGenerateContent").arg(model_name));
    url.setQuery(QStringLiteral("alt=sse"));
    QNetworkRequest request = services::json_request(url, _endpoint.tls);
    // The key travels in a header, never in the URL that proxies and logs keep.
    request.setRawHeader(QByteArrayLiteral("x-goog-api-key"), _endpoint.api_key.toUtf8());
    std::unique_ptr<QNetworkReply> reply(manager.post(request, request_body(system_prompt, _prompt)));

    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    std::optional<QString> timed_out;
    bool connected = false;
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        timed_out = connected
            ? QStringLiteral("The AI service sent nothing for %1 seconds.").arg(seconds(_endpoint.idle_timeout))
            : QStringLiteral("Could not reach the AI service within %1 seconds.")
                  .arg(seconds(_endpoint.connect_timeout));
        reply->abort();
    });
    const auto data_arrived = [&] {
        connected = true;
        watchdog.start(_endpoint.idle_timeout);
    };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, data_arrived);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, data_arrived);

    EventStreamParser parser;
    QString answer;
    QStringList pieces;
    const auto take_pieces = [&] {
        for (const QString &piece : std::as_const(pieces)) {
            answer += piece;
            emit token(piece);
        }
        pieces.clear();
    };
    const auto streaming = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200; };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        data_arrived();
        if (!streaming())
            return; // an error reply is read whole at its end
        const bool sound = parser.feed(reply->readAll(), pieces);
        take_pieces();
        if (!sound)
            reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    watchdog.start(_endpoint.connect_timeout);
    if (!reply->isFinished())
        loop.exec();
    watchdog.stop();

    const services::Scrubber &scrubber = _endpoint.scrubber;
    if (!parser.error().isEmpty())
        return scrubber.error(parser.error());
    if (timed_out)
        return services::ServiceError(*timed_out);
    if (services::failed_in_transport(*reply))
        return scrubber.error(reply->errorString());
    if (!streaming()) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return scrubber.error(status_failure(status, reply->readAll()));
    }
    const bool sound = parser.feed(reply->readAll(), pieces) && parser.finish();
    take_pieces();
    if (!sound)
        return scrubber.error(parser.error());
    if (answer.isEmpty())
        return services::ServiceError(QStringLiteral("Empty response from model"));
    return answer;
}

} // namespace musecore
