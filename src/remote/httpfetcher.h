#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTcpSocket;

// Synchronous GET of a whole document as text, the way the program's transfer controls work:
// it blocks the caller (user input is held back meanwhile, other events run) until the answer is
// complete or the limit has passed. Any failure gives the empty text: no connection, a time-out, an
// error status (4xx, 5xx), or a body larger than MaxBodyBytes. One fetcher used for several documents
// keeps its connections open between them.
class HttpFetcher {
public:
    enum class Access { Direct, SystemDefault };

    static constexpr int DefaultTimeoutMs = 60000;
    static constexpr qint64 MaxBodyBytes = 1024 * 1024;

    struct Result {
        QString text;    // the body decoded as UTF-8; empty on any failure
        int status = 0;  // HTTP status, 0 when none arrived
        bool ok = false; // a 2xx (or 3xx followed to a 2xx) answer within the limits
    };

    explicit HttpFetcher(Access access = Access::Direct, int timeoutMs = DefaultTimeoutMs);
    ~HttpFetcher();

    QString Fetch(const QUrl& url) { return Get(url).text; }
    Result Get(const QUrl& url);

private:
    Access m_access;
    int m_timeoutMs;
    std::unique_ptr<QNetworkAccessManager> m_manager; // made at the first Get
};

// The bound of a connectivity test: name lookup and connection together.
constexpr int OnlineTestTimeoutMs = 3000;

// A connectivity test that starts at once and is read later: a real TCP connection to the address's
// host and port (80 when none, 443 for https), tried while the caller does other work (the events
// of the caller's thread drive it). Result() waits for what is left of the bound, counted from
// construction.
class OnlineTest {
public:
    explicit OnlineTest(const QUrl& address, int timeoutMs = OnlineTestTimeoutMs);
    ~OnlineTest();
    OnlineTest(const OnlineTest&) = delete;
    OnlineTest& operator=(const OnlineTest&) = delete;

    bool Result();

private:
    std::unique_ptr<QTcpSocket> m_socket; // none for an address without a host
    QDeadlineTimer m_deadline;
    bool m_connected = false;
    std::optional<bool> m_result;
};

// The same test, started and read in one go.
bool IsOnline(const QUrl& address, int timeoutMs = OnlineTestTimeoutMs);
