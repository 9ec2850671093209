#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QUdpSocket;

// The site a user visits, for the tests of anonymous surfing: a plain HTTP server on loopback that
// records every connection made to it (with or without a request: a WebSocket handshake, a bare
// preconnect) and every UDP datagram sent to its STUN port. A connection counts as proxied only when
// its request came from the stand-in's proxy (its Via header); everything else reached the site
// straight from the browser, which in Anonymous Surf is a leak.
class VisitedSite : public QObject {
    Q_OBJECT
public:
    struct Visit {
        QHostAddress peer;
        QByteArray method; // empty when the connection carried no request
        QString path;      // path and query as sent
        bool proxied = false;
        // The other end is a socket of this very process: the stand-in proxy's, when the test runs
        // one in-process (the engine's are in processes of their own).
        bool fromThisProcess = false;
    };

    explicit VisitedSite(QObject* parent = nullptr);
    ~VisitedSite() override;

    bool listen(const QHostAddress& address = QHostAddress::LocalHost); // a free port
    QString root() const;
    // Answers path with an HTML page (a script when it ends in ".js"); every other path gets a short text.
    void setPage(const QString& path, const QByteArray& html);
    // Records datagrams arriving at address:port (a STUN server's place).
    bool listenUdp(const QHostAddress& address, quint16 port);

    QList<Visit> visits() const { return m_visits; }
    // Connections that did not come through the proxy, described for a failure message. A connection
    // that carried no request from a socket of this process is the stand-in proxy's spare one (its
    // network manager opens more than it uses), not the browser's.
    QStringList directVisits() const;
    // Paths (with their query) that came through the proxy.
    QStringList proxiedPaths() const;
    QList<QHostAddress> datagramSenders() const { return m_datagramSenders; }

private:
    void answer(class QTcpSocket* socket, int index);

    QTcpServer* m_server = nullptr;
    QUdpSocket* m_udp = nullptr;
    QHash<QString, QByteArray> m_pages;
    QList<Visit> m_visits;
    QList<QHostAddress> m_datagramSenders;
};
