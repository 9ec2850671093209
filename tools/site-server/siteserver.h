#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

class QHttpServer;

// The loopback stand-in of the maker's web site (and of a CGI proxy). Serves the content under
// site/ (built in as resources), the redirect page and the proxy path form, and records every request.
//
// Everything runs on the event loop of the thread that made the server: a test may start it next to
// a synchronous fetch, whose local event loop keeps the server answering while the client waits.
//
// Built-in behaviour, by path (canned answers set with setAnswer/setText come first):
// - "/browser/verif/go_on_eng_free.php?OU=<address>": 302 to proxyPrefix() followed by the
//   address (decoded once; an address that begins with "https://" goes to the https prefix).
// - "<anything>/proxy/nph-proxy.cgi/000000A/http/<host[:port]/path[?query]>" (or ".../https/..."):
//   fetches that address and gives back its status, content type and body, unchanged (no link is
//   rewritten, the hardest case for a browser that must not leak). Each fetch carries the header
//   "Via: 1.1 varlo-site". Only loopback hosts are fetched (and documentation addresses while the
//   stand-in itself listens on one, in a test's own network namespace); any other host is refused
//   with 403, so the stand-in never reaches out.
// - "/bench/sized.css", ".js" or ".svg" with "?bytes=<n>": a stylesheet, script or image of about n
//   bytes (at most 1 MiB), never to be cached, for pages of many parts.
// - any other path: the file of that name under site/ ("/" is index.html), else 404. In text
//   files the placeholder {{SITE}} becomes root().
class SiteServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        int order = 0;    // 1, 2, 3 ... in arrival order
        qint64 msecs = 0; // since the server started listening
        qint64 usecs = 0; // the same in microseconds
        QByteArray method;
        QString path;  // decoded path, without the query
        QString query; // the raw query text after "?", empty when none
        QByteArray userAgent;
        QList<QPair<QByteArray, QByteArray>> headers; // every header as received
    };

    // A canned answer for one path, replacing the built-in content.
    struct Answer {
        int status = 200; // a standard HTTP status; any other code answers 500
        QByteArray body;  // {{SITE}} is replaced when the content type is text/*
        QByteArray contentType = "text/plain; charset=utf-8";
        int delayMs = 0;                // wait before answering
        bool trickle = false;           // send the body one byte a second (at most maxTrickleBytes)
        bool closeEarly = false;        // close the connection without an answer
        bool stallAfterHeaders = false; // send the status and headers, then nothing more
        QList<QPair<QByteArray, QByteArray>> headers; // further headers (Location, Set-Cookie, ...)
        // When set, sent as it stands in place of the status line and headers (then an empty line and the
        // body, and the connection closes): for heads no well-behaved server writes.
        QByteArray rawHead;
        // When set ("user:password"), a request without that Basic login gets 401 naming realm.
        QByteArray login;
        QByteArray realm;
    };

    // Shorthands for the answers tests use most.
    static Answer html(const QByteArray& body, int status = 200) {
        Answer a;
        a.status = status;
        a.body = body;
        a.contentType = "text/html; charset=utf-8";
        return a;
    }
    static Answer text(const QByteArray& body, int status = 200) {
        Answer a;
        a.status = status;
        a.body = body;
        return a;
    }
    static Answer dropped() {
        Answer a;
        a.closeEarly = true;
        return a;
    }

    static constexpr int maxTrickleBytes = 600;
    // The Via header of the proxy's own fetches.
    static constexpr const char* viaHeader = "1.1 varlo-site";
    // The record keeps this many latest requests, so a long demo session stays small.
    static constexpr int maxRecordedRequests = 100000;
    // Limits of the proxy's own fetch.
    static constexpr int proxyTimeoutMs = 10000;
    static constexpr qint64 proxyMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr int maxSizedBytes = 1024 * 1024; // the largest part of /bench/sized.*

    explicit SiteServer(QObject* parent = nullptr);
    ~SiteServer() override;

    // Listens on address:port (0 picks a free port). Gives false when it cannot, when the address
    // is neither a loopback address nor a documentation address (192.0.2.0/24, 198.51.100.0/24,
    // 203.0.113.0/24: a test's own network namespace), or when the server already listens.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;
    static bool isDocumentationAddress(const QHostAddress& address);
    // "http://127.0.0.1:PORT", the --site value that points the browser here.
    QString root() const;
    // root() + "/proxy/nph-proxy.cgi/000000A/http/": this server's own proxy prefix.
    QString proxyPrefix() const;
    // The same for pages served over https.
    QString secureProxyPrefix() const;
    // The plain proxy prefix of a stand-in listening at root (another process's, for instance).
    static QString proxyPrefixAt(const QString& root);

    void setAnswer(const QString& path, const Answer& answer);
    void setText(const QString& path, const QByteArray& text);
    void removeAnswer(const QString& path);
    void clearAnswers();

    QList<Request> requests() const;
    QList<Request> requestsFor(const QString& path) const;
    void clearRequests();

    // True for "localhost" and for addresses in 127.0.0.0/8 or ::1: the only hosts the proxy fetches.
    static bool isLoopbackHost(const QString& host);

signals:
    void requestReceived(const SiteServer::Request& request);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_METATYPE(SiteServer::Request)
