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
    // comparison each. A frame of another origin cannot be reached at all.
    return QStringLiteral(R"JS((function () {
    // Everything this script calls later is taken now, before the page runs: the page may redefine
    // what its own realm offers (Array.prototype.forEach, Object.prototype.get...) before it makes a
    // frame. The lists are fixed here too, and descriptors have no prototype.
    var names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel", "RTCIceCandidate",
                 "RTCSessionDescription", "RTCRtpSender", "RTCRtpReceiver", "RTCRtpTransceiver",
                 "RTCIceTransport", "RTCDtlsTransport", "RTCSctpTransport", "RTCCertificate"];
    var nodeInsertions = ["appendChild", "insertBefore", "replaceChild"];
    var parentInsertions = ["append", "prepend", "replaceChildren"];
    var siblingInsertions = ["before", "after", "replaceWith"];
    var elementInsertions = parentInsertions.concat(siblingInsertions, ["insertAdjacentElement",
                                                    "insertAdjacentHTML", "setHTML", "setHTMLUnsafe"]);
    var documentInsertions = parentInsertions.concat(["execCommand"]);
    var rewrites = ["open", "write", "writeln"];
    var rangeInsertions = ["insertNode", "surroundContents"];
    var tableParts = ["caption", "tHead", "tFoot"];
    var frameTypes = ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement"];
    var apply = Reflect.apply;
    var defineProperty = Object.defineProperty;
    var describe = Object.getOwnPropertyDescriptor;
    var bind = Function.prototype.bind, call = Function.prototype.call;
    var countFrames = apply(bind, call, [describe(window, "length").get]);
    var listenTo = apply(bind, call, [EventTarget.prototype.addEventListener]);
    var none = [];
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
    function wrapMethod(proto, name, after) {
        var original = proto[name];
        if (typeof original !== "function") return;
        proto[name] = function () {
            var result = apply(original, this, arguments);
            after(result, arguments.length);
            return result;
        };
    }
    function wrapMethods(proto, methods, after) {
        if (!proto) return;
        for (var i = 0; i < methods.length; ++i) wrapMethod(proto, methods[i], after);
    }
    function wrapAccessor(proto, name, afterGet, afterSet) {
        var d = proto && describe(proto, name);
        if (!d || !d.configurable || !(d.get || d.set)) return;
        var get = d.get, set = d.set;
        var changed = { __proto__: null, configurable: true, enumerable: d.enumerable, get: get, set: set };
        if (get && afterGet) changed.get = function () { var v = apply(get, this, none); afterGet(v); return v; };
        if (set && afterSet) changed.set = function (v) { apply(set, this, [v]); afterSet(); };
        defineProperty(proto, name, changed);
    }
    function install(w) {
        try {
            if (w[mark]) return;
            defineProperty(w, mark, { __proto__: null, value: true });
        } catch (e) { return; }
        for (var i = 0; i < names.length; ++i) {
            try { delete w[names[i]]; } catch (e) {}
            try {
                defineProperty(w, names[i], { __proto__: null, value: undefined, writable: false, configurable: false });
            } catch (e) {}
        }
        var known = [];
        function check() { sweep(w, known); }
        // Opening a document anew takes its listeners away: they are put back.
        function listen() { try { listenTo(w.document, "load", check, true); } catch (e) {} }
        function afterRewrite(v, argc) { listen(); check(); if (v && argc >= 3) install(v); }
        function afterWindow(v) { check(); if (v) install(v); }
        function afterDocument(v) { try { if (v && v.defaultView) install(v.defaultView); } catch (e) {} }
        listen();
        try {
            if (w === window) new MutationObserver(check).observe(document, { childList: true, subtree: true });
            wrapMethods(w.Node.prototype, nodeInsertions, check);
            wrapMethods(w.Element.prototype, elementInsertions, check);
            wrapMethods(w.CharacterData.prototype, siblingInsertions, check);
            wrapMethods(w.DocumentType.prototype, siblingInsertions, check);
            wrapMethods(w.DocumentFragment.prototype, parentInsertions, check);
            wrapMethods(w.ShadowRoot.prototype, ["setHTMLUnsafe"], check);
            wrapMethods(w.Document.prototype, documentInsertions, check);
            wrapMethods(w.Document.prototype, rewrites, afterRewrite);
            wrapMethods(w.Range.prototype, rangeInsertions, check);
            wrapMethods(w.HTMLSelectElement.prototype, ["add"], check);
            wrapMethods(w.HTMLOptionsCollection.prototype, ["add"], check);
            wrapMethods(w, ["open"], afterWindow);
            wrapAccessor(w.Element.prototype, "innerHTML", null, check);
            wrapAccessor(w.Element.prototype, "outerHTML", null, check);
            wrapAccessor(w.ShadowRoot.prototype, "innerHTML", null, check);
            wrapAccessor(w.Document.prototype, "body", null, check);
            for (var t = 0; t < tableParts.length; ++t)
                wrapAccessor(w.HTMLTableElement.prototype, tableParts[t], null, check);
            for (var f = 0; f < frameTypes.length; ++f) {
                var proto = w[frameTypes[f]] && w[frameTypes[f]].prototype;
                wrapAccessor(proto, "contentWindow", afterWindow, null);
                wrapAccessor(proto, "contentDocument", afterDocument, null);
            }
        } catch (e) {}
        check();
    }
    install(window);
})();)JS");
}
