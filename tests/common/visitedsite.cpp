#include "visitedsite.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtEndian>

#include "siteserver.h"

namespace {
constexpr qsizetype maxRequestBytes = 256 * 1024;

// Whether the IPv4 TCP socket bound at address:port is one of this process's: its inode, from the
// system's table, among the descriptors of this process.
bool isSocketOfThisProcess(const QHostAddress& address, quint16 port) {
    bool ipv4 = false;
    const quint32 ip = address.toIPv4Address(&ipv4);
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!ipv4 || !table.open(QIODevice::ReadOnly))
        return false;
    // The table writes the address as the bytes in memory, read as a number on this machine.
    const QByteArray local = QByteArray::number(qToBigEndian(ip), 16).toUpper().rightJustified(8, '0') + ':' +
                             QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QByteArray inode;
    table.readLine(); // the column names
    while (!table.atEnd() && inode.isEmpty()) {
        const QList<QByteArray> columns = table.readLine().simplified().split(' ');
        if (columns.size() > 9 && columns.at(1) == local)
            inode = columns.at(9);
    }
    if (inode.isEmpty())
        return false;
    const QByteArray wanted = "socket:[" + inode + ']';
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(descriptors.filePath(name)).endsWith(QString::fromLatin1(wanted)))
            return true;
    return false;
}
} // namespace

VisitedSite::VisitedSite(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            const int index = int(m_visits.size());
            m_visits.append({socket->peerAddress(),
                             {},
                             {},
                             false,
                             isSocketOfThisProcess(socket->peerAddress(), socket->peerPort())});
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, index, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0) {
                    if (buffer->size() > maxRequestBytes)
                        socket->abort();
                    return;
                }
                if (!m_visits[index].method.isEmpty())
                    return; // answered already
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                Visit& visit = m_visits[index];
                visit.method = first.value(0);
                visit.path = QString::fromLatin1(first.value(1));
                for (const QByteArray& line : lines) {
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0 && line.left(colon).trimmed().toLower() == "via" &&
                        line.mid(colon + 1).trimmed() == SiteServer::viaHeader)
                        visit.proxied = true;
                }
                answer(socket, index);
            });
        }
    });
}

VisitedSite::~VisitedSite() = default;

// Port 0 lets the system choose; root() tells which port it took, so call root() after this.
bool VisitedSite::listen(const QHostAddress& address) {
    return m_server->listen(address, 0);
}

QString VisitedSite::root() const {
    return QStringLiteral("http://%1:%2")
        .arg(m_server->serverAddress().toString())
        .arg(m_server->serverPort());
}

void VisitedSite::setPage(const QString& path, const QByteArray& html) {
    m_pages.insert(path, html);
}

bool VisitedSite::listenUdp(const QHostAddress& address, quint16 port) {
    m_udp = new QUdpSocket(this);
    if (!m_udp->bind(address, port))
        return false;
    connect(m_udp, &QUdpSocket::readyRead, this, [this] {
        while (m_udp->hasPendingDatagrams())
            m_datagramSenders.append(m_udp->receiveDatagram().senderAddress());
    });
    return true;
}

void VisitedSite::answer(QTcpSocket* socket, int index) {
    const QString path = m_visits.at(index).path;
    // The path is matched whole, query included: a page set for /a is not found for /a?b=1.
    const auto page = m_pages.constFind(path);
    const bool html = page != m_pages.constEnd();
    const QByteArray body = html ? page.value() : QByteArray("ok\n");
    // A script is served as one: a service worker's must be.
    const QByteArray type = !html                  ? "text/plain"
                            : path.endsWith(".js") ? "text/javascript"
                                                   : "text/html; charset=utf-8";
    // A WebSocket handshake is refused like any unknown request; it was recorded all the same.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                  "\r\nAccess-Control-Allow-Origin: *\r\nCache-Control: no-store\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

QStringList VisitedSite::directVisits() const {
    QStringList found;
    for (const Visit& visit : m_visits)
        if (!visit.proxied && !(visit.method.isEmpty() && visit.fromThisProcess))
            found.append(QStringLiteral("%1 %2 from %3")
                             .arg(visit.method.isEmpty() ? QStringLiteral("(connection without request)")
                                                         : QString::fromLatin1(visit.method),
                                  visit.path, visit.peer.toString()));
    return found;
}

QStringList VisitedSite::proxiedPaths() const {
    QStringList found;
    for (const Visit& visit : m_visits)
        if (visit.proxied)
            found.append(visit.path);
    return found;
}
