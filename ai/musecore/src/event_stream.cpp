#include "event_stream.h"

#include <services/json_request.h>
#include <services/reply_limits.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace musecore {
namespace {

constexpr QByteArrayView data_prefix("data: ");

// The first CR or LF in [from, end), or end.
const char *line_end(const char *from, const char *end)
{
    const char *lf = static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)));
    const char *cr_end = lf ? lf : end;
    const char *cr = static_cast<const char *>(std::memchr(from, '\r', std::size_t(cr_end - from)));
    return cr ? cr : cr_end;
}

bool unexpected(QString &error, const char *what)
{
    error = QStringLiteral("Unexpected reply stream data: %1.").arg(QLatin1String(what));
    return false;
}

// The text pieces of one data line's JSON chunk, or false with a description of the fault.
bool read_chunk(QByteArrayView json, QStringList &pieces, QString &error)
{
    const QByteArray bytes = QByteArray::fromRawData(json.data(), json.size());
    QJsonParseError parse_error;
    // Bytes that are not UTF-8 count as U+FFFD, like everywhere else in the reply.
    const QJsonDocument document = services::reply_json(bytes, parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        error = QStringLiteral("Invalid JSON in the reply stream: %1.").arg(parse_error.errorString());
        return false;
    }
    if (!document.isObject())
        return unexpected(error, "a chunk is not a JSON object");
    const QJsonValue candidates = document.object().value(QLatin1String("candidates"));
    if (candidates.isUndefined() || candidates.isNull())
        return true;
    if (!candidates.isArray())
        return unexpected(error, "\"candidates\" is not an array");
    const QJsonArray list = candidates.toArray();
    if (list.isEmpty())
        return true;
    if (!list.first().isObject())
        return unexpected(error, "a candidate is not an object");
    const QJsonValue content = list.first().toObject().value(QLatin1String("content"));
    if (content.isUndefined())
        return true;
    if (!content.isObject())
        return unexpected(error, "\"content\" is not an object");
    const QJsonValue parts = content.toObject().value(QLatin1String("parts"));
    if (parts.isUndefined())
        return true;
    if (!parts.isArray())
        return unexpected(error, "\"parts\" is not an array");
    for (const QJsonValue &part : parts.toArray()) {
        if (!part.isObject())
            return unexpected(error, "a part is not an object");
        const QJsonValue text = part.toObject().value(QLatin1String("text"));
        if (text.isUndefined() || text.isNull())
            continue;
        if (!text.isString())
            return unexpected(error, "a part's \"text\" is not a string");
        if (const QString piece = text.toString(); !piece.isEmpty())
            pieces.append(piece);
    }
    return true;
}

} // namespace

bool EventStreamParser::too_long()
{
    error_ = QStringLiteral("A line of the reply stream is longer than %1.").arg(services::size_text(MAX_LINE_BYTES));
    return false;
}

bool EventStreamParser::line(QByteArrayView text, QStringList &pieces)
{
    // Only "data: " lines count; blank separators, event, id and comment lines, and a data line
    // without the blank after its colon, are skipped.
    if (!text.startsWith(data_prefix))
        return true;
    return read_chunk(text.sliced(data_prefix.size()), pieces, error_);
}

bool EventStreamParser::feed(QByteArrayView bytes, QStringList &pieces)
{
    if (!error_.isEmpty())
        return false;
    const char *cursor = bytes.data();
    const char *const end = cursor + bytes.size();
    if (after_cr_ && cursor != end) {
        after_cr_ = false;
        if (*cursor == '\n')
            ++cursor;
    }
    while (cursor != end) {
        const char *stop = line_end(cursor, end);
        if (partial_.size() + (stop - cursor) > MAX_LINE_BYTES)
            return too_long();
        if (stop == end) {
            partial_.append(cursor, end - cursor);
            break;
        }
        bool sound;
        if (partial_.isEmpty()) {
            sound = line(QByteArrayView(cursor, stop), pieces);
        } else {
            partial_.append(cursor, stop - cursor);
            sound = line(partial_, pieces);
            partial_.clear();
        }
        if (!sound)
            return false;
        cursor = stop + 1;
        if (*stop == '\r') {
            if (cursor == end)
                after_cr_ = true;
            else if (*cursor == '\n')
                ++cursor;
        }
    }
    return true;
}

bool EventStreamParser::finish()
{
    if (!error_.isEmpty())
        return false;
    // Every line of a whole stream ends with a line break. Qt can report a connection that broke
    // off inside the body as a normal end, so a last line without one means the stream was cut.
    if (!partial_.isEmpty()) {
        error_ = QStringLiteral("The reply stream broke off in the middle of a line.");
        return false;
    }
    return true;
}

} // namespace musecore
