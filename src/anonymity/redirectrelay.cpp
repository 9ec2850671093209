#include "anonymity/redirectrelay.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <utility>

#include "anonymity/httpframing.h"
#include "anonymity/requestguard.h"
#include "core/engineflags.h"
#include "core/logging.h"

namespace {
// What the relay reads from one socket at a time.
constexpr qint64 chunkBytes = 64 * 1024;

// The headers that belong to one connection, not to the request or answer it carries.
void removeHopHeaders(HttpHead& head) {
    for (const char* name : {"Connection", "Proxy-Connection", "Keep-Alive", "Proxy-Authorization"})
        head.remove(name);
}

// A redirect's new address, by the guard's rule: a trusted host stays, another web address goes to
// the proxy in the direct form, anything else makes the answer "403 Forbidden".
// The new address is written back in the form it was judged in, so the engine reads no other.
void decideRedirect(HttpHead& head, const QUrl& requestUrl, const RequestGuard* guard) {
    const int status = head.status();
    if (!guard || status < 300 || status >= 400 || !head.has("Location"))
        return;
    const QUrl target = HttpHead::locationTarget(head.value("Location"), requestUrl);
    const RequestGuard::Decision decision = guard->decide(target);
    switch (decision.verdict) {
    case RequestGuard::Verdict::Pass:
        head.set("Location", target.toEncoded());
        break;
    case RequestGuard::Verdict::ThroughProxy:
        qCInfo(logRelay) << "redirect of" << requestUrl << "to" << target << "sent through the proxy";
        head.set("Location", decision.proxied.toEncoded());
        break;
    case RequestGuard::Verdict::Block:
        qCInfo(logRelay) << "redirect of" << requestUrl << "to" << target << "refused";
        head.firstLine = head.word(0) + " 403 Forbidden";
        head.remove("Location");
        break;
    }
}

// An answer head as the engine gets it: the upstream connection's own fields left out, and for a
// marked request (guard set) a redirect decided by the guard's rule.
void prepareAnswerHead(HttpHead& head, const QUrl& requestUrl, const RequestGuard* guard) {
    removeHopHeaders(head);
    decideRedirect(head, requestUrl, guard);
}

// Whether the other side keeps the connection after this message: HTTP/1.1 unless it says close,
// HTTP/1.0 only when it says keep-alive (a proxy's client says so in Proxy-Connection).
bool keepsAlive(const HttpHead& head, const QByteArray& version) {
    if (version == "HTTP/1.1")
        return !head.lists("Connection", "close") && !head.lists("Proxy-Connection", "close");
    return head.lists("Connection", "keep-alive") || head.lists("Proxy-Connection", "keep-alive");
}

QByteArray plainAnswer(const QByteArray& status) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(status.size()) +
           "\r\nConnection: close\r\n\r\n" + status;
}
} // namespace

// Serves the proxy script and relays each connection; lives on the relay's thread.
class RelayConnection;

class RelayServer : public QTcpServer {
public:
    explicit RelayServer(RedirectRelay& relay) : m_relay(relay), m_sweep(this) {
        connect(this, &QTcpServer::newConnection, this, &RelayServer::acceptAll);
        // Connections that send no head, or keep one open without using it, are closed on time.
        m_sweep.setInterval(1000);
        connect(&m_sweep, &QTimer::timeout, this, &RelayServer::sweep);
        m_sweep.start();
    }

    RedirectRelay& relay() const { return m_relay; }
    // Connections asking for the script before the guard came.
    QList<QPointer<QTcpSocket>> waitingForScript;

