#pragma once
// Replies far longer than a client should read, made by the loopback server as it sends them, so
// that neither side holds them whole.

#include "loopback_http_server.h"

#include <QByteArray>
#include <QList>

namespace long_replies {

// bytes of filler as pieces of whole blocks and a last part.
inline QList<loopback::Piece> filler(qsizetype bytes, char c = 'x')
{
    constexpr qsizetype block = 4 * 1024;
    return {{QByteArray(block, c), std::chrono::milliseconds(0), bytes / block}, {QByteArray(bytes % block, c)}};
}

// An error page of plain text, bytes long.
inline loopback::Reply text(int status, qsizetype bytes)
{
    loopback::Reply reply = loopback::Reply::text(status, "text/plain", {});
    reply.pieces = filler(bytes);
    return reply;
}

// An event stream whose first data line goes on for bytes and never ends.
inline loopback::Reply endless_data_line(qsizetype bytes)
{
    const QByteArray start = "data: {\"candidates\":[{\"content\":{\"parts\":[{\"text\":\"";
    return loopback::Reply::event_stream(QList<loopback::Piece>{{start}} + filler(bytes),
                                         loopback::Reply::Ending::Stall);
}

// A JSON object of exactly bytes whose "success" is true.
inline loopback::Reply json_object(int status, qsizetype bytes)
{
    const QByteArray start = "{\"success\":true,\"pad\":\"";
    const QByteArray end = "\"}";
    loopback::Reply reply = loopback::Reply::json(status, {});
    reply.pieces =
        QList<loopback::Piece>{{start}} + filler(bytes - start.size() - end.size()) + QList<loopback::Piece>{{end}};
    return reply;
}

} // namespace long_replies
