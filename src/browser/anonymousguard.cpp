#include "browser/anonymousguard.h"

#include <QWebEngineUrlRequestInfo>

#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"

AnonymousGuard::AnonymousGuard(std::shared_ptr<const RequestGuard> guard, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_guard(std::move(guard)) {}

AnonymousGuard::~AnonymousGuard() = default;

void AnonymousGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool detached = type == QWebEngineUrlRequestInfo::ResourceTypeServiceWorker ||
                          type == QWebEngineUrlRequestInfo::ResourceTypeSharedWorker;
    const RequestGuard::Decision decision = m_guard->Decide(
        info.requestUrl(), detached ? RequestGuard::Kind::DetachedWorker : RequestGuard::Kind::Ordinary);
    switch (decision.verdict) {
    case RequestGuard::Verdict::Pass:
        // A trusted host over plain http: the relay decides where its redirects may lead.
        if (info.requestUrl().scheme() == QLatin1String("http"))
            info.setHttpHeader(RedirectRelay::MarkHeader, "1");
        break;
    case RequestGuard::Verdict::ThroughProxy:
        info.redirect(decision.proxied);
        break;
    case RequestGuard::Verdict::Block:
        info.block(true);
        break;
    }
}

QString AnonymousGuard::NoWebRtcScript() {
    // Each WebRTC name is removed and fixed to undefined, so the page can neither use nor bring it
    // back. Frames that load a document get this script of their own; frames that a script makes
    // (about:blank, srcdoc before it loads) and windows it opens get no document of their own first,
    // so the page's ways to put such a frame in place or reach its window are wrapped to treat every
    // same-origin frame before the page can touch it. A frame of another origin cannot be reached.
    return QStringLiteral(R"JS((function () {
    var names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel", "RTCIceCandidate",
                 "RTCSessionDescription", "RTCRtpSender", "RTCRtpReceiver", "RTCRtpTransceiver",
                 "RTCIceTransport", "RTCDtlsTransport", "RTCSctpTransport", "RTCCertificate"];
    var mark = Symbol();
    function sweep(w) {
        try { for (var i = 0; i < w.length; ++i) install(w[i]); } catch (e) {}
    }
    function wrapMethods(w, proto, methods, after) {
        if (!proto) return;
        methods.forEach(function (name) {
            var original = proto[name];
            if (typeof original !== "function") return;
            proto[name] = function () {
                var result = original.apply(this, arguments);
                after(w, result);
                return result;
            };
        });
    }
    function wrapAccessor(w, proto, name, after) {
        var d = proto && Object.getOwnPropertyDescriptor(proto, name);
        if (!d || !d.configurable) return;
        var changed = { configurable: true, enumerable: d.enumerable };
        if (d.get) changed.get = function () { var v = d.get.call(this); after(w, v); return v; };
        if (d.set) changed.set = function (v) { d.set.call(this, v); after(w, v); };
        Object.defineProperty(proto, name, changed);
    }
    function afterChange(w) { sweep(w); }
    function afterWindow(w, v) { if (v) install(v); }
    function afterDocument(w, v) { if (v && v.defaultView) install(v.defaultView); }
    function install(w) {
        try {
            for (var i = 0; i < names.length; ++i) {
                try { delete w[names[i]]; } catch (e) {}
                try {
                    Object.defineProperty(w, names[i],
                                          { value: undefined, writable: false, configurable: false });
                } catch (e) {}
            }
            if (!w.Node.prototype[mark]) {
                Object.defineProperty(w.Node.prototype, mark, { value: true });
                wrapMethods(w, w.Node.prototype, ["appendChild", "insertBefore", "replaceChild"], afterChange);
                var parents = ["append", "prepend", "replaceChildren"];
                wrapMethods(w, w.Element.prototype, parents.concat(["before", "after", "replaceWith",
                    "insertAdjacentElement", "insertAdjacentHTML"]), afterChange);
                wrapMethods(w, w.Document.prototype, parents.concat(["write", "writeln"]), afterChange);
                wrapMethods(w, w.Range && w.Range.prototype, ["insertNode", "surroundContents"], afterChange);
                wrapMethods(w, w, ["open"], afterWindow);
                ["innerHTML", "outerHTML"].forEach(function (name) {
                    wrapAccessor(w, w.Element.prototype, name, afterChange);
                });
                ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement"].forEach(function (type) {
                    var proto = w[type] && w[type].prototype;
                    wrapAccessor(w, proto, "contentWindow", afterWindow);
                    wrapAccessor(w, proto, "contentDocument", afterDocument);
                });
            }
        } catch (e) {}
        sweep(w);
    }
    install(window);
})();)JS");
}
