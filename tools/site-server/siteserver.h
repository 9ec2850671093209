#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QHttpServer;

// The loopback stand-in of the maker's web site (and of a CGI proxy). Serves the content under
// site/ (built in as resources), the redirect page and the proxy path form, and records every request.
class SiteServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        int order = 0;           // 1, 2, 3 ... in arrival order
        qint64 msecs = 0;        // since the server started listening
        QByteArray method;
        QString path;            // decoded path, without the query
        QString query;           // the raw query text after "?", empty when none
        QByteArray userAgent;
    };

    // A canned answer for one path, replacing the built-in content.
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
        int delayMs = 0;          // wait before answering
        bool trickle = false;     // send the body one byte a second
        bool closeEarly = false;  // close the connection without an answer
    };

    explicit SiteServer(QObject* parent = nullptr);
    ~SiteServer() override;

    // Listens on address:port (0 picks a free port). Gives false when it cannot.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:PORT", the --site value that points the browser here.
    QString root() const;

    void setAnswer(const QString& path, const Answer& answer);
    void setText(const QString& path, const QByteArray& text);
    void clearAnswers();

    QList<Request> requests() const;
    QList<Request> requestsFor(const QString& path) const;
    void clearRequests();

signals:
    void requestReceived(const SiteServer::Request& request);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
