#include "musecore/gemini_engine.h"

#include "ai_worker.h"
#include "prompts/prompts.h"
#include "services/service_config.h"

namespace musecore {

services::Result<std::unique_ptr<GeminiEngine>> GeminiEngine::create(const QString &api_key)
{
    const auto config = services::ServiceConfig::load();
    if (!config)
        return config.error();
    return create(api_key, *config);
}

services::Result<std::unique_ptr<GeminiEngine>> GeminiEngine::create(const QString &api_key,
                                                                     const services::ServiceConfig &config)
{
    const auto ai = config.ai();
    if (!ai)
        return ai.error();
    ServiceEndpoint endpoint;
    endpoint.origin = ai->origin;
    endpoint.api_key = api_key.isEmpty() ? ai->key : api_key;
    endpoint.tls = config.tls();
    endpoint.scrubber = services::Scrubber(config.secrets() << endpoint.api_key);
    return std::unique_ptr<GeminiEngine>(new GeminiEngine(std::move(endpoint)));
}

GeminiEngine::GeminiEngine(ServiceEndpoint endpoint) : _endpoint(std::move(endpoint))
{
}

// Running workers are not children of the engine: they run on to their end and dispose of
// themselves, and what they deliver afterwards is dropped with the engine.
GeminiEngine::~GeminiEngine() = default;

void GeminiEngine::send(const QString &user_text, const QString &editor_text, TextCallback on_token,
                        TextCallback on_done, TextCallback on_error)
{
    const QString prompt = prompts::build_context(editor_text) + QStringLiteral("\n\n") + user_text;
    auto *worker = new AIWorker(_endpoint, _model.value_or(QString()), prompt);
    _worker = worker;
    // Queued: every delivery runs on this thread after send has returned, in the worker's order,
    // and only while the engine exists.
    connect(worker, &AIWorker::token, this, std::move(on_token), Qt::QueuedConnection);
    connect(worker, &AIWorker::finished, this, std::move(on_done), Qt::QueuedConnection);
    connect(worker, &AIWorker::failed, this, std::move(on_error), Qt::QueuedConnection);
    connect(worker, &AIWorker::model_ok, this, &GeminiEngine::_cache_model, Qt::QueuedConnection);
    // The worker object lives on this thread, so it is deleted here once its thread has ended.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void GeminiEngine::reset()
{
    _model.reset();
}

void GeminiEngine::set_timeout(std::chrono::milliseconds timeout)
{
    _endpoint.timeout = timeout;
}

void GeminiEngine::_cache_model(const QString &name)
{
    _model = name;
}

} // namespace musecore
