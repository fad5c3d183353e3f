#include "services/reply_limits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

namespace services {
namespace {

// How far Qt's network thread may read ahead of the program: the bytes it has handed over and the
// program has not read yet. Beyond it, the thread leaves the socket alone.
constexpr qint64 READ_AHEAD = 64 * 1024;

} // namespace

std::unique_ptr<QNetworkReply> post_with_backpressure(QNetworkAccessManager &manager, const QNetworkRequest &request,
                                                      const QByteArray &body)
{
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    // Without a read buffer size, Qt's network thread reads all the server sends, whatever the
    // program has read. Qt passes the size on to that thread only once the request has started
    // there, and a post starts on the next turn of the event loop: set now, it would be lost.
    // Queued on the reply it comes right after that start, before the request can be answered.
    QNetworkReply *const target = reply.get();
    QMetaObject::invokeMethod(
        target, [target] { target->setReadBufferSize(READ_AHEAD); }, Qt::QueuedConnection);
    return reply;
}

bool read_within(QNetworkReply &reply, QByteArray &body, qsizetype limit)
{
    // One byte more than the limit allows tells a body that ends exactly at it from a longer one.
    // Never more than has arrived: read() makes room for all it is asked for.
    body += reply.read(std::min<qint64>(reply.bytesAvailable(), limit + 1 - body.size()));
    return body.size() <= limit;
}

QString size_text(qsizetype bytes)
{
    constexpr qsizetype KIB = 1024;
    if (bytes % (KIB * KIB) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (KIB * KIB));
    return QStringLiteral("%1 KiB").arg(bytes / KIB);
}

QString seconds_text(std::chrono::milliseconds span)
{
    const QString unit = span == std::chrono::seconds(1) ? QStringLiteral("second") : QStringLiteral("seconds");
    return QString::number(span.count() / 1000.0) + QLatin1Char(' ') + unit;
}

} // namespace services
