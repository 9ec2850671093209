#include "browser/anonymousguard.h"

#include <QFile>
#include <QWebEngineUrlRequestInfo>

#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"
#include "core/logging.h"

AnonymousGuard::AnonymousGuard(std::shared_ptr<const RequestGuard> guard, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_guard(std::move(guard)) {}

AnonymousGuard::~AnonymousGuard() = default;

void AnonymousGuard::setGuard(std::shared_ptr<const RequestGuard> guard) {
    m_guard = std::move(guard);
}

void AnonymousGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    apply(*m_guard, info);
}

void AnonymousGuard::apply(const RequestGuard& guard, QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool detached = type == QWebEngineUrlRequestInfo::ResourceTypeServiceWorker ||
                          type == QWebEngineUrlRequestInfo::ResourceTypeSharedWorker;
    const RequestGuard::Decision decision = guard.decide(
        info.requestUrl(), detached ? RequestGuard::Kind::DetachedWorker : RequestGuard::Kind::Ordinary);
    switch (decision.verdict) {
    case RequestGuard::Verdict::Pass:
        qCInfo(logAnonymity) << "passes:" << info.requestUrl() << "type" << type;
        // A trusted host over plain http: the relay decides where its redirects may lead.
        if (info.requestUrl().scheme() == QLatin1String("http"))
            info.setHttpHeader(RedirectRelay::markHeader, "1");
        break;
    case RequestGuard::Verdict::ThroughProxy:
        qCInfo(logAnonymity) << "through the proxy:" << info.requestUrl() << "type" << type;
        info.redirect(decision.proxied);
        break;
    case RequestGuard::Verdict::Block:
        qCInfo(logAnonymity) << "blocked:" << info.requestUrl() << "type" << type;
        info.block(true);
        break;
    }
}

QString AnonymousGuard::noDirectSessionsScript() {
    // The script is read once from the program's resources; what it does is said at its top.
    static const QString script = [] {
        Q_INIT_RESOURCE(resources);
        QFile file(QStringLiteral(":/varlo/scripts/no-direct-sessions.js"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the program's resources lack the anonymous windows' page script");
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}
