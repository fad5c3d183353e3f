#include "services/reply_limits.h"

#include <QNetworkReply>

#include <algorithm>

namespace services {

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