    void answerScript(QTcpSocket* client) const {
        const std::shared_ptr<const RequestGuard> guard = m_relay.guard();
        const QByteArray script =
            RedirectRelay::proxyScript(guard->trustedPlaces(), serverPort(), m_relay.systemProxyInUse());
        client->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\n"
                      "Cache-Control: no-store\r\nContent-Length: " +
                      QByteArray::number(script.size()) + "\r\nConnection: close\r\n\r\n" + script);
        client->disconnectFromHost();
    }

    void answerWaitingScripts() {
        const auto waiting = std::exchange(waitingForScript, {});
        for (const QPointer<QTcpSocket>& client : waiting)
            if (client)
                answerScript(client);
    }

    void forget(RelayConnection* connection) { m_connections.removeOne(connection); }

private:
    void acceptAll();
    void sweep();

    RedirectRelay& m_relay;
    QList<RelayConnection*> m_connections; // oldest first
    QTimer m_sweep;
};

// One client connection of the engine: requests one after another (HTTP/1.1 keep-alive), each to
// the upstream server it names, whose connection is kept for the next request to the same place; or a
// tunnel (CONNECT, or a protocol switch).
class RelayConnection : public QObject {
public:
    RelayConnection(QTcpSocket* client, RelayServer& server)
        : QObject(&server), m_server(server), m_client(client) {
        client->setParent(this);
        client->setReadBufferSize(RedirectRelay::maxBufferedBytes);
        connect(client, &QTcpSocket::readyRead, this, &RelayConnection::clientReadable);
        connect(client, &QTcpSocket::bytesWritten, this, &RelayConnection::upstreamReadable);
        connect(client, &QTcpSocket::disconnected, this, &RelayConnection::finish);
        connect(client, &QTcpSocket::errorOccurred, this, &RelayConnection::finish);
        m_waitingSince.start();
        clientReadable();
    }

    // Waiting for a request head (none of its own yet: a new connection, or one kept for the next
    // request), and since how long.
    bool waitsForHead() const { return m_phase == Phase::RequestHead && !m_finished; }
    bool timedOut() const {
        if (!waitsForHead())
            return false;
        const bool idle = m_servedOne && m_client->bytesAvailable() == 0;
        return m_waitingSince.hasExpired(idle ? RedirectRelay::idleTimeoutMs : RedirectRelay::headTimeoutMs);
    }
    // Closed at once, its upstream with it.
    void drop() {
        m_client->abort();
        finish();
    }

private:
    enum class Phase {
        RequestHead, // waiting for the next request
        Script,      // the proxy script was asked for
        Exchange,    // a request's body goes up, its answer comes down
        Tunnel,      // bytes as they are, both ways
        Closing,
    };

    // The next head from socket once it is all there; none while it is not, nor when it is too long
    // to be one (the exchange is then refused with status).
    // An answer's head is read strictly; one that cannot be read so is refused with status too.
    std::optional<HttpHead> nextHead(QTcpSocket* socket, const QByteArray& status, bool answer) {
        const QByteArray seen = socket->peek(RedirectRelay::maxHeadBytes + 4);
        qsizetype head = 0, whole = 0;
        if (!HttpHead::findEnd(seen, &head, &whole)) {
            if (seen.size() > RedirectRelay::maxHeadBytes)
                refuse(status);
            return std::nullopt;
        }
        socket->skip(whole);
        if (!answer)
            return HttpHead::parse(seen.left(head));
        std::optional<HttpHead> parsed = HttpHead::parseAnswer(seen.left(head));
        if (!parsed)
            refuse(status);
        return parsed;
    }

    void clientReadable() {
        switch (m_phase) {
        case Phase::RequestHead:
            readRequest();
            break;
        case Phase::Exchange:
            forward(m_client, m_upstream, &m_requestBody);
            break;
        case Phase::Tunnel:
            forward(m_client, m_upstream, nullptr);
            break;
        case Phase::Script:
        case Phase::Closing:
            break;
        }
    }

