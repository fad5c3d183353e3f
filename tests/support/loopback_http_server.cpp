#include "loopback_http_server.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace loopback {

Reply Reply::json(int status, const QByteArray &body)
{
    return text(status, QByteArrayLiteral("application/json; charset=UTF-8"), body);
}

Reply Reply::text(int status, const QByteArray &content_type, const QByteArray &body)
{
    Reply reply;
    reply.status = status;
    reply.headers = {{QByteArrayLiteral("Content-Type"), content_type}};
    reply.pieces = {{body}};
    return reply;
}

Reply Reply::event_stream(QList<Piece> pieces, Ending ending)
{
    Reply reply;
    reply.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/event-stream")}};
    reply.pieces = std::move(pieces);
    reply.ending = ending;
    return reply;
}

Reply Reply::silence()
{
    Reply reply;
    reply.silent = true;
    return reply;
}

Reply Reply::dropped()
{
    Reply reply;
    reply.ending = Ending::Drop;
    reply.silent = true;
    return reply;
}

QByteArray Request::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

// What the server thread shares with the test's thread. Standard locks rather than Qt's, so that
// ThreadSanitizer sees them.
struct Shared {
    mutable std::mutex mutex;
    std::condition_variable started;
    quint16 port = 0; // set once the server listens
    QHash<QByteArray, Reply> replies;
    QList<Request> requests;
    int let_go = 0;                 // how often the test has let go
    QObject *let_go_told = nullptr; // on the server thread, while it serves
};

// One accepted connection: reads one request, records it and plays its reply.
class Connection : public QObject {
public:
    Connection(QTcpSocket *socket, Shared &shared) : QObject(socket), socket_(socket), shared_(shared)
    {
        // The test let go: a piece that waits for it is written now.
        connect(shared.let_go_told, &QObject::objectNameChanged, this, [this] {
            if (waiting_for_let_go_)
                next_piece(*std::exchange(waiting_for_let_go_, std::nullopt));
        });
        connect(socket, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Room to write comes back as the socket sends; over TLS, as it sends what it encrypted.
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::resume);
        if (auto *secure = qobject_cast<QSslSocket *>(socket))
            connect(secure, &QSslSocket::encryptedBytesWritten, this, &Connection::resume);
    }

private:
    void read()
    {
        if (answered_)
            return;
        buffer_ += socket_->readAll();
        const qsizetype head_end = buffer_.indexOf("\r\n\r\n");
        if (head_end < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer_.left(head_end).split('\n');
        const QList<QByteArray> request_line = lines.value(0).trimmed().split(' ');
        request.method = request_line.value(0);
        request.target = request_line.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        length = request.header(QByteArrayLiteral("Content-Length")).toLongLong();
        if (buffer_.size() < head_end + 4 + length)
            return;
        request.body = buffer_.mid(head_end + 4, length);
        answered_ = true;

        Reply reply;
        {
            const std::lock_guard lock(shared_.mutex);
            shared_.requests.append(request);
            reply = shared_.replies.value(request.path(), Reply::text(404, "text/plain", "no reply for this path"));
        }
        play(reply);
    }

    void play(const Reply &reply)
    {
        reply_ = reply;
        if (!reply_.silent) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply_.status) + " Scripted\r\n";
            for (const auto &[name, value] : reply_.headers)
                head += name + ": " + value + "\r\n";
            if (reply_.bytes_short) {
                qsizetype length = *reply_.bytes_short;
                for (const Piece &piece : std::as_const(reply_.pieces))
                    length += piece.bytes.size() * piece.copies;
                head += "Content-Length: " + QByteArray::number(length) + "\r\n";
            } else {
                head += "Transfer-Encoding: chunked\r\n";
            }
            head += "Connection: close\r\n\r\n";
            socket_->write(head);
            socket_->flush();
            next_piece(0);
        } else if (reply_.ending == Reply::Ending::Drop) {
            socket_->abort();
        }
    }

    void next_piece(qsizetype index)
    {
        if (index == reply_.pieces.size()) {
            end();
            return;
        }
        {
            const std::lock_guard lock(shared_.mutex);
            if (shared_.let_go < reply_.pieces[index].after_let_go) {
                waiting_for_let_go_ = index;
                return;
            }
        }
        QTimer::singleShot(reply_.pieces[index].delay, this,
                           [this, index] { write_copies(index, reply_.pieces[index].copies); });
    }

    // Writes the piece's copies, each as a chunk of its own, as fast as the connection takes them
    // and never far ahead of what the client takes, so that only a client that stops reading holds
    // the server back. A client that goes away ends it.
    void write_copies(qsizetype index, qsizetype left)
    {
        while (left > 0 && socket_->state() == QAbstractSocket::ConnectedState && unsent() < 256 * 1024) {
            write_copy(index, left == 1);
            --left;
        }
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        if (left == 0) {
            next_piece(index + 1);
            return;
        }
        held_back_ = {index, left};
    }

    void resume()
    {
        if (dropping_)
            drop_once_sent();
        if (!held_back_)
            return;
        const auto [index, left] = *std::exchange(held_back_, std::nullopt);
        write_copies(index, left);
    }

    void drop_once_sent()
    {
        if (unsent() == 0)
            socket_->abort();
    }

    // What the socket holds and has not sent: over TLS, also what it has encrypted already.
    qint64 unsent() const
    {
        const auto *secure = qobject_cast<QSslSocket *>(socket_);
        return socket_->bytesToWrite() + (secure ? secure->encryptedBytesToWrite() : 0);
    }

    void write_copy(qsizetype index, bool last)
    {
        const QByteArray &bytes = reply_.pieces[index].bytes;
        if (bytes.isEmpty())
            return;
        if (reply_.bytes_short) {
            socket_->write(bytes);
            socket_->flush();
            return;
        }
        // A dropped connection breaks off inside its last chunk, which announces more bytes.
        const bool cut = reply_.ending == Reply::Ending::Drop && index + 1 == reply_.pieces.size() && last;
        // Written in parts: the socket keeps a reference to the piece's bytes, not a copy.
        socket_->write(QByteArray::number(bytes.size() + (cut ? 16 : 0), 16) + "\r\n");
        socket_->write(bytes);
        if (!cut)
            socket_->write("\r\n");
        socket_->flush();
    }

    void end()
    {
        switch (reply_.ending) {
        case Reply::Ending::Complete:
            if (!reply_.bytes_short)
                socket_->write("0\r\n\r\n");
            socket_->disconnectFromHost();
            break;
        case Reply::Ending::Drop:
            // Once the socket has sent all of it: what it still held would go with the connection.
            dropping_ = true;
            drop_once_sent();
            break;
        case Reply::Ending::Stall: break;
        }
    }

    QTcpSocket *socket_;
    Shared &shared_;
    QByteArray buffer_;
    bool answered_ = false;
    Reply reply_;
    // The piece and the copies of it left, while the client holds the server back.
    std::optional<std::pair<qsizetype, qsizetype>> held_back_;
    // The piece that waits until the test lets go.
    std::optional<qsizetype> waiting_for_let_go_;
    // The reply ends in a dropped connection, which waits until the socket has sent the rest.
    bool dropping_ = false;
};

