#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, on a thread of its own. It records every request
// and answers each path with a scripted reply: a status and headers, then body pieces written one
// by one with chosen delays (so a test chooses where the bytes are split) or repeated as long as
// the client reads, and then a normal end, a stall or a dropped connection. It can also stay silent or drop the
// connection at once. Given a certificate it speaks HTTPS. Bodies are sent chunked, so a dropped connection is never
// mistaken for the end of the body, or with a declared Content-Length, which a dropped connection falls short of.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace loopback {

using namespace std::chrono_literals;
using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// Bytes written in one go after a pause. A piece of many copies (a long body made as it is sent)
// is written a copy at a time, as fast as the connection takes them. A piece can also wait for the
// test: it is written only once the test has let go that many times (LoopbackHttpServer::let_go),
// so a test that acts between two pieces need not guess how long the client takes to show one.
struct Piece {
    QByteArray bytes;
    std::chrono::milliseconds delay{0};
    qsizetype copies = 1;
    int after_let_go = 0;
};

struct Reply {
    enum class Ending { Complete, Stall, Drop };

    int status = 200;
    HeaderList headers;
    QList<Piece> pieces;
    Ending ending = Ending::Complete;
    bool silent = false; // nothing is written at all; the connection stays open
    // Sent as a Content-Length instead of chunked; a dropped connection ends the body this many
    // bytes short of it.
    std::optional<qsizetype> bytes_short;

    static Reply json(int status, const QByteArray &body);
    static Reply text(int status, const QByteArray &content_type, const QByteArray &body);
    // A 200 event stream whose body is written in the given pieces.
    static Reply event_stream(QList<Piece> pieces, Ending ending = Ending::Complete);
    static Reply silence();
    static Reply dropped(); // the connection is closed as soon as the request has arrived
};

struct Request {
    QByteArray method;
    QByteArray target; // as sent: path and query
    HeaderList headers;
    QByteArray body;

    QByteArray path() const;
    // The first header of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray &name) const;
};

struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();                              // plain HTTP
    explicit LoopbackHttpServer(TlsIdentity identity); // HTTPS with that certificate
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 port() const;
    // "http://127.0.0.1:port" or "https://127.0.0.1:port".
    QUrl origin() const;

    // Every later request whose path (the target without its query) is path gets reply; a path
    // without a reply gets 404.
    void set_reply(const QByteArray &path, const Reply &reply);

    QList<Request> requests() const;
    // Lets the pieces that wait for one more let-go be written, on every connection.
    void let_go();
    // Waits, handling the calling thread's events, until count requests have arrived.
    bool wait_for_requests(qsizetype count, std::chrono::milliseconds timeout = 5s) const;

    // A loopback port that nothing listens on, so a connection to it is refused.
    static quint16 closed_port();

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

} // namespace loopback

// Replies can be columns of data-driven tests.
Q_DECLARE_METATYPE(loopback::Reply)
