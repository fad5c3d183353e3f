#pragma once
// JSON over HTTP for the service layer: ordered request bodies, the request every service call
// starts from, the failure text of a reply, and the blocking JSON post of the account windows.

#include "services/result.h"
#include "services/services_export.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkReply;
class QSslConfiguration;

namespace services {

class Scrubber;
class ServiceConfig;

// The members of a JSON object in the order they are sent, as the services read them; a
// QJsonObject would sort them.
using OrderedMembers = QList<std::pair<QString, QJsonValue>>;

// The compact UTF-8 text of a value, and of an object with these members in this order.
SERVICES_EXPORT QByteArray encode(const QJsonValue &value);
SERVICES_EXPORT QByteArray encode(const OrderedMembers &members);

// The JSON document of a reply's body, read as UTF-8 whatever charset the reply declares: bytes
// that do not decode count as U+FFFD instead of failing the whole reply.
SERVICES_EXPORT QJsonDocument reply_json(const QByteArray &body, QJsonParseError &error);

// A request for url that sends a JSON body and trusts what tls trusts; no other header is set,
// redirects are not followed and HTTP/1.1 is used.
SERVICES_EXPORT QNetworkRequest json_request(const QUrl &url, const QSslConfiguration &tls);

// True when the reply failed below HTTP (no connection, TLS, a broken transfer, a compressed body
// that cannot be decoded, an abort) rather than with an HTTP error status, whose body is still the
// server's answer.
SERVICES_EXPORT bool failed_in_transport(const QNetworkReply &reply);

// The failure of a reply that failed in transport: Qt's description with its secrets hidden, or,
// for a compressed body Qt could not decode, a text that says so in words a user can read.
SERVICES_EXPORT ServiceError transport_failure(const QNetworkReply &reply, const Scrubber &scrubber);

// The failure of a finished reply whose body, body_bytes long, fell short of its Content-Length;
// none for a whole one. Qt can take a connection that breaks off inside a body for the body's end.
// (Qt drops the length of a body it decompresses, so such a body is not checked here.)
SERVICES_EXPORT std::optional<ServiceError> short_of_its_length(const QNetworkReply &reply, qint64 body_bytes);

// Posts body to url and waits, on the calling thread, for the reply as a JSON object. User input
// is held back meanwhile, so the calling window cannot start a second request. The HTTP status is
// not looked at: any reply whose body is a JSON object is the answer. Fails with a scrubbed text
// when the service cannot be reached, the connection breaks, timeout passes without a complete
// reply, the body is not a JSON object (named by its status when that is not a success), or it
// grows past 1 MiB (at once, without reading the rest). Uses the configuration's TLS trust and
// scrubber.
SERVICES_EXPORT Result<QJsonObject> post_json(const ServiceConfig &config, const QUrl &url, const OrderedMembers &body,
                                              std::chrono::milliseconds timeout);

} // namespace services
