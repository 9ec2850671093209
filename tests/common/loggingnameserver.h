#pragma once

#include <QByteArrayList>
#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// A name server on a loopback address that writes down every name it is asked about. Names under
// ".test" (kept for testing) are at 127.0.0.1; every other name does not exist. With
// useOwnNameServer() the engine asks it and nothing else, so a test sees every name the browser looks
// up from this machine.
class LoggingNameServer : public QObject {
    Q_OBJECT
public:
    static inline const QHostAddress address{QStringLiteral("127.0.0.53")};

    explicit LoggingNameServer(QObject* parent = nullptr);
    bool listen(); // on Address, port 53 (needs root)
    QByteArrayList namesAsked() const { return m_asked; }
    // The names asked that end in suffix, each once.
    QByteArrayList namesAskedUnder(const QByteArray& suffix) const;

    // The answer to one query, or nothing when it is not one.
    static QByteArray answer(const QByteArray& query, QByteArray* askedName = nullptr);

private:
    QUdpSocket* m_socket = nullptr;
    QByteArrayList m_asked;
};

// Gives this process a mount namespace of its own in which /etc/resolv.conf names only address. Call it
// in main() before any thread exists. An empty text on success, else why not.
QString useOwnNameServer(const QHostAddress& address);
