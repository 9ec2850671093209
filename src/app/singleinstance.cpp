#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

#include "core/logging.h"
#include "settings/settings.h"

namespace {
// A hand-off is one line of JSON (the addresses), answered by "ok"; a longer line is no hand-off.
constexpr qint64 mostMessageBytes = 256 * 1024;
constexpr int readTimeoutMs = 2000;
// Connections read at once. A hand-off takes a few milliseconds, so more than this is a flood (another
// program of the user's holding connections open), which must not use up the program's descriptors.
constexpr int mostConnections = 16;

bool peerIsThisUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == getuid();
}
} // namespace

QString SingleInstance::socketPath() {
    const QByteArray folder = QFileInfo(settingsFilePath()).absolutePath().toUtf8();
    const QByteArray key = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/varlo-") +
           QString::fromLatin1(key);
}

bool SingleInstance::handOff(const QString& path, const QStringList& addresses, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path);
    const QDeadlineTimer deadline(timeoutMs);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(QJsonDocument(QJsonArray::fromStringList(addresses)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listen(const QString& path) {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    if (m_server->listen(path))
        return true;
    // A socket left by a program that ended without closing it: nobody answers there any more (the
    // caller has just tried), so it is replaced.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError && QLocalServer::removeServer(path) &&
        m_server->listen(path))
        return true;
    qCInfo(logStartup) << "no hand-off socket:" << m_server->errorString();
    return false;
}

void SingleInstance::takeConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // Full: the one waiting longest goes (a hand-off sends its line at once, so what waits long
        // is a connection that says nothing), and the new one is read.
        m_open.removeAll(nullptr);
        if (m_open.size() >= mostConnections) {
            QLocalSocket* oldest = m_open.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        m_open.append(socket);
        socket->setReadBufferSize(mostMessageBytes + 1);
        // A peer that says nothing goes after a while; one that sends too much is dropped.
        QTimer::singleShot(readTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > mostMessageBytes)
                    socket->abort();
                return;
            }
            const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
            if (!message.isArray()) {
                socket->abort();
                return;
            }
            QStringList addresses;
            for (const QJsonValue& value : message.array())
                if (value.isString())
                    addresses.append(value.toString());
            // The answer leaves before the windows are made, so the other start ends at once.
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            emit addressesHandedOver(addresses);
        });
    }
}