    void readRequest() {
        std::optional<HttpHead> head = nextHead(m_client, "431 Request Header Fields Too Large", false);
        if (!head)
            return;
        HttpHead& request = *head;
        m_method = request.word(0);
        const QByteArray target = request.word(1);
        const QByteArray version = request.word(2);
        if (m_method.isEmpty() || target.isEmpty() || !version.startsWith("HTTP/1.")) {
            refuse("400 Bad Request");
            return;
        }
        if (m_method == "GET" && target == RedirectRelay::scriptPath) {
            m_phase = Phase::Script;
            if (m_server.relay().guard())
                m_server.answerScript(m_client);
            else
                m_server.waitingForScript.append(m_client);
            return;
        }
        if (m_method == "CONNECT") {
            // A WebSocket to a trusted host: a blind tunnel, nothing in it can be read.
            const QUrl authority(QStringLiteral("//") + QString::fromLatin1(target));
            m_phase = Phase::Tunnel;
            m_toUpstream.clear();
            if (authority.host().isEmpty() || authority.port(0) <= 0) {
                refuse("400 Bad Request");
                return;
            }
            if (!relaysTo(authority.host(), authority.port()))
                return;
            const SystemProxy::Place via =
                m_server.relay().systemProxyInUse().placeFor(QStringLiteral("http"), authority.host());
            m_tunnelTarget = via.isSet() ? target : QByteArray();
            if (via.isSet())
                openUpstream(via.host, quint16(via.port));
            else
                openUpstream(authority.host(), quint16(authority.port()));
            return;
        }
        m_url = QUrl(QString::fromLatin1(target), QUrl::StrictMode);
        if (m_url.scheme() != QLatin1String("http") || m_url.host().isEmpty() || m_url.port(80) <= 0) {
            refuse("400 Bad Request");
            return;
        }
        if (m_method == "GET" && m_url.path(QUrl::FullyEncoded) + '?' + m_url.query(QUrl::FullyEncoded) ==
                                     QString::fromLatin1(m_server.relay().m_warmUpTarget)) {
            answerWarmUp(keepsAlive(request, version));
            return;
        }
        if (!relaysTo(m_url.host(), m_url.port(80)))
            return;
        m_requestBody = BodyFrame::forRequest(request);
        if (m_requestBody.failed()) {
            refuse("400 Bad Request");
            return;
        }
        m_clientKeepsAlive = keepsAlive(request, version);
        m_marked = request.has(RedirectRelay::markHeader);
        request.remove(RedirectRelay::markHeader);
        removeHopHeaders(request);
        // The server is the one the request names, whatever its Host field said: as any proxy does,
        // so that a trusted host's name never carries a request to another site living on it.
        request.set("Host", m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1());
        // To the system's proxy, if there is one for this host, in the form a proxy reads.
        m_via = m_server.relay().systemProxyInUse().placeFor(QStringLiteral("http"), m_url.host());
        QByteArray path =
            m_via.isSet()
                ? m_url.toEncoded(QUrl::RemoveFragment)
                : m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        if (path.isEmpty())
            path = "/";
        request.firstLine = m_method + ' ' + path + " HTTP/1.1";
        m_toUpstream = request.text();
        m_responseHeadDone = false;
        m_answered = false;
        m_retried = false;
        m_phase = Phase::Exchange;
        const auto [host, port] = wayUp(m_url, m_via);
        const bool sameWay =
            m_upstream && m_upstreamReusable && m_upstreamHost == host && m_upstreamPort == port;
        if (sameWay && m_upstream->state() == QAbstractSocket::ConnectedState) {
            m_reused = true;
            sendRequestHead();
        } else if (sameWay && (m_upstream->state() == QAbstractSocket::HostLookupState ||
                               m_upstream->state() == QAbstractSocket::ConnectingState)) {
            // Opened ahead and still on its way: the head goes once it is connected.
            m_reused = false;
        } else {
            m_reused = false;
            openUpstream(host, port);
        }
    }

    // Only the trusted places, host and port together, as the guard trusts them: any other local
    // program asking the relay for another place (another port of a trusted host too) is refused, so
    // the relay opens no road that the program itself does not need.
    bool relaysTo(const QString& host, int port) {
        const std::shared_ptr<const RequestGuard> guard = m_server.relay().guard();
        if (guard && guard->trusts(host, port))
            return true;
        refuse("403 Forbidden");
        return false;
    }

