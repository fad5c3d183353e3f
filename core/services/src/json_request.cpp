#include "services/json_request.h"

#include "logging.h"
#include "services/reply_limits.h"
#include "services/service_config.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace services {
namespace {

// The longest account reply read: the service answers with a small object.
constexpr qsizetype ACCOUNT_REPLY_LIMIT = 1024 * 1024;

// The failure of a reply whose body is not JSON. After a status other than success, that status
// says what went wrong, where the parser would only describe an empty body or an error page.
ServiceError not_json(const QNetworkReply &reply, const QJsonParseError &parse_error, const Scrubber &scrubber)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || (status.toInt() >= 200 && status.toInt() < 300))
        return scrubber.error(QStringLiteral("The service's reply is not JSON: %1.").arg(parse_error.errorString()));
    if (reply.attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return ServiceError(QStringLiteral("The service answered with HTTP status %1, a redirect to another "
                                           "address, which is not followed.")
                                .arg(status.toInt()));
    return ServiceError(
        QStringLiteral("The service answered with HTTP status %1 instead of a JSON reply.").arg(status.toInt()));
}

// The errors Qt gives an HTTP error status: content and server errors, and the two it files
// elsewhere (400 and 418 as invalid operations, 407 as a proxy failure). A broken transfer can end
// in ProtocolFailure even after a status arrived, so that one is not among them.
bool is_status_error(QNetworkReply::NetworkError code)
{
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
        || code == QNetworkReply::ProtocolInvalidOperationError
        || code == QNetworkReply::ProxyAuthenticationRequiredError;
}

} // namespace

QByteArray encode(const QJsonValue &value)
{
    // Qt writes a value only inside an array or object: the one element of an array, without it.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).sliced(1);
}

QByteArray encode(const OrderedMembers &members)
{
    QByteArray text = "{";
    for (const auto &[name, value] : members) {
        if (text.size() > 1)
            text += ',';
        text += encode(name) + ':' + encode(value);
    }
    return text + '}';
}

QJsonDocument reply_json(const QByteArray &body, QJsonParseError &error)
{
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromUtf8(body).toUtf8(), &error);
    return document;
}

QNetworkRequest json_request(const QUrl &url, const QSslConfiguration &tls)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setSslConfiguration(tls);
    // A redirect would carry the request's secrets (a key header, a password body) to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt's HTTP/2 takes every byte the server sends, read or not; only its HTTP/1.1 leaves the
    // socket alone while the program has not read what came (see post_with_backpressure).
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

bool failed_in_transport(const QNetworkReply &reply)
{
    // Only a status of 400 or more is an error status. Qt files a compressed body it cannot decode
    // (cut off or damaged) as a content error too, and after a success status that is all it is.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return reply.error() != QNetworkReply::NoError
        && !(is_status_error(reply.error()) && status.isValid() && status.toInt() >= 400);
}

ServiceError transport_failure(const QNetworkReply &reply, const Scrubber &scrubber)
{
    // An error of the kinds a status gets, in transport, is Qt's refusal of a compressed body; its
    // own words for that are "Decompression failed: " and often nothing more.
    if (is_status_error(reply.error()))
        return ServiceError(QStringLiteral(
            "The reply's compressed body could not be decoded: it is damaged, cut off or expands too far."));
    return scrubber.error(reply.errorString());
}

std::optional<ServiceError> short_of_its_length(const QNetworkReply &reply, qint64 body_bytes)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || body_bytes >= length.toLongLong())
        return std::nullopt;
    return ServiceError(
        QStringLiteral("The reply broke off after %1 of its %2 bytes.").arg(body_bytes).arg(length.toLongLong()));
}

Result<QJsonObject> post_json(const ServiceConfig &config, const QUrl &url, const OrderedMembers &body,
                              std::chrono::milliseconds timeout)
{
    const Scrubber scrubber = config.scrubber();
    // A manager per request: no cookie, cache or connection carries over to the next one.
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QNetworkReply> reply =
        post_with_backpressure(manager, json_request(url, config.tls()), encode(body));

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timed_out = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    // Read as it arrives, so a reply that is far too long is given up at its limit: the wait ends,
    // and the reply is broken off as it goes.
    QByteArray bytes;
    bool too_long = false;
    const auto take_arrived = [&] {
        too_long = !read_within(*reply, bytes, ACCOUNT_REPLY_LIMIT);
        return !too_long;
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (!take_arrived())
            loop.quit();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Qt can report a failed transfer and never finish the reply (a compressed body it refuses to
    // decode while more of it arrives, whatever the status): any failure ends the wait. Qt reports
    // an error status only after the whole body, so that one ends nothing early.
    QObject::connect(reply.get(), &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    qCDebug(lcServices) << "POST" << url.path() << "ended after" << clock.elapsed() << "ms";

    if (timed_out)
        return ServiceError(QStringLiteral("The service did not answer within %1.").arg(seconds_text(timeout)));
    if (!too_long)
        take_arrived(); // what came with the end
    if (too_long)
        return ServiceError(
            QStringLiteral("The service's reply is longer than %1.").arg(size_text(ACCOUNT_REPLY_LIMIT)));
    if (failed_in_transport(*reply))
        return transport_failure(*reply, scrubber);
    if (auto cut = short_of_its_length(*reply, bytes.size()))
        return *std::move(cut);
    QJsonParseError parse_error;
    const QJsonDocument document = reply_json(bytes, parse_error);
    if (parse_error.error != QJsonParseError::NoError)
        return not_json(*reply, parse_error, scrubber);
    if (!document.isObject())
        return ServiceError(QStringLiteral("The service's reply is not a JSON object."));
    return document.object();
}

} // namespace services
