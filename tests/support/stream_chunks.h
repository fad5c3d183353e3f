#pragma once
// Event-stream lines in the form the service sends.

#include <QByteArray>
#include <QStringList>

namespace stream_chunks {

// One "data: " line (without its line end) whose first candidate carries parts with these texts.
inline QByteArray data_line(const QStringList &texts)
{
    QByteArray parts;
    for (const QString &text : texts) {
        QByteArray escaped = text.toUtf8();
        escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r");
        parts += (parts.isEmpty() ? "" : ",") + QByteArray("{\"text\":\"") + escaped + "\"}";
    }
    return "data: {\"candidates\":[{\"content\":{\"parts\":[" + parts
        + "],\"role\":\"model\"},\"index\":0}],\"modelVersion\":\"test\"}";
}

// A whole event: the data line and the blank line after it.
inline QByteArray sse_event(const QStringList &texts)
{
    return data_line(texts) + "\r\n\r\n";
}

} // namespace stream_chunks
