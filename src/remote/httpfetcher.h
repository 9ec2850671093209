#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QTcpSocket;
class QTimer;

// Asynchronous GET of a whole document as text. Get() returns at once; the answer is handed to a
// callback on the fetcher's thread when it is complete or has failed. Any failure gives the empty
// text: no connection, a time-out, an error status (4xx, 5xx), or a body larger than maxBodyBytes.
//
// Lifetime is the whole contract: a callback never runs after its fetcher is gone, so an object that
// owns its fetcher may capture itself freely. One fetcher used for several documents keeps its
// connections open between them.
class HttpFetcher {
public:
    enum class Access { Direct, SystemDefault };

    static constexpr int defaultTimeoutMs = 60000;
    static constexpr qint64 maxBodyBytes = 1024 * 1024;

    struct Result {
        QString text;    // the body decoded as UTF-8; empty on any failure
        int status = 0;  // HTTP status, 0 when none arrived
        bool ok = false; // a 2xx (or 3xx followed to a 2xx) answer within the limits
    };
    using Done = std::function<void(const Result&)>;

    explicit HttpFetcher(Access access = Access::Direct, int timeoutMs = defaultTimeoutMs);
    ~HttpFetcher(); // drops every request still running; their callbacks never run
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    // Starts a GET of url. done runs exactly once, later (never from inside Get), unless the fetcher
    // is destroyed first.
    void get(const QUrl& url, Done done);

    // No request of this fetcher runs past deadline: a running one is ended there (its callback runs
    // with the failed result), a later one fails at once.
    void setDeadline(QDeadlineTimer deadline);

    // Requests started and not yet answered.
    int running() const { return m_running; }

private:
    QNetworkAccessManager& manager();
    void failLater(const Done& done);

    Access m_access;
    int m_timeoutMs;
    QDeadlineTimer m_deadline = QDeadlineTimer::Forever;
    int m_running = 0;
    std::unique_ptr<QNetworkAccessManager> m_manager; // made at the first Get
};

// The bound of a connectivity test: name lookup and connection together.
constexpr int onlineTestTimeoutMs = 3000;

// A connectivity test that starts at once and is read later: a real TCP connection to the address's
// host and port (80 when none, 443 for https), tried while the caller does other work. The bound is
// counted from construction. Callbacks are dropped when the test is destroyed first.
class OnlineTest {
public:
    explicit OnlineTest(const QUrl& address, int timeoutMs = onlineTestTimeoutMs);
    ~OnlineTest();
    OnlineTest(const OnlineTest&) = delete;
    OnlineTest& operator=(const OnlineTest&) = delete;

    // Runs done with the answer: straight away when it is already known, else once the connection is
    // made, has failed or the bound has passed.
    void whenKnown(std::function<void(bool)> done);

private:
    void settle(bool online);

    std::unique_ptr<QTcpSocket> m_socket; // none for an address without a host
    std::unique_ptr<QTimer> m_bound;
    std::optional<bool> m_result;
    std::vector<std::function<void(bool)>> m_waiting;
};