    void openUpstream(const QString& host, quint16 port) {
        dropUpstream();
        m_upstreamHost = host;
        m_upstreamPort = port;
        m_upstreamReusable = false;
        m_upstream = new QTcpSocket(this);
        m_upstream->setProxy(QNetworkProxy::NoProxy);
        m_upstream->setReadBufferSize(RedirectRelay::maxBufferedBytes);
        QTcpSocket* upstream = m_upstream;
        connect(upstream, &QTcpSocket::connected, this, &RelayConnection::upstreamConnected);
        connect(upstream, &QTcpSocket::readyRead, this, &RelayConnection::upstreamReadable);
        connect(upstream, &QTcpSocket::bytesWritten, this, &RelayConnection::clientReadable);
        // The end of an answer: what is still held is readable now, no longer once disconnected.
        connect(upstream, &QTcpSocket::readChannelFinished, this,
                [this, upstream] { upstreamEnded(upstream); });
        connect(upstream, &QTcpSocket::disconnected, this, [this, upstream] { upstreamEnded(upstream); });
        connect(upstream, &QTcpSocket::errorOccurred, this,
                [this, upstream](QAbstractSocket::SocketError error) {
                    if (error != QAbstractSocket::RemoteHostClosedError)
                        upstreamEnded(upstream);
                });
        upstream->connectToHost(host, port);
    }

    void dropUpstream() {
        if (!m_upstream)
            return;
        QTcpSocket* old = std::exchange(m_upstream, nullptr);
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }

    void upstreamConnected() {
        if (m_phase == Phase::Tunnel && !m_tunnelTarget.isEmpty()) {
            // Through the system's proxy: it opens the tunnel, and says so first.
            m_upstream->write("CONNECT " + m_tunnelTarget + " HTTP/1.1\r\nHost: " + m_tunnelTarget +
                              "\r\n\r\n");
            return;
        }
        if (m_phase == Phase::Tunnel) {
            m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            m_answered = true;
            forward(m_client, m_upstream, nullptr);
            return;
        }
        if (m_phase == Phase::Exchange)
            sendRequestHead();
    }

    void sendRequestHead() {
        m_upstream->write(m_toUpstream);
        forward(m_client, m_upstream, &m_requestBody);
        upstreamReadable();
    }

    void upstreamReadable() {
        if (!m_upstream)
            return;
        if (m_phase == Phase::Tunnel) {
            if (!m_answered && !m_tunnelTarget.isEmpty()) {
                std::optional<HttpHead> head = nextHead(m_upstream, "502 Bad Gateway", true);
                if (!head)
                    return;
                if (head->status() / 100 != 2) {
                    refuse("502 Bad Gateway");
                    return;
                }
                m_client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                m_answered = true;
                forward(m_client, m_upstream, nullptr);
            }
            if (m_answered)
                forward(m_upstream, m_client, nullptr);
            return;
        }
        if (m_phase != Phase::Exchange)
            return;
        while (!m_responseHeadDone) {
            std::optional<HttpHead> head = nextHead(m_upstream, "502 Bad Gateway", true);
            if (!head)
                return;
            answer(*head);
            if (m_phase != Phase::Exchange)
                return forward(m_upstream, m_client, nullptr); // switched protocols
        }
        forward(m_upstream, m_client, &m_responseBody);
        if (m_responseBody.failed())
            refuse("502 Bad Gateway");
        else if (m_responseBody.done())
            exchangeDone();
    }

