#pragma once
// The client of the generative-language service: each send() streams one prompt on a worker thread
// of its own, trying the models in order, and reports the answer's pieces and its end back on the
// calling thread.

#include "musecore/musecore_export.h"
#include "services/result.h"
#include "services/scrubber.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace services {
class ServiceConfig;
}

namespace musecore {

class AIWorker;

// The models, tried in this order.
MUSECORE_EXPORT extern const QStringList MODELS;

// The longest answer a model may give, in UTF-16 units: far more than a model writes at its
// longest. A stream that goes on past it fails the attempt, rather than being held and shown
// without end while the window can send nothing else.
inline constexpr qsizetype MAX_ANSWER_CHARS = 1'000'000;

// How a worker reaches the service; fixed when the engine is made.
struct ServiceEndpoint {
    QUrl origin;
    QString api_key;
    QSslConfiguration tls;
    services::Scrubber scrubber;
    // How long each wait may last: for the connection to be made and the request sent, and for
    // each further piece of the reply. A reply that keeps coming has no overall limit.
    std::chrono::milliseconds timeout{60000};
};

class MUSECORE_EXPORT GeminiEngine : public QObject {
    Q_OBJECT

public:
    using TextCallback = std::function<void(const QString &)>;

    // An engine for the AI service of the service configuration (ServiceConfig::load()), or the
    // reason there is none: no configuration file, or no AI service in it. api_key is the service
    // key; when it is empty, the configured key is used.
    static services::Result<std::unique_ptr<GeminiEngine>> create(const QString &api_key = {});
    static services::Result<std::unique_ptr<GeminiEngine>> create(const QString &api_key,
                                                                  const services::ServiceConfig &config);
    ~GeminiEngine() override;

    // Starts one request and returns at once, before any network activity. The prompt is the editor
    // context, two line feeds, then user_text. On this thread, after send has returned and in order:
    // on_token for each piece of the answer as it arrives, then exactly one of on_done with the
    // answer of the model that succeeded and on_error with the last failure. Nothing is delivered
    // once the engine is gone. A running request cannot be cancelled.
    void send(const QString &user_text, const QString &editor_text, TextCallback on_token, TextCallback on_done,
              TextCallback on_error);

    // Forgets the remembered model, so the next request starts with the first of MODELS.
    void reset();

    // The model that answered the latest successful request, tried first by the next one.
    std::optional<QString> remembered_model() const { return _model; }

    // The limit of each wait of a request: for the connection, and for more of the reply (60 s).
    void set_timeout(std::chrono::milliseconds timeout);

private:
    explicit GeminiEngine(ServiceEndpoint endpoint);
    void _cache_model(const QString &name);

    ServiceEndpoint _endpoint;
    std::optional<QString> _model;
    QPointer<AIWorker> _worker;
};

// Asks every request still running to stop and waits for them up to bound; a request that does not
// stop in time is left running rather than destroyed. Runs by itself when the application object
// is destroyed; nothing is delivered for a stopped request.
MUSECORE_EXPORT void stop_running_requests(std::chrono::milliseconds bound);

} // namespace musecore
