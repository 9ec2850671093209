// The face an anonymous page shows: what it reads of the browser, the computer and the person is the
// same for every user (the values come from the program, in `face`), or, for the read-outs that
// cannot be fixed without breaking pages (canvas pixels, audio samples), changed by a noise of the
// partition's own key, so that they tell one site and one run apart but never the computer.
// This is an expression: given the values, it gives dress(global, scriptUrl),
// which dresses a window (scriptUrl absent) or a worker's global scope (scriptUrl: the address of the
// worker's own script). A worker made by a dressed page runs a prelude that dresses it before its own
// script runs, and so on for the workers it makes.
(function makeFace(face) {
    "use strict";
    // Its own text, for the workers' prelude.
    var faceSource = Function.prototype.toString.call(makeFace);
    var defineProperty = Object.defineProperty, describe = Object.getOwnPropertyDescriptor;
    var apply = Reflect.apply, construct = Reflect.construct, freeze = Object.freeze;
    var imul = Math.imul, toJson = JSON.stringify;
    var key = face.readoutKey >>> 0;

    function mix(x) {
        x = imul(x ^ (x >>> 16), 0x7feb352d);
        x = imul(x ^ (x >>> 15), 0x846ca68b);
        return (x ^ (x >>> 16)) >>> 0;
    }
    function noiseAt(index) { return mix(key ^ mix(index + 0x9e3779b9)); }

    // The getter of name on proto gives value(this) from now on.
    function fixGetter(proto, name, value) {
        var d = proto && describe(proto, name);
        if (!d || !d.configurable) return;
        defineProperty(proto, name, { __proto__: null, configurable: true, enumerable: d.enumerable,
                                      get: function () { return value(this); }, set: d.set });
    }
    function fixValue(proto, name, value) { fixGetter(proto, name, function () { return value; }); }
    // proto[name] becomes make(original), when there is such a method.
    function wrapMethod(proto, name, make) {
        var original = proto && proto[name];
        if (typeof original !== "function") return;
        var d = describe(proto, name);
        defineProperty(proto, name, { __proto__: null, configurable: true, writable: true,
                                      enumerable: d ? d.enumerable : false, value: make(original) });
    }
    // A constructor in place of Original, that hands its arguments on changed by change; called
    // without new it does what the original does then. Instances are the original's.
    function wrapConstructor(holder, name, change) {
        var Original = holder[name];
        if (typeof Original !== "function") return;
        var Faced = function () {
            var args = change(arguments);
            return new.target ? construct(Original, args, new.target === Faced ? Original : new.target)
                              : apply(Original, this, args);
        };
        defineProperty(Faced, "name", { __proto__: null, value: name });
        defineProperty(Faced, "length", { __proto__: null, value: Original.length });
        Faced.prototype = Original.prototype;
        defineProperty(Original.prototype, "constructor", { __proto__: null, value: Faced, writable: true,
                                                            configurable: true });
        var statics = Object.getOwnPropertyNames(Original);
        for (var i = 0; i < statics.length; ++i) {
            var s = statics[i];
            if (s !== "prototype" && s !== "name" && s !== "length") {
                var sd = describe(Original, s);
                try { defineProperty(Faced, s, sd); } catch (e) {}
            }
        }
        defineProperty(holder, name, { __proto__: null, value: Faced, writable: true, configurable: true });
        return Faced;
    }

    // What navigator says, in windows and workers alike.
    function dressNavigator(g) {
        var proto = g.Navigator ? g.Navigator.prototype : g.WorkerNavigator && g.WorkerNavigator.prototype;
        var languages = freeze(face.languages.slice());
        fixValue(proto, "userAgent", face.userAgent);
        fixValue(proto, "appVersion", face.userAgent.replace(/^Mozilla\//, ""));
        fixValue(proto, "platform", face.platform);
        fixValue(proto, "language", languages[0]);
        fixValue(proto, "languages", languages);
        fixValue(proto, "hardwareConcurrency", face.hardwareConcurrency);
        fixValue(proto, "deviceMemory", face.deviceMemory);
        if (g.NavigatorUAData) {
            var ua = g.NavigatorUAData.prototype;
            var brands = freeze(face.brands.map(function (b) { return freeze({ brand: b.brand, version: b.version }); }));
            var fullVersions = freeze(face.brands.map(function (b) {
                return freeze({ brand: b.brand, version: b.brand === face.noBrand ? b.version + ".0.0.0" : face.fullVersion });
            }));
            fixValue(ua, "brands", brands);
            fixValue(ua, "mobile", false);
            fixValue(ua, "platform", face.clientPlatform);
            var high = { __proto__: null, architecture: "x86", bitness: "64", model: "", wow64: false,
                         platformVersion: face.platformVersion, uaFullVersion: face.fullVersion,
                         fullVersionList: fullVersions };
            wrapMethod(ua, "getHighEntropyValues", function () {
                return function getHighEntropyValues(hints) {
                    var answer = { brands: brands, mobile: false, platform: face.clientPlatform };
                    try {
                        for (var i = 0; i < hints.length; ++i)
                            if (typeof hints[i] === "string" && hints[i] in high) answer[hints[i]] = high[hints[i]];
                    } catch (e) { return Promise.reject(e); }
                    return Promise.resolve(answer);
                };
            });
            wrapMethod(ua, "toJSON", function () {
                return function toJSON() { return { brands: brands, mobile: false, platform: face.clientPlatform }; };
            });
        }
        if (g.NetworkInformation) {
            var network = g.NetworkInformation.prototype;
            fixValue(network, "effectiveType", "4g");
            fixValue(network, "rtt", 50);
            fixValue(network, "downlink", 10);
            fixValue(network, "saveData", false);
        }
        if (g.BatteryManager) {
            var battery = g.BatteryManager.prototype;
            fixValue(battery, "charging", true);
            fixValue(battery, "chargingTime", 0);
            fixValue(battery, "dischargingTime", Infinity);
            fixValue(battery, "level", 1);
        }
    }

    // Dates in UTC and Intl in the common locale, whatever the computer's zone and language.
    function dressTime(g) {
        var OriginalDate = g.Date, dates = OriginalDate.prototype;
        var utc = OriginalDate.UTC, parse = OriginalDate.parse;
        var offsetOf = dates.getTimezoneOffset, timeOf = dates.getTime;
        var localForms = /^\s*[+-]?\d{4,6}-\d\d-\d\d[T ]\d\d:\d\d(:\d\d(\.\d+)?)?\s*$/;
        var isoForms = /^\s*[+-]?\d{4,6}(-\d\d){0,2}(T.*)?$/;
        var zoneNamed = /(\bZ\b|\bUTC\b|\bGMT|\bUT\b|\b[ECMP][SD]T\b|[+-]\d\d:?\d\d\b)/i;
        // A text the engine reads as a time of the computer's zone is read as one of UTC.
        function readsAsLocal(text) {
            if (localForms.test(text)) return true;
            if (isoForms.test(text)) return false; // a date alone, or a time with its zone
            return !zoneNamed.test(text);
        }
        function faceParse(text) {
            text = String(text);
            var t = parse(text);
            if (t !== t || !readsAsLocal(text)) return t;
            return t - apply(offsetOf, new OriginalDate(t), []) * 60000;
        }
        var FacedDate = function Date() {
            var n = arguments.length;
            if (!new.target) return dateText(new OriginalDate());
            var made;
            if (n === 0) made = construct(OriginalDate, [], new.target);
            else if (n === 1) {
                var v = arguments[0];
                if (typeof v === "string") v = faceParse(v);
                made = construct(OriginalDate, [v], new.target);
            } else made = construct(OriginalDate, [apply(utc, null, arguments)], new.target);
            return made;
        };
        defineProperty(FacedDate, "length", { __proto__: null, value: 7 });
        FacedDate.prototype = dates;
        FacedDate.UTC = utc;
        FacedDate.now = OriginalDate.now;
        FacedDate.parse = function parse(text) { return faceParse(text); };
        defineProperty(dates, "constructor", { __proto__: null, value: FacedDate, writable: true, configurable: true });
        defineProperty(g, "Date", { __proto__: null, value: FacedDate, writable: true, configurable: true });

        var pairs = ["FullYear", "Month", "Date", "Day", "Hours", "Minutes", "Seconds", "Milliseconds"];
        pairs.forEach(function (part) {
            var getUtc = dates["getUTC" + part];
            wrapMethod(dates, "get" + part, function () { return function () { return apply(getUtc, this, []); }; });
            var setUtc = dates["setUTC" + part];
            if (setUtc)
                wrapMethod(dates, "set" + part, function () { return function () { return apply(setUtc, this, arguments); }; });
        });
        var getUtcYear = dates.getUTCFullYear, setUtcYear = dates.setUTCFullYear;
        wrapMethod(dates, "getYear", function () { return function getYear() { return apply(getUtcYear, this, []) - 1900; }; });
        wrapMethod(dates, "setYear", function () {
            return function setYear(year) {
                year = Number(year);
                if (year === year && year >= 0 && year <= 99) year += 1900;
                return apply(setUtcYear, this, [year]);
            };
        });
        wrapMethod(dates, "getTimezoneOffset", function () {
            return function getTimezoneOffset() { var t = apply(timeOf, this, []); return t === t ? 0 : NaN; };
        });
        var days = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];
        var months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
        var getUtcParts = ["getUTCDay", "getUTCMonth", "getUTCDate", "getUTCFullYear", "getUTCHours",
                           "getUTCMinutes", "getUTCSeconds"].map(function (name) { return dates[name]; });
        function two(n) { return (n < 10 ? "0" : "") + n; }
        function yearText(y) {
            var text = String(Math.abs(y));
            while (text.length < 4) text = "0" + text;
            return (y < 0 ? "-" : "") + text;
        }
        function partsOf(date) {
            return getUtcParts.map(function (get) { return apply(get, date, []); });
        }
        function dayText(p) { return days[p[0]] + " " + months[p[1]] + " " + two(p[2]) + " " + yearText(p[3]); }
        function timeText(p) { return two(p[4]) + ":" + two(p[5]) + ":" + two(p[6]) + " GMT+0000 (Coordinated Universal Time)"; }
        function valid(date) { var t = apply(timeOf, date, []); return t === t; }
        function dateText(date) { return valid(date) ? dayText(partsOf(date)) + " " + timeText(partsOf(date)) : "Invalid Date"; }
        wrapMethod(dates, "toString", function () { return function toString() { return dateText(this); }; });
        wrapMethod(dates, "toDateString", function () {
            return function toDateString() { return valid(this) ? dayText(partsOf(this)) : "Invalid Date"; };
        });
        wrapMethod(dates, "toTimeString", function () {
            return function toTimeString() { return valid(this) ? timeText(partsOf(this)) : "Invalid Date"; };
        });

        var locale = face.languages[0];
        function inZone(options) {
            if (options === undefined) return { timeZone: face.timeZone };
            if (options === null || typeof options !== "object" || options.timeZone !== undefined) return options;
            return { __proto__: options, timeZone: face.timeZone };
        }
        function withLocale(locales) { return locales === undefined ? locale : locales; }
        ["toLocaleString", "toLocaleDateString", "toLocaleTimeString"].forEach(function (name) {
            wrapMethod(dates, name, function (original) {
                return function (locales, options) { return apply(original, this, [withLocale(locales), inZone(options)]); };
            });
        });
        var Intl = g.Intl;
        wrapConstructor(Intl, "DateTimeFormat", function (args) { return [withLocale(args[0]), inZone(args[1])]; });
        ["NumberFormat", "Collator", "PluralRules", "RelativeTimeFormat", "ListFormat", "DisplayNames",
         "Segmenter"].forEach(function (name) {
            wrapConstructor(Intl, name, function (args) { return [withLocale(args[0]), args[1]]; });
        });
        [g.Number.prototype, g.BigInt && g.BigInt.prototype].forEach(function (proto) {
            wrapMethod(proto, "toLocaleString", function (original) {
                return function (locales, options) { return apply(original, this, [withLocale(locales), options]); };
            });
        });
        var strings = g.String.prototype;
        wrapMethod(strings, "localeCompare", function (original) {
            return function localeCompare(that, locales, options) { return apply(original, this, [that, withLocale(locales), options]); };
        });
        ["toLocaleUpperCase", "toLocaleLowerCase"].forEach(function (name) {
            wrapMethod(strings, name, function (original) {
                return function (locales) { return apply(original, this, [withLocale(locales)]); };
            });
        });
    }

    // Pixels and samples read back carry a faint noise of the key: the same drawing reads the same
    // in one partition, and otherwise everywhere else.
    function noisePixels(data, x0, y0, width, rowLength) {
        var pixels = data.length >> 2;
        for (var i = 0; i < pixels; ++i) {
            var x = x0 + i % width, y = y0 + ((i / width) | 0);
            var h = noiseAt(y * rowLength + x);
            // The low bit is set, not flipped: a read dressed twice (a frame's window, treated by
            // its page and by itself) reads the same.
            if ((h & 7) === 0) { var at = (i << 2) + (h >>> 3) % 3; data[at] = (data[at] & 254) | ((h >>> 5) & 1); }
        }
    }
    function dressReadOuts(g) {
        var d2 = g.CanvasRenderingContext2D && g.CanvasRenderingContext2D.prototype;
        var off2 = g.OffscreenCanvasRenderingContext2D && g.OffscreenCanvasRenderingContext2D.prototype;
        [d2, off2].forEach(function (proto) {
            wrapMethod(proto, "getImageData", function (original) {
                return function getImageData(sx, sy, sw) {
                    var image = apply(original, this, arguments);
                    try { noisePixels(image.data, sx | 0, sy | 0, image.width, this.canvas.width); } catch (e) {}
                    return image;
                };
            });
        });
        // A copy with the noise, drawn from the canvas, is what toDataURL and toBlob encode. A canvas
        // whose pixels may not be read fails as it would have.
        function noisyCopy(canvas, makeCanvas) {
            var width = canvas.width, height = canvas.height;
            if (!width || !height) return null;
            var copy = makeCanvas(width, height);
            var context = copy.getContext("2d");
            context.drawImage(canvas, 0, 0);
            context.putImageData(context.getImageData(0, 0, width, height), 0, 0);
            return copy;
        }
        if (g.HTMLCanvasElement && g.document) {
            var canvases = g.HTMLCanvasElement.prototype, createElement = g.document.createElement;
            var doc = g.document;
            function makeCanvas(width, height) {
                var c = apply(createElement, doc, ["canvas"]);
                c.width = width;
                c.height = height;
                return c;
            }
            ["toDataURL", "toBlob"].forEach(function (name) {
                wrapMethod(canvases, name, function (original) {
                    return function () {
                        var copy = noisyCopy(this, makeCanvas);
                        return apply(original, copy || this, arguments);
                    };
                });
            });
        }
        if (g.OffscreenCanvas) {
            var Offscreen = g.OffscreenCanvas;
            wrapMethod(Offscreen.prototype, "convertToBlob", function (original) {
                return function convertToBlob() {
                    var copy = noisyCopy(this, function (w, h) { return new Offscreen(w, h); });
                    return apply(original, copy || this, arguments);
                };
            });
        }
        if (g.AudioBuffer) {
            var buffers = g.AudioBuffer.prototype, getChannelData = buffers.getChannelData;
            var treated = new WeakSet(), isTreated = WeakSet.prototype.has, markTreated = WeakSet.prototype.add;
            var faceChannel = function (samples) {
                if (apply(isTreated, treated, [samples])) return samples;
                apply(markTreated, treated, [samples]);
                for (var i = 0; i < samples.length; i += 7) {
                    var h = noiseAt(i);
                    samples[i] += ((h & 0xffff) / 0xffff - 0.5) * 2e-7;
                }
                return samples;
            };
            wrapMethod(buffers, "getChannelData", function (original) {
                return function getChannelData() { return faceChannel(apply(original, this, arguments)); };
            });
            wrapMethod(buffers, "copyFromChannel", function (original) {
                return function copyFromChannel(destination, channel) {
                    try { faceChannel(apply(getChannelData, this, [channel])); } catch (e) {}
                    return apply(original, this, arguments);
                };
            });
        }
        if (g.AnalyserNode) {
            var analysers = g.AnalyserNode.prototype;
            ["getFloatFrequencyData", "getFloatTimeDomainData"].forEach(function (name) {
                wrapMethod(analysers, name, function (original) {
                    return function (array) {
                        var result = apply(original, this, arguments);
                        try { for (var i = 0; i < array.length; i += 7) array[i] += ((noiseAt(i) & 0xffff) / 0xffff - 0.5) * 1e-4; } catch (e) {}
                        return result;
                    };
                });
            });
        }
    }

    // The screen is the page area itself, at one pixel per pixel, at the top left of no other screen.
    function dressScreen(w) {
        var innerWidth = describe(w, "innerWidth"), innerHeight = describe(w, "innerHeight");
        if (!innerWidth || !innerHeight) return;
        var getWidth = innerWidth.get, getHeight = innerHeight.get;
        function topOf(win) {
            try { var top = win.top; if (top && apply(getWidth, top, []) >= 0) return top; } catch (e) {}
            return w;
        }
        function width() { var top = topOf(w); try { return apply(getWidth, top, []); } catch (e) { return apply(getWidth, w, []); } }
        function height() { var top = topOf(w); try { return apply(getHeight, top, []); } catch (e) { return apply(getHeight, w, []); } }
        var screens = w.Screen && w.Screen.prototype;
        fixGetter(screens, "width", width);
        fixGetter(screens, "height", height);
        fixGetter(screens, "availWidth", width);
        fixGetter(screens, "availHeight", height);
        fixValue(screens, "availLeft", 0);
        fixValue(screens, "availTop", 0);
        fixValue(screens, "colorDepth", 24);
        fixValue(screens, "pixelDepth", 24);
        fixGetter(w, "outerWidth", function () { return apply(getWidth, w, []); });
        fixGetter(w, "outerHeight", function () { return apply(getHeight, w, []); });
        ["screenX", "screenY", "screenLeft", "screenTop"].forEach(function (name) { fixValue(w, name, 0); });
        fixValue(w, "devicePixelRatio", 1);
        dressScreenQueries(w, width, height);
        var devices = w.MediaDevices && w.MediaDevices.prototype;
        wrapMethod(devices, "enumerateDevices", function () {
            return function enumerateDevices() {
                return Promise.resolve(["audioinput", "videoinput", "audiooutput"].map(function (kind) {
                    return freeze({ deviceId: "", kind: kind, label: "", groupId: "",
                                    toJSON: function () { return { deviceId: "", kind: kind, label: "", groupId: "" }; } });
                }));
            };
        });
        if (w.MemoryInfo) fixValue(w.MemoryInfo.prototype, "jsHeapSizeLimit", 4294705152);
    }

    // A script's media queries of the screen (device-width, device-height, device-aspect-ratio, with or
    // without min- and max-) answer for the screen above; each such feature is judged here and put to
    // the engine as one that always or never holds. The list keeps the query's own text. (Style
    // sheets ask the engine itself, which no page script reaches.)
    function dressScreenQueries(w, width, height) {
        // What it calls later is taken now, so that nothing a page changes in the built-ins is called.
        var replaceIn = RegExp.prototype[Symbol.replace], exec = RegExp.prototype.exec;
        var lower = String.prototype.toLowerCase, trim = String.prototype.trim, toText = String;
        var toNumber = parseFloat, abs = Math.abs;
        function pattern(re) { defineProperty(re, "exec", { __proto__: null, value: exec }); return re; }
        var feature = pattern(/\(\s*(min-|max-)?device-(width|height|aspect-ratio)\s*(?::\s*([^)]*?))?\s*\)/gi);
        var length = pattern(/^([0-9]*\.?[0-9]+)([a-z]*)$/i);
        var ratio = pattern(/^([0-9]*\.?[0-9]+)\s*(?:\/\s*([0-9]*\.?[0-9]+))?$/);
        var always = "(min-resolution: 0.001dppx)", never = "(max-resolution: 0.001dppx)";
        var pixelsPer = { __proto__: null, px: 1, em: 16, rem: 16, "in": 96, cm: 96 / 2.54, mm: 96 / 25.4,
                          q: 96 / 101.6, pt: 96 / 72, pc: 16 };
        function inPixels(text) {
            var m = apply(exec, length, [text]);
            if (!m) return NaN;
            var unit = apply(lower, m[2], []), number = toNumber(m[1]);
            if (!unit) return number === 0 ? 0 : NaN;
            return pixelsPer[unit] ? number * pixelsPer[unit] : NaN;
        }
        function ratioOf(text) {
            var m = apply(exec, ratio, [text]);
            return m ? toNumber(m[1]) / (m[2] ? toNumber(m[2]) : 1) : NaN;
        }
        function judged(whole, bound, name, value) {
            var which = apply(lower, name, []);
            var actual = which === "width" ? width() : which === "height" ? height() : width() / height();
            if (value === undefined || value === "") return actual > 0 ? always : never;
            var text = apply(trim, value, []);
            var wanted = which === "aspect-ratio" ? ratioOf(text) : inPixels(text);
            if (wanted !== wanted) return whole; // not a value of ours to judge: the engine's answer
            var kind = bound ? apply(lower, bound, []) : "";
            var holds = kind === "min-" ? actual >= wanted - 1e-9
                      : kind === "max-" ? actual <= wanted + 1e-9 : abs(actual - wanted) < 1e-9;
            return holds ? always : never;
        }
        wrapMethod(w, "matchMedia", function (original) {
            return function matchMedia(query) {
                if (arguments.length === 0) return apply(original, this, arguments);
                var text = toText(query);
                var asked = apply(replaceIn, feature, [text, judged]);
                if (asked === text) return apply(original, this, [text]);
                var list = apply(original, this, [asked]);
                var media = apply(original, this, [text]).media;
                try {
                    defineProperty(list, "media", { __proto__: null, configurable: true, enumerable: true,
                                                    get: function () { return media; } });
                } catch (e) {}
                return list;
            };
        });
    }

    // Workers start with a prelude that dresses their scope and then runs their own script.
    function dressWorkers(g, baseOf) {
        var makeUrl = g.URL.createObjectURL, BlobType = g.Blob;
        function prelude(scriptUrl, module) {
            var dressing = "(" + faceSource + ")(" + toJson(face) + ")(self, " + toJson(scriptUrl) + ");\n";
            return dressing + (module ? "await import(" + toJson(scriptUrl) + ");\n"
                                      : "importScripts(" + toJson(scriptUrl) + ");\n");
        }
        ["Worker", "SharedWorker"].forEach(function (name) {
            var Original = g[name];
            if (typeof Original !== "function") return;
            wrapConstructor(g, name, function (args) {
                var list = apply(Array.prototype.slice, args, []);
                try {
                    var scriptUrl = new g.URL(String(list[0]), baseOf()).href;
                    var options = list[1];
                    var module = !!options && typeof options === "object" && options.type === "module";
                    list[0] = apply(makeUrl, g.URL, [new BlobType([prelude(scriptUrl, module)], { type: "text/javascript" })]);
                } catch (e) {}
                return list;
            });
        });
    }

    // In a worker started by the prelude, its own address is that of its script: its location, and
    // the base of what it fetches and imports.
    function dressWorkerPlace(g, scriptUrl) {
        var place = new g.URL(scriptUrl);
        function resolved(address) {
            if (typeof address === "string" || address instanceof g.URL) return new g.URL(String(address), scriptUrl).href;
            return address;
        }
        fixValue(g.WorkerGlobalScope && g.WorkerGlobalScope.prototype, "location", place);
        wrapMethod(g, "importScripts", function (original) {
            return function importScripts() {
                var list = [];
                for (var i = 0; i < arguments.length; ++i) list[i] = resolved(String(arguments[i]));
                return apply(original, this, list);
            };
        });
        wrapMethod(g, "fetch", function (original) {
            return function fetch(input, init) { return apply(original, this, [resolved(input), init]); };
        });
        wrapMethod(g.XMLHttpRequest && g.XMLHttpRequest.prototype, "open", function (original) {
            return function open(method, address) {
                var list = apply(Array.prototype.slice, arguments, []);
                list[1] = resolved(address);
                return apply(original, this, list);
            };
        });
        wrapConstructor(g, "EventSource", function (args) {
            var list = apply(Array.prototype.slice, args, []);
            list[0] = resolved(list[0]);
            return list;
        });
    }

    return function dress(g, scriptUrl) {
        var steps = [dressNavigator, dressTime, dressReadOuts];
        for (var i = 0; i < steps.length; ++i) { try { steps[i](g); } catch (e) {} }
        if (scriptUrl) {
            try { dressWorkerPlace(g, scriptUrl); } catch (e) {}
            try { dressWorkers(g, function () { return scriptUrl; }); } catch (e) {}
        } else {
            try { dressScreen(g); } catch (e) {}
            var baseOf = describe(g.Node.prototype, "baseURI").get, doc = g.document;
            try { dressWorkers(g, function () { return apply(baseOf, doc, []); }); } catch (e) {}
        }
    };
})
