/*
 * Serves one page over TLS with a certificate made afresh. start() has openssl write a key and a
 * certificate into m_folder, loads both into the server's configuration and then listens; a step
 * that fails leaves its reason in whyNot. From there signals drive it: a connection gathers bytes
 * until the headers end, gets page as it stands at that moment, and is closed.
 */
#include "tlssite.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

TlsSite::TlsSite(QObject* parent) : QObject(parent) {}

TlsSite::~TlsSite() = default;

bool TlsSite::start() {
    const QString key = m_folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = m_folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so QSslKey can read it as it is. The address
    // stands in subjectAltName because clients match the host there.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    // Also false when openssl is not installed, as a process that never started cannot finish.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        whyNot = QStringLiteral("openssl could not make a certificate: ") + openssl.readAllStandardError();
        return false;
    }
    QFile keyFile(key), certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        whyNot = QStringLiteral("the certificate files cannot be read");
        return false;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    m_server = new QSslServer(this);
    m_server->setSslConfiguration(configuration);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* next = m_server->nextPendingConnection()) {
            auto* socket = qobject_cast<QSslSocket*>(next);
            // A request may come in pieces, so each connection has its own buffer, kept alive by
            // the lambda that holds it.
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                if (!received->contains("\r\n\r\n"))
                    return;
                received->clear();
                ++requests;
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                // Closes only after the written bytes have gone out.
                socket->disconnectFromHost();
            });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // A client that gives up during the handshake (the certificate refused) just goes.
            connect(socket, &QSslSocket::errorOccurred, socket, &QObject::deleteLater);
        }
    });
    if (!m_server->listen(QHostAddress::LocalHost)) {
        whyNot = QStringLiteral("no port to listen on");
        return false;
    }
    return true;
}

QString TlsSite::root() const {
    // Before start() there is no server and the port reads 0.
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server ? m_server->serverPort() : 0);
}