    // One answer head from the upstream: an interim one passes, a protocol switch makes a tunnel, the
    // real one is decided and framed.
    void answer(HttpHead& response) {
        const int status = response.status();
        if (status == 101) {
            m_client->write(response.text());
            m_answered = true;
            m_phase = Phase::Tunnel;
            return;
        }
        if (status >= 100 && status < 200) {
            m_client->write(response.text());
            return;
        }
        const bool upstreamKeepsAlive = keepsAlive(response, response.word(0));
        m_responseBody = BodyFrame::forResponse(response, m_method);
        if (m_responseBody.failed()) {
            refuse("502 Bad Gateway");
            return;
        }
        m_upstreamReusable = upstreamKeepsAlive && m_responseBody.reusable();
        m_closeAfter = !m_clientKeepsAlive || !m_responseBody.reusable();
        prepareAnswerHead(response, m_url, m_marked ? m_server.relay().guard().get() : nullptr);
        response.set("Connection", m_closeAfter ? "close" : "keep-alive");
        m_client->write(response.text());
        m_answered = true;
        m_responseHeadDone = true;
    }

    // Moves what from holds to to, within frame when there is one, as long as to is not holding too
    // much already (all of it when draining a connection that has ended).
    void forward(QTcpSocket* from, QTcpSocket* to, BodyFrame* frame, bool drain = false) {
        if (!from || !to || (to == m_upstream && to->state() != QAbstractSocket::ConnectedState))
            return;
        while (from->bytesAvailable() > 0 &&
               (drain || to->bytesToWrite() < RedirectRelay::maxBufferedBytes)) {
            if (frame && (frame->done() || frame->failed()))
                break;
            const QByteArray data = from->peek(qMin(from->bytesAvailable(), chunkBytes));
            const qsizetype used = frame ? frame->take(data.constData(), data.size()) : data.size();
            from->skip(used);
            to->write(data.constData(), used);
            if (used == 0)
                break;
        }
        if (frame == &m_requestBody && m_requestBody.failed())
            refuse("400 Bad Request");
    }

    // Where a request for url goes up: to the system's proxy via when it is set, else to its server.
    static std::pair<QString, quint16> wayUp(const QUrl& url, const SystemProxy::Place& via) {
        if (via.isSet())
            return {via.host, quint16(via.port)};
        return {url.host(), quint16(url.port(80))};
    }

    // The warm-up of a new anonymous profile, answered here: nothing goes further. Kept alive, the
    // connection serves the profile's first page.
    void answerWarmUp(bool keepAlive) {
        m_server.relay().m_warmUps.ref();
        m_client->write(
            QByteArray("HTTP/1.1 204 No Content\r\nCache-Control: no-store\r\nContent-Length: 0\r\n") +
            (keepAlive ? "" : "Connection: close\r\n") + "\r\n");
        if (!keepAlive) {
            m_answered = true;
            close();
            return;
        }
        // The way up to the proxy is opened now too, for the first page.
        const std::shared_ptr<const RequestGuard> guard = m_server.relay().guard();
        if (guard && guard->trusts(m_url.host(), m_url.port(80)) && !m_upstream) {
            const auto [host, port] = wayUp(
                m_url, m_server.relay().systemProxyInUse().placeFor(QStringLiteral("http"), m_url.host()));
            openUpstream(host, port);
            m_upstreamReusable = true;
        }
        m_servedOne = true;
        m_waitingSince.start();
        readRequest();
    }

    // The answer is all there: the next request may come, on the same connections when both keep them.
    void exchangeDone() {
        if (!m_requestBody.done() || m_closeAfter) {
            close();
            return;
        }
        if (!m_upstreamReusable)
            dropUpstream();
        m_phase = Phase::RequestHead;
        m_servedOne = true;
        m_waitingSince.start();
        readRequest();
    }

