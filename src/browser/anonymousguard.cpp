#include "browser/anonymousguard.h"

#include <QWebEngineUrlRequestInfo>

#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"
#include "anonymity/requesttally.h"
#include "browser/pagescripts.h"
#include "core/logging.h"

AnonymousGuard::AnonymousGuard(std::shared_ptr<const RequestGuard> guard, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_guard(std::move(guard)) {}

AnonymousGuard::~AnonymousGuard() = default;

// Requests intercepted from now on are judged by the new guard. It must not be null, as
// interceptRequest dereferences it without a test.
void AnonymousGuard::setGuard(std::shared_ptr<const RequestGuard> guard) {
    m_guard = std::move(guard);
}

void AnonymousGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const bool counted = m_tallyOf && !isWarmUp(info.requestUrl());
    apply(*m_guard, info, counted ? m_tallyOf(info.firstPartyUrl()) : nullptr);
}

bool AnonymousGuard::isWarmUp(const QUrl& url) const {
    return !m_warmUpTarget.isEmpty() &&
           url.path(QUrl::FullyEncoded) == m_warmUpTarget.path(QUrl::FullyEncoded) &&
           url.query(QUrl::FullyEncoded) == m_warmUpTarget.query(QUrl::FullyEncoded);
}

QString AnonymousGuard::kindName(QWebEngineUrlRequestInfo::ResourceType type) {
    using I = QWebEngineUrlRequestInfo;
    switch (type) {
    case I::ResourceTypeMainFrame:
    case I::ResourceTypeNavigationPreloadMainFrame:
        return QStringLiteral("page");
    case I::ResourceTypeSubFrame:
    case I::ResourceTypeNavigationPreloadSubFrame:
        return QStringLiteral("frame");
    case I::ResourceTypeStylesheet:
        return tr("style sheet");
    case I::ResourceTypeScript:
        return QStringLiteral("script");
    case I::ResourceTypeImage:
        return QStringLiteral("image");
    case I::ResourceTypeFontResource:
        return QStringLiteral("font");
    case I::ResourceTypeObject:
    case I::ResourceTypePluginResource:
        return tr("plug-in");
    case I::ResourceTypeMedia:
        return QStringLiteral("media");
    case I::ResourceTypeWorker:
        return QStringLiteral("worker");
    case I::ResourceTypeSharedWorker:
        return tr("shared worker");
    case I::ResourceTypeServiceWorker:
        return tr("service worker");
    case I::ResourceTypePrefetch:
        return QStringLiteral("prefetch");
    case I::ResourceTypeFavicon:
        return QStringLiteral("icon");
    case I::ResourceTypeXhr:
        return QStringLiteral("fetch");
    case I::ResourceTypePing:
        return QStringLiteral("ping");
    case I::ResourceTypeCspReport:
        return QStringLiteral("report");
    case I::ResourceTypeWebSocket:
        return QStringLiteral("WebSocket");
    case I::ResourceTypeSubResource:
    case I::ResourceTypeUnknown:
        break;
    }
    return QStringLiteral("other");
}

void AnonymousGuard::apply(const RequestGuard& guard, QWebEngineUrlRequestInfo& info, RequestTally* tally) {
    const auto type = info.resourceType();
    // Shared and service workers are not bound to a single page, so the guard is told to judge
    // them as a kind of their own. A dedicated worker (ResourceTypeWorker) counts as ordinary.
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
        // Other reasons to pass are not counted. The header above plays no part in this: a trusted
        // place reached over https is counted too, though it gets no mark.
        if (tally && decision.reason == RequestGuard::Reason::TrustedPlace)
            tally->countThroughProxy();
        break;
    case RequestGuard::Verdict::ThroughProxy:
        qCInfo(logAnonymity) << "through the proxy:" << info.requestUrl() << "type" << type;
        // The engine asks for decision.proxied in place of the original address; the log line
        // above keeps the original.
        info.redirect(decision.proxied);
        if (tally)
            tally->countRerouted(kindName(type));
        break;
    case RequestGuard::Verdict::Block:
        qCInfo(logAnonymity) << "blocked:" << info.requestUrl() << "type" << type;
        info.block(true);
        // The request is already blocked here, so a missing tally loses the record but not the
        // block. The entry holds the address, the kind and the reason in words.
        if (tally)
            tally->countStopped(
                {info.requestUrl().toString(), kindName(type), RequestGuard::whyBlocked(decision.reason)});
        break;
    }
}

QString AnonymousGuard::noDirectSessionsScript() {
    return programPageScript(QStringLiteral("no-direct-sessions.js"));
}
