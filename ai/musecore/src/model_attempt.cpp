#include "model_attempt.h"

#include <services/json_request.h>
#include <services/reply_limits.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace musecore {
namespace {

// The longest error reply read: the service's error object is short, and a failure text shows
// only a readable start of it anyway.
constexpr qsizetype ERROR_BODY_LIMIT = 64 * 1024;

// The failure of a reply whose status is not 200: the status, then the service's error message,
// or the whole body when it carries none. A status alone would say nothing to the user.
QString status_failure(const QNetworkReply &reply, int status, const QByteArray &body)
{
    QJsonParseError parse_error;
    const QJsonDocument document = services::reply_json(body, parse_error);
    const QJsonValue error = document.object().value(QLatin1String("error"));
    const QJsonValue message = error.toObject().value(QLatin1String("message"));
    QString detail = error.isObject() && message.isString() ? message.toString() : QString::fromUtf8(body);
    if (detail.trimmed().isEmpty()) {
        detail = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()
            ? QStringLiteral("The AI service answered with a redirect to another address, which is not followed.")
            : QStringLiteral("The AI service gave no details.");
    }
    return QStringLiteral("%1: %2").arg(status).arg(detail);
}

// The media type a reply names, without its parameters; empty when it names none.
QByteArray media_type(const QNetworkReply &reply)
{
    QByteArray type = reply.rawHeader(QByteArrayLiteral("Content-Type"));
    if (const qsizetype parameters = type.indexOf(';'); parameters >= 0)
        type.truncate(parameters);
    return type.trimmed().toLower();
}

} // namespace

ModelAttempt::ModelAttempt(QNetworkAccessManager &manager, const ServiceEndpoint &endpoint, const QString &model,
                           const QByteArray &body, PieceHandler on_piece, EndHandler on_end)
    : endpoint_(endpoint), on_piece_(std::move(on_piece)), on_end_(std::move(on_end))
{
    QUrl url = endpoint.origin;
    url.setPath(QStringLiteral("/v1beta/models/%1:streamGenerateContent").arg(model));
    url.setQuery(QStringLiteral("alt=sse"));
    QNetworkRequest request = services::json_request(url, endpoint.tls);
    // The key travels in a header, never in the URL that proxies and logs keep.
    request.setRawHeader(QByteArrayLiteral("x-goog-api-key"), endpoint.api_key.toUtf8());
    // Qt cancels the reply once nothing has moved for this long: while it connects and sends the
    // request, and at every wait for more of the reply.
    request.setTransferTimeout(int(endpoint.timeout.count()));
    reply_ = services::post_with_backpressure(manager, request, body);

    QNetworkReply *reply = reply_.get();
    connect(reply, &QNetworkReply::requestSent, this, [this] { request_sent_ = true; });
    connect(reply, &QNetworkReply::readyRead, this, [this] { read_arrived(); });
    connect(reply, &QNetworkReply::finished, this, [this] { end(); });
    // Qt can report a failed transfer and never finish the reply (a compressed body it refuses to
    // decode while more of it arrives, whatever the status): any failure ends the attempt at once.
    // Qt reports an error status only after the whole body, so that one ends nothing early.
    connect(reply, &QNetworkReply::errorOccurred, this, [this] { end(); });
}

ModelAttempt::~ModelAttempt() = default;

int ModelAttempt::status() const
{
    return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void ModelAttempt::read_arrived()
{
    if (streaming()) {
        if (auto wrong = not_a_stream())
            give_up(*wrong);
        else if (auto refused = read_stream(reply_->readAll()))
            give_up(*refused);
    } else if (!services::read_within(*reply_, error_body_, ERROR_BODY_LIMIT)) {
        give_up(error_body_too_long());
    }
}

// Passes on the pieces the bytes complete; why the stream is refused, once it is.
std::optional<services::ServiceError> ModelAttempt::read_stream(QByteArrayView bytes)
{
    body_bytes_ += bytes.size();
    QStringList pieces;
    const bool sound = parser_.feed(bytes, pieces);
    for (const QString &piece : std::as_const(pieces)) {
        if (answer_.size() + piece.size() > MAX_ANSWER_CHARS)
            return services::ServiceError(QStringLiteral("The answer is longer than %1 characters.")
                                              .arg(QLocale(QLocale::English).toString(MAX_ANSWER_CHARS)));
        answer_ += piece;
        on_piece_(piece);
    }
    if (!sound)
        return endpoint_.scrubber.error(parser_.error());
    return std::nullopt;
}

void ModelAttempt::end()
{
    reply_->disconnect(this);
    on_end_(outcome());
}

// Ends the attempt at once. The reply is left unread until the attempt goes, which breaks it off:
// aborting it now would clash with the failure Qt may have queued for its status already.
void ModelAttempt::give_up(const services::ServiceError &why)
{
    reply_->disconnect(this);
    on_end_(why);
}

// A success that is not an event stream (a proxy's page, an answer in one piece) is no answer: read
// as one, it would look like a stream that broke off, or like an empty answer.
std::optional<services::ServiceError> ModelAttempt::not_a_stream() const
{
    const QByteArray type = media_type(*reply_);
    if (type.isEmpty() || type == "text/event-stream")
        return std::nullopt;
    return endpoint_.scrubber.error(
        QStringLiteral("The AI service answered with %1 instead of an event stream.").arg(QString::fromLatin1(type)));
}

services::ServiceError ModelAttempt::error_body_too_long() const
{
    return services::ServiceError(QStringLiteral("%1: The error reply is longer than %2.")
                                      .arg(status())
                                      .arg(services::size_text(ERROR_BODY_LIMIT)));
}

services::Result<QString> ModelAttempt::outcome()
{
    // Only Qt's transfer time-out cancels a reply.
    if (reply_->error() == QNetworkReply::OperationCanceledError) {
        const QString wait = services::seconds_text(endpoint_.timeout);
        return services::ServiceError(request_sent_
                                          ? QStringLiteral("The AI service sent nothing for %1.").arg(wait)
                                          : QStringLiteral("Could not reach the AI service within %1.").arg(wait));
    }
    const services::Scrubber &scrubber = endpoint_.scrubber;
    if (services::failed_in_transport(*reply_))
        return services::transport_failure(*reply_, scrubber);
    if (!streaming()) {
        if (!services::read_within(*reply_, error_body_, ERROR_BODY_LIMIT))
            return error_body_too_long();
        return scrubber.error(status_failure(*reply_, status(), error_body_));
    }
    if (auto wrong = not_a_stream())
        return *std::move(wrong);
    if (auto refused = read_stream(reply_->readAll()))
        return *std::move(refused);
    if (!parser_.finish())
        return scrubber.error(parser_.error());
    if (auto cut = services::short_of_its_length(*reply_, body_bytes_))
        return *std::move(cut);
    if (answer_.isEmpty())
        return services::ServiceError(QStringLiteral("Empty response from model"));
    return answer_;
}

} // namespace musecore
