#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <memory>

class RequestGuard;

// Applies the request guard to every request of the page it is set on (with
// QWebEnginePage::setUrlRequestInterceptor): passes, sends through the proxy or blocks. The engine
// calls it on the window's thread.
class AnonymousGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    AnonymousGuard(std::shared_ptr<const RequestGuard> guard, QObject* parent);
    ~AnonymousGuard() override;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    const RequestGuard& guard() const { return *m_guard; }

    // Runs at the creation of every document of an anonymous page, in every frame, before the page's
    // own scripts: takes WebRTC away, since its UDP traffic cannot go through a web proxy and would
    // leave from the user's own addresses.
    static QString NoWebRtcScript();

private:
    std::shared_ptr<const RequestGuard> m_guard;
};
