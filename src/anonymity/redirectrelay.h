#pragma once

#include <QAtomicInt>
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <memory>

#include "anonymity/requestguard.h"
#include "anonymity/systemproxy.h"

class RelayServer;

// A forward proxy on loopback for the plain-http traffic to the trusted hosts (the proxies and the
// maker's site). The engine follows the redirect of an image, a fetch or any other resource before a
// page's request guard sees the new address, so a proxy that passes a site's Location header on
// unchanged would send an anonymous page's request straight to that site. Requests of anonymous pages
// carry the guard's mark (markHeader); for them the relay decides the Location of a redirect by the
// guard's rule before the engine sees it: a trusted host stays, any other web address goes to the
// proxy in the direct form, anything else becomes "403 Forbidden". Unmarked requests (Normal Surf)
// pass unchanged.
//
// The engine is pointed at it with a proxy auto-configuration script (engineFlag()) that the relay
// serves itself and that names only the trusted hosts: every other request goes direct, untouched, or
// to the computer's own proxy when it has one (setSystemProxy), as the relay's own requests do.
// The script is asked for at the engine's first request; until setGuard() the answer waits, so it
// always names the hosts that start-up settled on. The engine never sends loopback addresses through
// a proxy, so a proxy on the user's own machine is not relayed.
//
// The engine honours its proxy flags only while QNetworkProxyFactory::usesSystemConfiguration() is
// true, as it is by default: its proxy service asks that at every request, and once it is false
// (any QNetworkProxyFactory::setApplicationProxyFactory or QNetworkProxy::setApplicationProxy in
// this process) it takes QNetworkProxy::applicationProxy() for all its requests instead and the
// relay is left out. So no part of the program sets a proxy application-wide; network managers get
// theirs one by one (SystemProxy::makeFactory).
//
// It relays to the hosts the script names and to no other, so it is no open proxy for other programs
// on the machine. The relay runs on a thread of its own; no window waits on it.
class RedirectRelay : public QObject {
    Q_OBJECT
public:
    static constexpr const char* markHeader = "X-Varlo-Guarded";
    static constexpr const char* scriptPath = "/proxy.pac";
    // A request through the relay for this path, with this run's secret as its query, on any host, is
    // answered here with "204 No Content" and goes no further: what a page made ahead in a new
    // anonymous profile asks of the proxy before its first page, so that the profile's network side
    // (the script above, its connection to the relay) is ready when the page comes.
    static constexpr const char* warmUpPath = "/warm-up";
    // Largest request or response head the relay reads; more is refused.
    static constexpr int maxHeadBytes = 64 * 1024;
    // Bytes the relay holds for a slow reader before it stops reading from the other side: at most
    // this in each of a connection's four buffers (read and write, both ends).
    static constexpr qint64 maxBufferedBytes = 72 * 1024;
    // Connections served at once; a further one makes the one waiting longest for a head go, or is
    // refused when none waits. With the buffers above, the relay never holds more than 64 MiB.
    static constexpr int maxClients = 224;
    static_assert(maxBufferedBytes * 4 * maxClients <= 64 * 1024 * 1024);
    // A connection must send a whole request head within headTimeoutMs; one kept open after an answer
    // is closed after idleTimeoutMs without a new request.
    static constexpr int headTimeoutMs = 10000;
    static constexpr int idleTimeoutMs = 60000;

    RedirectRelay();
    ~RedirectRelay() override;

    // Listens on 127.0.0.1 at a free port. False when it cannot.
    bool start();
    quint16 port() const { return m_port; }
    // Start(), then points the engine here: adds engineFlag() to its flags unless they already name
    // a proxy of their own. Must run before the engine starts. False when the relay cannot listen.
    bool startForEngine();
    // "--proxy-pac-url=http://127.0.0.1:PORT/proxy.pac", for QTWEBENGINE_CHROMIUM_FLAGS.
    QByteArray engineFlag() const;
    // "/warm-up?SECRET", with a secret of this run, to put after a proxy's address; empty unless the
    // engine was pointed here (startForEngine()).
    QUrl warmUpTarget() const;
    // How many warm-up requests the relay answered (from any thread).
    int warmUpsAnswered() const { return m_warmUps.loadRelaxed(); }

    // The rule for this run (from any thread). Answers the script requests that were waiting for it.
    void setGuard(std::shared_ptr<const RequestGuard> guard);
    std::shared_ptr<const RequestGuard> guard() const;

    // The computer's own proxy (before Start()): the engine's other requests go to it, and so do the
    // relay's own to the trusted hosts.
    void setSystemProxy(const SystemProxy& proxy) { m_systemProxy = proxy; }
    const SystemProxy& systemProxyInUse() const { return m_systemProxy; }

    // The auto-configuration script: plain http to one of places (host and port) goes to the relay at
    // port, the rest to the system's proxy or direct. Host names with characters no host name has are
    // left out.
    static QByteArray proxyScript(const QList<RequestGuard::Endpoint>& places, quint16 port,
                                  const SystemProxy& systemProxy = {});
    // The response head (status line and headers, ending in an empty line) as the engine gets it for
    // a marked request to requestUrl (guard null for an unmarked one): a redirect's Location decided
    // by the guard's rule, the fields of the upstream connection left out.
    // Empty when the head cannot be read strictly (HttpHead::parseAnswer): the relay answers 502.
    static QByteArray rewriteResponseHead(const QByteArray& head, const QUrl& requestUrl,
                                          const RequestGuard* guard);

signals:
    void guardChanged();

private:
    // False when a proxy set by hand wins.
    bool pointEngineHere() const;

    friend class RelayConnection;
    QThread m_thread;
    RelayServer* m_server = nullptr; // lives on m_thread
    QAtomicInt m_warmUps;
    bool m_enginesProxy = false;
    QByteArray m_warmUpTarget; // the warm-up path with this run's secret; set before the thread runs
    quint16 m_port = 0;
    mutable QMutex m_guardLock;
    std::shared_ptr<const RequestGuard> m_guard;
    SystemProxy m_systemProxy; // set before the relay's thread starts, read only after
};
