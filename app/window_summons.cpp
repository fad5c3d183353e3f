#include "window_summons.h"

#include "logging.h"

#include <resources/user_folder.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace app {

namespace {

const QByteArray REQUEST = QByteArrayLiteral("show\n");
const QByteArray ANSWER = QByteArrayLiteral("shown\n");
constexpr int WAIT_MS = 2000;

} // namespace

QString summons_name()
{
    // The running program and a second start may name the one folder differently (a home reached
    // through a symbolic link, a trailing slash in XDG_DATA_HOME): both take the folder itself.
    const QString given = resources::user_folder();
    const QString canonical = QFileInfo(given).canonicalFilePath();
    const QByteArray folder = (canonical.isEmpty() ? QDir::cleanPath(QDir(given).absolutePath()) : canonical).toUtf8();
    return QStringLiteral("zub-snippets-")
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}

WindowSummons::WindowSummons(QObject *parent) : QObject(parent)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A second start sends one short line: what is longer is no request, and is not
                // kept while it waits for a line break that may never come.
                if (!socket->canReadLine() && socket->bytesAvailable() < REQUEST.size())
                    return;
                if (socket->read(REQUEST.size()) == REQUEST) {
                    emit summoned();
                    socket->write(ANSWER);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool WindowSummons::listen()
{
    const QString name = summons_name();
    // This program holds the single-instance lock, so a socket left under the name is stale.
    QLocalServer::removeServer(name);
    if (server_.listen(name))
        return true;
    qCWarning(lc_app).noquote() << "a second start cannot bring the window to the front:" << server_.errorString();
    return false;
}

void WindowSummons::close()
{
    server_.close();
}

bool summon_running_window()
{
    QLocalSocket socket;
    socket.connectToServer(summons_name());
    if (!socket.waitForConnected(WAIT_MS))
        return false;
    socket.write(REQUEST);
    if (!socket.waitForBytesWritten(WAIT_MS))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(WAIT_MS))
            return false;
    }
    return socket.readLine() == ANSWER;
}

} // namespace app