    void upstreamEnded(QTcpSocket* upstream) {
        if (upstream != m_upstream)
            return;
        if (m_phase == Phase::Exchange && !m_answered && m_reused && !m_retried &&
            m_requestBody.kind() == BodyFrame::Kind::None) {
            // A kept connection that the server closed just as the request went: once more on a new one.
            m_retried = true;
            m_reused = false;
            openUpstream(m_upstreamHost, m_upstreamPort);
            return;
        }
        if (m_phase == Phase::Exchange || m_phase == Phase::Tunnel) {
            if (upstream->isOpen() && (m_phase == Phase::Tunnel || m_responseHeadDone))
                forward(upstream, m_client, m_phase == Phase::Exchange ? &m_responseBody : nullptr, true);
            refuse("502 Bad Gateway"); // the answer so far stands; none at all is a bad gateway
            return;
        }
        dropUpstream(); // an idle kept connection: the next request opens a new one
    }

    void refuse(const QByteArray& status) {
        qCInfo(logRelay) << "refused" << (m_url.isEmpty() ? QStringLiteral("a connection") : m_url.toString())
                         << "with" << status << (m_answered ? "(after part of the answer)" : "");
        if (!m_answered)
            m_client->write(plainAnswer(status));
        m_answered = true;
        close();
    }

    void close() {
        if (m_phase == Phase::Closing)
            return;
        m_phase = Phase::Closing;
        dropUpstream();
        m_client->disconnectFromHost();
    }

    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        m_phase = Phase::Closing;
        dropUpstream();
        m_server.forget(this);
        deleteLater();
    }

    RelayServer& m_server;
    QTcpSocket* m_client;
    QElapsedTimer m_waitingSince; // since the connection began waiting for its next head
    bool m_servedOne = false;     // a request was answered on it (it is kept alive)
    QTcpSocket* m_upstream = nullptr;
    QString m_upstreamHost;
    quint16 m_upstreamPort = 0;
    bool m_upstreamReusable = false;
    Phase m_phase = Phase::RequestHead;
    // The exchange under way.
    QByteArray m_method;
    QUrl m_url;
    QByteArray m_toUpstream;   // the request head as sent, kept for one retry
    SystemProxy::Place m_via;  // the system's proxy the request goes through, if any
    QByteArray m_tunnelTarget; // host:port of a tunnel opened through the system's proxy
    BodyFrame m_requestBody;
    BodyFrame m_responseBody;
    bool m_marked = false;
    bool m_clientKeepsAlive = false;
    bool m_closeAfter = false;
    bool m_responseHeadDone = false;
    bool m_answered = false; // something of the answer went to the client
    bool m_reused = false;   // the request went on a kept upstream connection
    bool m_retried = false;
    bool m_finished = false;
};

void RelayServer::acceptAll() {
    while (QTcpSocket* client = nextPendingConnection()) {
        if (m_connections.size() >= RedirectRelay::maxClients) {
            // Full: the connection waiting longest for a head makes room (the engine sends its head at
            // once, so what waits is another program's, or the engine's idle one); when every
            // connection is busy, the new one is refused.
            const auto waiting = std::find_if(m_connections.cbegin(), m_connections.cend(),
                                              [](const RelayConnection* c) { return c->waitsForHead(); });
            if (waiting == m_connections.cend()) {
                qCInfo(logRelay) << "every place is busy: a new connection is refused";
                client->abort();
                client->deleteLater();
                continue;
            }
            qCInfo(logRelay) << "every place is taken: the connection waiting longest for a head goes";
            (*waiting)->drop();
        }
        m_connections.append(new RelayConnection(client, *this));
    }
}

void RelayServer::sweep() {
    const QList<RelayConnection*> all = m_connections;
    for (RelayConnection* connection : all)
        if (connection->timedOut()) {
            qCInfo(logRelay) << "a connection that sent nothing in time is closed";
            connection->drop();
        }
}

RedirectRelay::RedirectRelay() {
    m_thread.setObjectName(QStringLiteral("redirect relay"));
}

