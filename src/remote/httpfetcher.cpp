#include "remote/httpfetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "anonymity/systemproxy.h"

HttpFetcher::HttpFetcher(Access access, int timeoutMs) : m_access(access), m_timeoutMs(timeoutMs) {}

HttpFetcher::~HttpFetcher() {
    if (!m_manager)
        return;
    // Cut the replies loose first: aborting or deleting them must not reach a callback whose owner
    // is going away with this fetcher.
    const QList<QNetworkReply*> replies = m_manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
}

QNetworkAccessManager& HttpFetcher::manager() {
    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        if (m_access == Access::Direct)
            m_manager->setProxy(QNetworkProxy::NoProxy);
        else
            // The computer's own proxy for this manager only: an application-wide factory would
            // take the web engine off its proxy script (see SystemProxy::makeFactory).
            m_manager->setProxyFactory(SystemProxy::ofThisSystem().makeFactory()); // the manager owns it
    }
    return *m_manager;
}

void HttpFetcher::setDeadline(QDeadlineTimer deadline) {
    m_deadline = deadline;
    if (!m_manager)
        return;
    const QList<QNetworkReply*> replies = m_manager->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), reply, &QNetworkReply::abort);
}

void HttpFetcher::failLater(const Done& done) {
    // Queued on the manager, so that it is dropped with the fetcher like any answer.
    ++m_running;
    QTimer::singleShot(0, &manager(), [this, done] {
        --m_running;
        done(Result());
    });
}

void HttpFetcher::get(const QUrl& url, Done done) {
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        m_deadline.hasExpired()) {
        failLater(done);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const int limitMs = m_deadline.isForever()
                            ? m_timeoutMs
                            : int(std::clamp<qint64>(m_deadline.remainingTime(), 1, m_timeoutMs));
    request.setTransferTimeout(limitMs);

    QNetworkReply* reply = manager().get(request);
    ++m_running;
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge] {
        *body += reply->readAll();
        if (body->size() > maxBodyBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // The transfer time-out covers stalls; this one bounds a trickling answer as a whole.
    QTimer::singleShot(limitMs, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, body, tooLarge, done] {
        --m_running;
        if (!*tooLarge && reply->isOpen()) // an aborted reply is closed
            *body += reply->readAll();
        Result result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool fine = reply->error() == QNetworkReply::NoError && !*tooLarge && result.status >= 200 &&
                          result.status < 300 && body->size() <= maxBodyBytes;
        reply->deleteLater();
        if (fine) {
            result.ok = true;
            result.text = QString::fromUtf8(*body);
        }
        done(result);
    });
}

OnlineTest::OnlineTest(const QUrl& address, int timeoutMs) {
    if (!address.isValid() || address.host().isEmpty()) {
        m_result = false;
        return;
    }
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->setProxy(QNetworkProxy::NoProxy);
    QObject::connect(m_socket.get(), &QTcpSocket::connected, m_socket.get(), [this] { settle(true); });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_socket.get(), [this] { settle(false); });
    // The bound covers the name lookup and the connection together. It is a precise timer: a coarse
    // one may run 5% over.
    m_bound = std::make_unique<QTimer>();
    m_bound->setSingleShot(true);
    m_bound->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_bound.get(), &QTimer::timeout, m_bound.get(), [this] { settle(false); });
    m_bound->start(timeoutMs);
    m_socket->connectToHost(address.host(),
                            quint16(address.port(address.scheme() == QLatin1String("https") ? 443 : 80)));
}

OnlineTest::~OnlineTest() {
    if (m_socket) {
        QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
        m_socket->abort();
    }
}

void OnlineTest::settle(bool online) {
    if (m_result)
        return;
    m_result = online;
    m_bound->stop();
    // Closing from inside the socket's own signal is safe only later.
    QTimer::singleShot(0, m_socket.get(), [socket = m_socket.get()] { socket->abort(); });
    const std::vector<std::function<void(bool)>> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const auto& done : waiting)
        done(online);
}

void OnlineTest::whenKnown(std::function<void(bool)> done) {
    if (m_result)
        done(*m_result);
    else
        m_waiting.push_back(std::move(done));
}