class Listener : public QTcpServer {
public:
    Listener(Shared &shared, std::optional<TlsIdentity> identity) : shared_(shared), identity_(std::move(identity)) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (identity_) {
            auto *secure = new QSslSocket(this);
            secure->setSocketDescriptor(descriptor);
            secure->setLocalCertificate(identity_->certificate);
            secure->setPrivateKey(identity_->key);
            secure->setPeerVerifyMode(QSslSocket::VerifyNone); // the client sends no certificate
            // A client that refuses the certificate ends the handshake; the socket just closes.
            connect(secure, &QSslSocket::sslErrors, secure, [secure] { secure->abort(); });
            secure->startServerEncryption();
            socket = secure;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        new Connection(socket, shared_);
    }

private:
    Shared &shared_;
    std::optional<TlsIdentity> identity_;
};

} // namespace

// Listens and serves on its own thread; everything it makes lives and dies there.
class ServerThread : public QThread {
public:
    ServerThread(Shared &shared, std::optional<TlsIdentity> identity) : shared_(shared), identity_(std::move(identity))
    {
        setObjectName(QStringLiteral("loopback-http"));
    }

protected:
    void run() override
    {
        // Each let-go renames it, which tells the connections; it outlives them all.
        QObject let_go_told;
        Listener listener(shared_, identity_);
        listener.listen(QHostAddress::LocalHost, 0);
        {
            // Notified under the lock, so every touch of the shared state is inside it.
            const std::lock_guard lock(shared_.mutex);
            shared_.port = listener.serverPort();
            shared_.let_go_told = &let_go_told;
            shared_.started.notify_all();
        }
        exec();
        const std::lock_guard lock(shared_.mutex);
        shared_.let_go_told = nullptr;
    }

private:
    Shared &shared_;
    const std::optional<TlsIdentity> identity_;
};

struct LoopbackHttpServer::Core {
    Shared shared;
    ServerThread thread;
    quint16 port = 0;
    bool secure = false;

    explicit Core(std::optional<TlsIdentity> identity) : thread(shared, identity), secure(identity.has_value())
    {
        thread.start();
        std::unique_lock lock(shared.mutex);
        shared.started.wait(lock, [this] { return shared.port != 0; });
        port = shared.port;
    }

    ~Core()
    {
        thread.quit();
        thread.wait();
        // Orders the server thread's last touch of the shared state (always under the lock) before
        // its end, which ThreadSanitizer cannot learn from Qt's wait().
        const std::lock_guard lock(shared.mutex);
    }
};

LoopbackHttpServer::LoopbackHttpServer() : core_(std::make_unique<Core>(std::nullopt))
{
}

LoopbackHttpServer::LoopbackHttpServer(TlsIdentity identity) : core_(std::make_unique<Core>(std::move(identity)))
{
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

quint16 LoopbackHttpServer::port() const
{
    return core_->port;
}

QUrl LoopbackHttpServer::origin() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(core_->secure ? "https" : "http").arg(core_->port));
}

void LoopbackHttpServer::set_reply(const QByteArray &path, const Reply &reply)
{
    const std::lock_guard lock(core_->shared.mutex);
    core_->shared.replies.insert(path, reply);
}

QList<Request> LoopbackHttpServer::requests() const
{
    // A list of its own: an implicitly shared one would be detached by the server thread's next
    // append without a lock.
    const std::lock_guard lock(core_->shared.mutex);
    QList<Request> copy;
    copy.reserve(core_->shared.requests.size());
    for (const Request &request : core_->shared.requests)
        copy.append(request);
    return copy;
}

void LoopbackHttpServer::let_go()
{
    const std::lock_guard lock(core_->shared.mutex);
    const int count = ++core_->shared.let_go;
    // Told on the server thread; under the lock, which keeps the object there until the end.
    if (QObject *told = core_->shared.let_go_told)
        QMetaObject::invokeMethod(
            told, [told, count] { told->setObjectName(QString::number(count)); }, Qt::QueuedConnection);
}

bool LoopbackHttpServer::wait_for_requests(qsizetype count, std::chrono::milliseconds timeout) const
{
    return QTest::qWaitFor([&] { return requests().size() >= count; }, int(timeout.count()));
}

quint16 LoopbackHttpServer::closed_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace loopback