RedirectRelay::~RedirectRelay() {
    if (m_server)
        QMetaObject::invokeMethod(
            m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool RedirectRelay::start() {
    if (m_server)
        return m_port != 0;
    // A secret of this run: no page can ask for the warm-up by guessing its address.
    quint64 secret[2];
    QRandomGenerator::system()->fillRange(secret);
    m_warmUpTarget = QByteArray(warmUpPath) + '?' +
                     QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex();
    m_server = new RelayServer(*this);
    m_server->moveToThread(&m_thread);
    connect(this, &RedirectRelay::guardChanged, m_server,
            [server = m_server] { server->answerWaitingScripts(); });
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            if (m_server->listen(QHostAddress::LocalHost, 0))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return m_port != 0;
}

QByteArray RedirectRelay::engineFlag() const {
    return "--proxy-pac-url=http://127.0.0.1:" + QByteArray::number(m_port) + scriptPath;
}

QUrl RedirectRelay::warmUpTarget() const {
    if (!m_enginesProxy)
        return {};
    return QUrl(QString::fromLatin1(m_warmUpTarget));
}

bool RedirectRelay::startForEngine() {
    if (!start())
        return false;
    m_enginesProxy = pointEngineHere();
    return true;
}

bool RedirectRelay::pointEngineHere() const {
    if (EngineFlags::hasFlagStartingWith("--proxy-") || EngineFlags::hasFlagStartingWith("--no-proxy-server"))
        return false; // a proxy set for the engine by hand wins
    EngineFlags::add(engineFlag());
    if (!QNetworkProxyFactory::usesSystemConfiguration())
        qCWarning(logRelay) << "an application-wide proxy is set: the engine will not ask the relay";
    return true;
}

void RedirectRelay::setGuard(std::shared_ptr<const RequestGuard> guard) {
    {
        QMutexLocker lock(&m_guardLock);
        m_guard = std::move(guard);
    }
    emit guardChanged();
}

std::shared_ptr<const RequestGuard> RedirectRelay::guard() const {
    QMutexLocker lock(&m_guardLock);
    return m_guard;
}

QByteArray RedirectRelay::proxyScript(const QList<RequestGuard::Endpoint>& places, quint16 port,
                                      const SystemProxy& systemProxy) {
    static const QRegularExpression hostName(QStringLiteral("^[a-z0-9.:_-]+$"));
    QByteArrayList tests;
    for (const RequestGuard::Endpoint& place : places)
        if (hostName.match(place.host).hasMatch() && place.port > 0)
            tests.append("(host == \"" + place.host.toLatin1() + "\" && port == \"" +
                         QByteArray::number(place.port) + "\")");
    const QByteArray anyPlace = tests.isEmpty() ? QByteArray("false") : tests.join(" || ");
    // The port is read from the address's authority: after any user info, after an IPv6 literal's
    // closing bracket; none means 80.
    return "function FindProxyForURL(url, host) {\n"
           "    if (url.substring(0, 7) == \"http://\") {\n"
           "        var rest = url.substring(7), end = rest.search(/[\\/?#]/);\n"
           "        var authority = end < 0 ? rest : rest.substring(0, end);\n"
           "        authority = authority.substring(authority.lastIndexOf(\"@\") + 1);\n"
           "        var colon = authority.lastIndexOf(\":\"), port = \"80\";\n"
           "        if (colon > authority.lastIndexOf(\"]\"))\n            port = authority.substring(colon "
           "+ 1);\n"
           "        if (" +
           anyPlace + ")\n            return \"PROXY 127.0.0.1:" + QByteArray::number(port) + "\";\n    }\n" +
           systemProxy.scriptRules() + "}\n";
}

QByteArray RedirectRelay::rewriteResponseHead(const QByteArray& text, const QUrl& requestUrl,
                                              const RequestGuard* guard) {
    qsizetype length = 0, whole = 0;
    std::optional<HttpHead> head =
        HttpHead::parseAnswer(HttpHead::findEnd(text, &length, &whole) ? text.left(length) : text);
    if (!head)
        return QByteArray();
    prepareAnswerHead(*head, requestUrl, guard);
    return head->text();
}
