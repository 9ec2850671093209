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
    // back. Frames that load a document get this script of their own; the window of a frame that has
    // no document of its own yet (about:blank, srcdoc or an address still loading) and of a window a
    // script opens is treated by this script before the page can reach it:
    // - by index or name (window[i], frames[i], window.name): every way to put a node in place
    //   (the DOM's insertion methods and setters, the parser's document.write, editing commands) looks
    //   at the frames afterwards, as do the synchronous load event of a new blank frame, an observer of
    //   the document's changes (before the page's next script while the parser runs, after every
    //   task later), and window.open;
    // - through the element (contentWindow, contentDocument), also in shadow trees, whose frames no
    //   index reaches: those accessors treat the window they hand out.
    // The frames already treated are known by their window at each index, so a look at them costs a
    // comparison each; what the page can redefine (window.length, Function.prototype.apply) is taken
    // before it runs. A frame of another origin cannot be reached at all.
    return QStringLiteral(R"JS((function () {
    var names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel", "RTCIceCandidate",
                 "RTCSessionDescription", "RTCRtpSender", "RTCRtpReceiver", "RTCRtpTransceiver",
                 "RTCIceTransport", "RTCDtlsTransport", "RTCSctpTransport", "RTCCertificate"];
    var apply = Reflect.apply;
    var defineProperty = Object.defineProperty;
    var describe = Object.getOwnPropertyDescriptor;
    var none = [];
    var countFrames = apply(Function.prototype.bind, Function.prototype.call, [describe(window, "length").get]);
    var mark = Symbol();
    function sweep(w, known) {
        try {
            var count = countFrames(w);
            if (count === 0 && known.length === 0) return;
            for (var i = 0; i < count; ++i) {
                var frame = w[i];
                if (known[i] !== frame) {
                    known[i] = frame;
                    install(frame);
                }
            }
            if (known.length !== count) known.length = count;
        } catch (e) {}
    }
    function wrapMethods(proto, methods, after) {
        if (!proto) return;
        methods.forEach(function (name) {
            var original = proto[name];
            if (typeof original !== "function") return;
            proto[name] = function () {
                var result = apply(original, this, arguments);
                after(result, arguments.length);
                return result;
            };
        });
    }
    function wrapAccessor(proto, name, afterGet, afterSet) {
        var d = proto && describe(proto, name);
        if (!d || !d.configurable) return;
        var get = d.get, set = d.set;
        if (get && afterGet) d.get = function () { var v = apply(get, this, none); afterGet(v); return v; };
        if (set && afterSet) d.set = function (v) { apply(set, this, [v]); afterSet(); };
        defineProperty(proto, name, d);
    }
    function install(w) {
        try {
            if (w[mark]) return;
            defineProperty(w, mark, { value: true });
        } catch (e) { return; }
        for (var i = 0; i < names.length; ++i) {
            try { delete w[names[i]]; } catch (e) {}
            try {
                defineProperty(w, names[i], { value: undefined, writable: false, configurable: false });
            } catch (e) {}
        }
        var known = [];
        function check() { sweep(w, known); }
        // Opening a document anew takes its listeners away: they are put back.
        function listen() { try { w.document.addEventListener("load", check, true); } catch (e) {} }
        function afterRewrite(v, argc) { listen(); check(); if (v && argc >= 3) install(v); }
        function afterWindow(v) { check(); if (v) install(v); }
        function afterDocument(v) { try { if (v && v.defaultView) install(v.defaultView); } catch (e) {} }
        listen();
        try {
            if (w === window) new MutationObserver(check).observe(document, { childList: true, subtree: true });
            var parents = ["append", "prepend", "replaceChildren"];
            var siblings = ["before", "after", "replaceWith"];
            var markup = ["insertAdjacentElement", "insertAdjacentHTML", "setHTML", "setHTMLUnsafe"];
            wrapMethods(w.Node.prototype, ["appendChild", "insertBefore", "replaceChild"], check);
            wrapMethods(w.Element.prototype, parents.concat(siblings, markup), check);
            wrapMethods(w.CharacterData.prototype, siblings, check);
            wrapMethods(w.DocumentType.prototype, siblings, check);
            wrapMethods(w.DocumentFragment.prototype, parents, check);
            wrapMethods(w.ShadowRoot.prototype, ["setHTMLUnsafe"], check);
            wrapMethods(w.Document.prototype, parents.concat(["execCommand"]), check);
            wrapMethods(w.Document.prototype, ["open", "write", "writeln"], afterRewrite);
            wrapMethods(w.Range.prototype, ["insertNode", "surroundContents"], check);
            wrapMethods(w.HTMLSelectElement.prototype, ["add"], check);
            wrapMethods(w.HTMLOptionsCollection.prototype, ["add"], check);
            wrapMethods(w, ["open"], afterWindow);
            wrapAccessor(w.Element.prototype, "innerHTML", null, check);
            wrapAccessor(w.Element.prototype, "outerHTML", null, check);
            wrapAccessor(w.ShadowRoot.prototype, "innerHTML", null, check);
            wrapAccessor(w.Document.prototype, "body", null, check);
            ["caption", "tHead", "tFoot"].forEach(function (name) {
                wrapAccessor(w.HTMLTableElement.prototype, name, null, check);
            });
            ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement"].forEach(function (type) {
                var proto = w[type] && w[type].prototype;
                wrapAccessor(proto, "contentWindow", afterWindow, null);
                wrapAccessor(proto, "contentDocument", afterDocument, null);
            });
        } catch (e) {}
        check();
    }
    install(window);
})();)JS");
}
