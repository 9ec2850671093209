// WebRTC and WebTransport open network sessions of their own (UDP, QUIC) that are no URL request, so
// neither the request guard nor a web proxy ever sees them. Each of their names is removed and fixed
// to undefined, so the page can neither use nor bring it back; reaching for one tells the browser,
// which lists the session as refused (a console message with a mark of its own). Frames that load a document get this
// script of their own; the window of a frame that has no document of its own yet (about:blank, srcdoc or
// an address still loading) and of a window a script opens is treated by this script before the page can
// reach it:
// - by index or name (window[i], frames[i], window.name): every way to put a node in place
//   (the DOM's insertion methods and setters, the parser's document.write, editing commands) looks
//   at the frames of the window whose document took the node afterwards, as do the synchronous
//   load event of a new blank frame, the input event of the person's own editing, an observer of
//   the document's changes while a parser fills it (before the page's next script), and
//   window.open;
// - through the element (contentWindow, contentDocument), also in shadow trees, whose frames no
//   index reaches: those accessors treat the window they hand out;
// - by a javascript: address, which runs in the window it is opened in: frames put in a shadow
//   tree are treated by an observer of the shadow roots before a task can run one; the parser's
//   declarative shadow roots, which no script can look into when closed, are dropped (their host
//   is put back as a copy without one); a link or form that would open one in another window (a
//   new one has no document of its own either) does nothing.
// The frames already treated are known by their window at each index, so a look at them costs a
// comparison each. A frame of another origin cannot be reached at all.
(function () {
    "use strict";
    // Everything this script calls later is taken now, before the page runs: the page may redefine
    // what its own realm offers (Array.prototype.forEach, Object.prototype.get, a DOM getter...)
    // before it makes a frame. The lists are fixed here too, and descriptors have no prototype.
    var names = ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel", "RTCIceCandidate",
                 "RTCSessionDescription", "RTCRtpSender", "RTCRtpReceiver", "RTCRtpTransceiver",
                 "RTCIceTransport", "RTCDtlsTransport", "RTCSctpTransport", "RTCCertificate",
                 "WebTransport"];
    var sessionFamilies = { __proto__: null, RTCPeerConnection: "WebRTC", webkitRTCPeerConnection: "WebRTC",
                            WebTransport: "WebTransport" };
    var parentInsertions = ["append", "prepend", "replaceChildren"];
    var siblingInsertions = ["before", "after", "replaceWith"];
    var elementInsertions = parentInsertions.concat(siblingInsertions, ["insertAdjacentElement",
                                                    "insertAdjacentHTML", "setHTML", "setHTMLUnsafe"]);
    var documentInsertions = parentInsertions.concat(["execCommand"]);
    var rewrites = ["open", "write", "writeln"];
    var rangeInsertions = ["insertNode", "surroundContents"];
    var tableParts = ["caption", "tHead", "tFoot"];
    var frameTypes = ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement"];
    var activations = { __proto__: null, click: true, keydown: true, keypress: true, keyup: true,
                        DOMActivate: true };
    var apply = Reflect.apply;
    var defineProperty = Object.defineProperty;
    var describe = Object.getOwnPropertyDescriptor;
    var bind = Function.prototype.bind, call = Function.prototype.call;
    function callable(f) { return apply(bind, call, [f]); }
    var console0 = console, tell = callable(console.debug), refusedMark = "varlo:refused-session:";
    function getterOf(proto, name) { return callable(describe(proto, name).get); }
    var countFrames = getterOf(window, "length");
    var listenTo = callable(EventTarget.prototype.addEventListener);
    var nodeType = getterOf(Node.prototype, "nodeType"), nodeName = getterOf(Node.prototype, "nodeName");
    var parentOf = getterOf(Node.prototype, "parentNode"), ownerOf = getterOf(Node.prototype, "ownerDocument");
    var hostOf = getterOf(ShadowRoot.prototype, "host");
    var getAttribute = callable(Element.prototype.getAttribute);
    var hasAttribute = callable(Element.prototype.hasAttribute);
    var findAll = callable(Element.prototype.querySelectorAll);
    var findIn = callable(Document.prototype.querySelector);
    var cloneNode = callable(Node.prototype.cloneNode), replaceWith = callable(Element.prototype.replaceWith);
    var addedOf = getterOf(MutationRecord.prototype, "addedNodes");
    var removedOf = getterOf(MutationRecord.prototype, "removedNodes");
    var targetOf = getterOf(MutationRecord.prototype, "target");
    var listLength = getterOf(NodeList.prototype, "length"), listItem = callable(NodeList.prototype.item);
    var observe = callable(MutationObserver.prototype.observe);
    var takeRecords = callable(MutationObserver.prototype.takeRecords);
    var disconnect = callable(MutationObserver.prototype.disconnect);
    var global = window, queue = queueMicrotask;
    function soon(f) { apply(queue, global, [f]); }
    var viewOf = getterOf(Document.prototype, "defaultView"), stateOf = getterOf(Document.prototype, "readyState");
    var typeOf = getterOf(Event.prototype, "type"), eventTarget = getterOf(Event.prototype, "target");
    var pathOf = callable(Event.prototype.composedPath), cancel = callable(Event.prototype.preventDefault);
    var submitterOf = getterOf(SubmitEvent.prototype, "submitter");
    var codeAt = callable(String.prototype.charCodeAt), toText = String;
    var closedRoots = new WeakSet(), installed = new WeakMap();
    var installedAs = callable(WeakMap.prototype.get), remember = callable(WeakMap.prototype.set);
    var rememberClosed = callable(WeakSet.prototype.add), isClosed = callable(WeakSet.prototype.has);
    var frameWindowOf = { __proto__: null };
    frameWindowOf.IFRAME = frameWindowOf.iframe = getterOf(HTMLIFrameElement.prototype, "contentWindow");
    frameWindowOf.FRAME = frameWindowOf.frame = getterOf(HTMLFrameElement.prototype, "contentWindow");
    frameWindowOf.OBJECT = frameWindowOf.object = getterOf(HTMLObjectElement.prototype, "contentWindow");
    var linkNames = { __proto__: null, A: true, a: true, AREA: true, area: true };
    var everything = { __proto__: null, childList: true, subtree: true };
    var none = [];
    var mark = Symbol();
    // The anonymous face (anonymous-face.js), put here by the program: each window this script treats
    // is dressed first.
    var dress = /* anonymous face */ null;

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
    function treatFrame(node) {
        var get = frameWindowOf[nodeName(node)];
        if (get) { try { var v = get(node); if (v) install(v); } catch (e) {} }
    }
    // A frame in a shadow tree is in no window's index: the shadow roots are watched, and each frame
    // put in one is treated before a task can run code in it (a javascript: address, its own or one
    // a link aims at it by name).
    var roots = new MutationObserver(function (records) {
        for (var i = 0; i < records.length; ++i) {
            var added = addedOf(records[i]);
            for (var j = 0, n = listLength(added); j < n; ++j) {
                var node = listItem(added, j);
                if (nodeType(node) !== 1) continue;
                treatFrame(node);
                var frames = findAll(node, "iframe,frame,object");
                for (var k = 0, m = listLength(frames); k < m; ++k) treatFrame(listItem(frames, k));
            }
        }
    });
    // The parser's declarative shadow roots (<template shadowroot>) come without attachShadow, and a
    // closed one could not be looked into: its host is put back as a copy without it, before a frame
    // in it can run anything.
    function dropDeclarativeShadows(records) {
        for (var i = 0; i < records.length; ++i) {
            var removed = removedOf(records[i]);
            for (var j = 0, n = listLength(removed); j < n; ++j) {
                var node = listItem(removed, j);
                if (nodeName(node) !== "TEMPLATE" || !hasAttribute(node, "shadowroot")) continue;
                var host = targetOf(records[i]);
                try { if (nodeType(host) === 1) replaceWith(host, cloneNode(host, true)); } catch (e) {}
            }
        }
    }

    // A javascript: address runs in the window it is opened in. One that a link or a form opens in
    // another window (a new one, or one found by its name) would run where no document of its own
    // has run this script yet: such a link or form does nothing. The address is read as the URL
    // parser reads it (spaces and controls before it, tabs and line breaks anywhere).
    function isJavascript(text) {
        if (typeof text !== "string") return false;
        var scheme = "javascript:", k = 0, started = false;
        for (var i = 0; i < text.length && k < scheme.length; ++i) {
            var c = codeAt(text, i);
            if (c === 9 || c === 10 || c === 13 || (!started && c <= 32)) continue;
            started = true;
            if (c >= 65 && c <= 90) c += 32;
            if (c !== codeAt(scheme, k)) return false;
            ++k;
        }
        return k === scheme.length;
    }
    function isOtherWindow(target, node) {
        if (!target) {
            var base = findIn(ownerOf(node), "base[target]");
            target = base ? getAttribute(base, "target") : "";
        }
        if (!target) return false;
        if (target.length !== 5) return true;
        for (var i = 0; i < 5; ++i) {
            var c = codeAt(target, i);
            if (c >= 65 && c <= 90) c += 32;
            if (c !== codeAt("_self", i)) return true;
        }
        return false;
    }
    function opensJavascriptElsewhere(node) {
        var name;
        try { name = nodeName(node); } catch (e) { return false; }
        if (!linkNames[name]) return false;
        var href = getAttribute(node, "href");
        if (href === null) href = getAttribute(node, "xlink:href");
        return isJavascript(href) && isOtherWindow(getAttribute(node, "target"), node);
    }
    function submitsJavascriptElsewhere(form, by) {
        var action = by && hasAttribute(by, "formaction") ? getAttribute(by, "formaction") : getAttribute(form, "action");
        var target = by && hasAttribute(by, "formtarget") ? getAttribute(by, "formtarget") : getAttribute(form, "target");
        return isJavascript(action) && isOtherWindow(target, form);
    }
    function anyOpensJavascriptElsewhere(path) {
        for (var i = 0; i < path.length; ++i) if (opensJavascriptElsewhere(path[i])) return true;
        return false;
    }
    // The way an event takes from a node out of the window's view (not in a document, or not yet).
    function ancestry(node) {
        var path = [];
        for (var n = node, steps = 0; n && steps < 100000; ++steps) {
            path[path.length] = n;
            var up = parentOf(n);
            if (!up && nodeType(n) === 11) { try { up = hostOf(n); } catch (e) {} }
            n = up;
        }
        return path;
    }
    function onClick(event) {
        try { if (anyOpensJavascriptElsewhere(pathOf(event))) cancel(event); } catch (e) {}
    }
    function onSubmit(event) {
        try { if (submitsJavascriptElsewhere(eventTarget(event), submitterOf(event))) cancel(event); } catch (e) {}
    }

    // After a node is put in place: the frames of the window whose document took it. A wrap of one
    // window can be called on another window's nodes (Node.prototype.appendChild.call(...)), and a
    // range or an options list is no node: then the node put in place tells.
    var lastDocument = null, lastState = null;
    function afterInsertion(result, target, node) {
        var doc = null;
        try { doc = ownerOf(target) || target; } catch (e) { try { doc = ownerOf(node); } catch (e2) {} }
        if (!doc) return;
        if (doc !== lastDocument) {
            var state = null;
            try {
                var view = viewOf(doc);
                if (view) { install(view); state = installedAs(installed, view); }
            } catch (e) {}
            if (!state) return;
            lastDocument = doc;
            lastState = state;
        }
        lastState.inserted();
    }
    function wrapMethod(proto, name, after) {
        var original = proto[name];
        if (typeof original !== "function") return;
        proto[name] = function (first) {
            var result = apply(original, this, arguments);
            after(result, this, first);
            return result;
        };
    }
    // The two insertions pages make most get wraps of their own, so that the engine's compiler sees
    // one method called from each and makes the call as direct as the page's own.
    function wrapAppendChild(proto) {
        var original = proto.appendChild;
        if (typeof original !== "function") return;
        proto.appendChild = function (node) {
            var result = apply(original, this, arguments);
            afterInsertion(result, this, node);
            return result;
        };
    }
    function wrapInsertBefore(proto) {
        var original = proto.insertBefore;
        if (typeof original !== "function") return;
        proto.insertBefore = function (node) {
            var result = apply(original, this, arguments);
            afterInsertion(result, this, node);
            return result;
        };
    }
    function wrapMethods(proto, methods, after) {
        if (!proto) return;
        for (var i = 0; i < methods.length; ++i) wrapMethod(proto, methods[i], after);
    }
    // A method that does nothing when refuse says so, before it runs.
    function guardMethod(proto, name, refuse) {
        var original = proto && proto[name];
        if (typeof original !== "function") return;
        proto[name] = function () {
            var refused = false;
            try { refused = refuse(this, arguments); } catch (e) {}
            if (!refused) return apply(original, this, arguments);
        };
    }
    function wrapAccessor(proto, name, afterGet, afterSet, filterGet) {
        var d = proto && describe(proto, name);
        if (!d || !d.configurable || !(d.get || d.set)) return;
        var get = d.get, set = d.set;
        var changed = { __proto__: null, configurable: true, enumerable: d.enumerable, get: get, set: set };
        if (get && afterGet) changed.get = function () { var v = apply(get, this, none); afterGet(v); return v; };
        if (get && filterGet) changed.get = function () { return filterGet(apply(get, this, none), this); };
        if (set && afterSet) changed.set = function (v) { apply(set, this, [v]); afterSet(undefined, this, v); };
        defineProperty(proto, name, changed);
    }
    // Shadow roots are made open, so that the click listener sees the whole way a click takes; the
    // page still sees the closed ones it asked for as closed.
    function wrapAttachShadow(proto) {
        var original = proto && proto.attachShadow;
        if (typeof original !== "function") return;
        proto.attachShadow = function (init) {
            var asked = { __proto__: null };
            if (init !== null && (typeof init === "object" || typeof init === "function")) {
                // Each member is read once and converted here: what the engine reads is what was seen.
                var mode = init.mode, focus = init.delegatesFocus, slots = init.slotAssignment;
                if (mode !== undefined) asked.mode = toText(mode);
                asked.delegatesFocus = !!focus;
                if (slots !== undefined) asked.slotAssignment = toText(slots);
            } else {
                asked = init;
            }
            var closed = asked && asked.mode === "closed";
            if (closed) asked.mode = "open";
            var root = apply(original, this, [asked]);
            if (closed) rememberClosed(closedRoots, root);
            observe(roots, root, everything);
            listenTo(root, "submit", onSubmit, true);
            return root;
        };
    }

    // A name that opens a session gives undefined and tells the browser, once per window, that the
    // page reached for it: the window lists the session as refused. The others are plain undefined.
    function fixedUndefined(name, told) {
        var family = sessionFamilies[name];
        if (!family) return { __proto__: null, value: undefined, writable: false, configurable: false };
        return { __proto__: null, configurable: false, get: function () {
            if (!told[family]) {
                told[family] = true;
                try { tell(console0, refusedMark + family); } catch (e) {}
            }
            return undefined;
        } };
    }

    function install(w) {
        try {
            if (w[mark]) return;
            defineProperty(w, mark, { __proto__: null, value: true });
        } catch (e) { return; }
        if (dress) { try { dress(w); } catch (e) {} }
        var told = { __proto__: null };
        for (var i = 0; i < names.length; ++i) {
            try { delete w[names[i]]; } catch (e) {}
            try { defineProperty(w, names[i], fixedUndefined(names[i], told)); } catch (e) {}
        }
        var known = [];
        function check() { sweep(w, known); }
        // While a parser fills the document, a watcher of its changes looks at the frames before the
        // parser runs the page's next script, and drops declarative shadow roots. The page's own
        // insertions go through the wraps, which look at the frames themselves; as the watcher costs
        // a record for every node put in place, it rests from the page's first insertion until its
        // script has run (the parser does not run meanwhile, but for document.write, which wakes it),
        // and stops once the document is parsed.
        var watcher = new MutationObserver(function (records) { check(); dropDeclarativeShadows(records); });
        var parsing = false, observing = false;
        function connect() {
            if (observing) return;
            try { observe(watcher, w.document, everything); observing = true; } catch (e) {}
        }
        function rest() {
            if (!observing) return;
            var records = takeRecords(watcher);
            disconnect(watcher);
            observing = false;
            if (parsing) soon(resume);
            dropDeclarativeShadows(records);
        }
        function resume() { if (parsing) connect(); }
        function watch() { parsing = true; connect(); }
        function parsed(event) {
            // Only the engine's own event: the page could send one while the parser still runs.
            if (event.isTrusted !== true) return;
            parsing = false;
            rest();
            check();
        }
        function inserted() { if (observing) rest(); sweep(w, known); }
        // Opening a document anew takes the document's and the window's listeners away: they are put
        // back. A frame the person puts in place by editing (pasting, dropping) is looked at before the
        // page hears of it.
        function listen() {
            try {
                listenTo(w.document, "load", check, true);
                listenTo(w, "input", check, true);
                listenTo(w, "click", onClick, true);
                listenTo(w, "submit", onSubmit, true);
                listenTo(w, "DOMContentLoaded", parsed, true);
            } catch (e) {}
        }
        remember(installed, w, { __proto__: null, check: check, watch: watch, listen: listen, inserted: inserted });
        // document.open, write and writeln start or feed a parser on the document they are called on,
        // which may be another window's (the wraps of any window can be called on any document).
        function rewriting(original) {
            return function () {
                var state;
                try { var view = viewOf(this); if (view) { install(view); state = installedAs(installed, view); } } catch (e) {}
                if (state) state.watch();
                var result = apply(original, this, arguments);
                if (state) { state.watch(); state.listen(); state.check(); }
                if (result && arguments.length >= 3) install(result); // open(url, name, features): a window
                return result;
            };
        }
        function afterWindow(v) { check(); if (v) install(v); }
        function afterDocument(v) { try { var view = v && viewOf(v); if (view) install(view); } catch (e) {} }
        listen();
        try { if (stateOf(w.document) === "loading") watch(); } catch (e) {}
        try {
            wrapAppendChild(w.Node.prototype);
            wrapInsertBefore(w.Node.prototype);
            wrapMethods(w.Node.prototype, ["replaceChild"], afterInsertion);
            wrapMethods(w.Element.prototype, elementInsertions, afterInsertion);
            wrapMethods(w.CharacterData.prototype, siblingInsertions, afterInsertion);
            wrapMethods(w.DocumentType.prototype, siblingInsertions, afterInsertion);
            wrapMethods(w.DocumentFragment.prototype, parentInsertions, afterInsertion);
            wrapMethods(w.ShadowRoot.prototype, ["setHTMLUnsafe"], afterInsertion);
            wrapMethods(w.Document.prototype, documentInsertions, afterInsertion);
            for (var r = 0; r < rewrites.length; ++r) {
                var rewrite = w.Document.prototype[rewrites[r]];
                if (typeof rewrite === "function") w.Document.prototype[rewrites[r]] = rewriting(rewrite);
            }
            wrapMethods(w.Range.prototype, rangeInsertions, afterInsertion);
            wrapMethods(w.HTMLSelectElement.prototype, ["add"], afterInsertion);
            wrapMethods(w.HTMLOptionsCollection.prototype, ["add"], afterInsertion);
            wrapMethods(w, ["open"], afterWindow);
            wrapAccessor(w.Element.prototype, "innerHTML", null, afterInsertion);
            wrapAccessor(w.Element.prototype, "outerHTML", null, afterInsertion);
            wrapAccessor(w.ShadowRoot.prototype, "innerHTML", null, afterInsertion);
            wrapAccessor(w.Document.prototype, "body", null, afterInsertion);
            for (var t = 0; t < tableParts.length; ++t)
                wrapAccessor(w.HTMLTableElement.prototype, tableParts[t], null, afterInsertion);
            for (var f = 0; f < frameTypes.length; ++f) {
                var proto = w[frameTypes[f]] && w[frameTypes[f]].prototype;
                wrapAccessor(proto, "contentWindow", afterWindow, null);
                wrapAccessor(proto, "contentDocument", afterDocument, null);
            }
            wrapAttachShadow(w.Element.prototype);
            wrapAccessor(w.Element.prototype, "shadowRoot", null, null, function (root) {
                return root && isClosed(closedRoots, root) ? null : root;
            });
            wrapAccessor(w.ShadowRoot.prototype, "mode", null, null, function (mode, root) {
                return isClosed(closedRoots, root) ? "closed" : mode;
            });
            // A parsed document's declarative shadow roots could be adopted into this one: the parser
            // is not asked for them.
            var parser = w.DOMParser && w.DOMParser.prototype, parse = parser && parser.parseFromString;
            if (typeof parse === "function")
                parser.parseFromString = function (text, type) { return apply(parse, this, [text, type]); };
            // Links and forms the window's listeners do not see: not in a document, or a click made
            // by the page that could not be cancelled.
            guardMethod(w.HTMLElement.prototype, "click", function (node) {
                return anyOpensJavascriptElsewhere(ancestry(node));
            });
            guardMethod(w.EventTarget.prototype, "dispatchEvent", function (node, args) {
                return activations[typeOf(args[0])] === true && anyOpensJavascriptElsewhere(ancestry(node));
            });
            guardMethod(w.HTMLFormElement.prototype, "submit", function (form) {
                return submitsJavascriptElsewhere(form, null);
            });
        } catch (e) {}
        check();
    }
    install(window);
})();
