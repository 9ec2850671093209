#include "remote/httpfetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The computer's own proxy settings (http_proxy and friends, desktop settings) for one manager
// only: switching the process-wide factory would quietly change every other connection too.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

} // namespace

HttpFetcher::HttpFetcher(Access access, int timeoutMs) : m_access(access), m_timeoutMs(timeoutMs) {}

HttpFetcher::~HttpFetcher() = default;

HttpFetcher::Result HttpFetcher::Get(const QUrl& url) {
    Result result;
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return result;

    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        if (m_access == Access::Direct)
            m_manager->setProxy(QNetworkProxy::NoProxy);
        else
            m_manager->setProxyFactory(new SystemProxyFactory); // the manager owns it
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);

    QNetworkReply* reply = m_manager->get(request);
    QByteArray body;
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > MaxBodyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer time-out covers stalls; this one bounds a trickling answer as a whole.
    QTimer::singleShot(m_timeoutMs, &loop, [&] { reply->abort(); });
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!tooLarge && reply->isOpen()) // an aborted reply is closed
        body += reply->readAll();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fine = reply->error() == QNetworkReply::NoError && !tooLarge && result.status >= 200 &&
                      result.status < 300 && body.size() <= MaxBodyBytes;
    reply->deleteLater();
    if (fine) {
        result.ok = true;
        result.text = QString::fromUtf8(body);
    }
    return result;
}

OnlineTest::OnlineTest(const QUrl& address, int timeoutMs) : m_deadline(timeoutMs, Qt::PreciseTimer) {
    if (!address.isValid() || address.host().isEmpty()) {
        m_result = false;
        return;
    }
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // A peer that accepts and closes again before the result is read still answered.
    QObject::connect(m_socket.get(), &QTcpSocket::connected, m_socket.get(), [this] { m_connected = true; });
    m_socket->connectToHost(address.host(),
                            quint16(address.port(address.scheme() == QLatin1String("https") ? 443 : 80)));
}

OnlineTest::~OnlineTest() = default;

bool OnlineTest::Result() {
    if (m_result)
        return *m_result;
    // waitForConnected() would look the name up without any limit; a local loop bounds the lookup
    // and the connection together. The bound is a precise timer: a coarse one may run 5% over.
    if (!m_connected && m_socket->state() != QAbstractSocket::UnconnectedState && !m_deadline.hasExpired()) {
        QEventLoop loop;
        QObject::connect(m_socket.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(m_deadline.remainingTime(), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_result = m_connected;
    m_socket->abort();
    return *m_result;
}

bool IsOnline(const QUrl& address, int timeoutMs) {
    return OnlineTest(address, timeoutMs).Result();
}
