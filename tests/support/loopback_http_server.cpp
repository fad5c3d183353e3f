#include "loopback_http_server.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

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
};

// One accepted connection: reads one request, records it and plays its reply.
class Connection : public QObject {
public:
    Connection(QTcpSocket *socket, Shared &shared) : QObject(socket), m_socket(socket), m_shared(shared)
    {
        connect(socket, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void read()
    {
        if (m_answered)
            return;
        m_buffer += m_socket->readAll();
        const qsizetype head_end = m_buffer.indexOf("\r\n\r\n");
        if (head_end < 0)
            return;
        Request request;
        const QList<QByteArray> lines = m_buffer.left(head_end).split('\n');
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
        if (m_buffer.size() < head_end + 4 + length)
            return;
        request.body = m_buffer.mid(head_end + 4, length);
        m_answered = true;

        Reply reply;
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.requests.append(request);
            reply = m_shared.replies.value(request.path(), Reply::text(404, "text/plain", "no reply for this path"));
        }
        play(reply);
    }

    void play(const Reply &reply)
    {
        m_reply = reply;
        if (!m_reply.silent) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) + " Scripted\r\n";
            for (const auto &[name, value] : m_reply.headers)
                head += name + ": " + value + "\r\n";
            head += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
            m_socket->write(head);
            m_socket->flush();
            next_piece(0);
        } else if (m_reply.ending == Reply::Ending::Drop) {
            m_socket->abort();
        }
    }

    void next_piece(qsizetype index)
    {
        if (index == m_reply.pieces.size()) {
            end();
            return;
        }
        QTimer::singleShot(m_reply.pieces[index].delay, this, [this, index] {
            const QByteArray &bytes = m_reply.pieces[index].bytes;
            // A dropped connection breaks off inside its last chunk, which announces more bytes.
            const bool cut = m_reply.ending == Reply::Ending::Drop && index + 1 == m_reply.pieces.size();
            if (!bytes.isEmpty()) {
                m_socket->write(QByteArray::number(bytes.size() + (cut ? 16 : 0), 16) + "\r\n" + bytes
                                + (cut ? "" : "\r\n"));
                m_socket->flush();
            }
            next_piece(index + 1);
        });
    }

    void end()
    {
        switch (m_reply.ending) {
        case Reply::Ending::Complete:
            m_socket->write("0\r\n\r\n");
            m_socket->disconnectFromHost();
            break;
        case Reply::Ending::Drop:
            // After a pause, so the client has read the pieces before it sees the connection go.
            m_socket->flush();
            QTimer::singleShot(50, m_socket, &QTcpSocket::abort);
            break;
        case Reply::Ending::Stall:
            break;
        }
    }

    QTcpSocket *m_socket;
    Shared &m_shared;
    QByteArray m_buffer;
    bool m_answered = false;
    Reply m_reply;
};

class Listener : public QTcpServer {
public:
    Listener(Shared &shared, std::optional<TlsIdentity> identity)
        : m_shared(shared), m_identity(std::move(identity))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (m_identity) {
            auto *secure = new QSslSocket(this);
            secure->setSocketDescriptor(descriptor);
            secure->setLocalCertificate(m_identity->certificate);
            secure->setPrivateKey(m_identity->key);
            secure->setPeerVerifyMode(QSslSocket::VerifyNone); // the client sends no certificate
            // A client that refuses the certificate ends the handshake; the socket just closes.
            connect(secure, &QSslSocket::sslErrors, secure, [secure] { secure->abort(); });
            secure->startServerEncryption();
            socket = secure;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        new Connection(socket, m_shared);
    }

private:
    Shared &m_shared;
    std::optional<TlsIdentity> m_identity;
};

} // namespace

// Listens and serves on its own thread; everything it makes lives and dies there.
class ServerThread : public QThread {
public:
    ServerThread(Shared &shared, std::optional<TlsIdentity> identity)
        : m_shared(shared), m_identity(std::move(identity))
    {
        setObjectName(QStringLiteral("loopback-http"));
    }

protected:
    void run() override
    {
        Listener listener(m_shared, m_identity);
        listener.listen(QHostAddress::LocalHost, 0);
        {
            // Notified under the lock, so every touch of the shared state is inside it.
            const std::lock_guard lock(m_shared.mutex);
            m_shared.port = listener.serverPort();
            m_shared.started.notify_all();
        }
        exec();
    }

private:
    Shared &m_shared;
    const std::optional<TlsIdentity> m_identity;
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

LoopbackHttpServer::LoopbackHttpServer() : m_core(std::make_unique<Core>(std::nullopt)) {}

LoopbackHttpServer::LoopbackHttpServer(TlsIdentity identity) : m_core(std::make_unique<Core>(std::move(identity))) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

quint16 LoopbackHttpServer::port() const { return m_core->port; }

QUrl LoopbackHttpServer::origin() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_core->secure ? "https" : "http").arg(m_core->port));
}

void LoopbackHttpServer::set_reply(const QByteArray &path, const Reply &reply)
{
    const std::lock_guard lock(m_core->shared.mutex);
    m_core->shared.replies.insert(path, reply);
}

QList<Request> LoopbackHttpServer::requests() const
{
    // A list of its own: an implicitly shared one would be detached by the server thread's next
    // append without a lock.
    const std::lock_guard lock(m_core->shared.mutex);
    QList<Request> copy;
    copy.reserve(m_core->shared.requests.size());
    for (const Request &request : m_core->shared.requests)
        copy.append(request);
    return copy;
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
