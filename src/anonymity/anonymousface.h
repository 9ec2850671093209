#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

class QWebEngineProfile;

// The face every anonymous page shows, the same on every computer: what it reads of the browser (its
// User-Agent and client hints, languages, time zone), of the window and screen (the page area in
// steps, one pixel per pixel), and fixed counts of the computer, with the canvas and audio read-outs
// changed by a noise of a key of each site partition's own. The engine's profile takes what it can
// (the User-Agent and Accept-Language headers, WebGL off); the rest is said to each document and worker
// by the anonymous page script before the page's own scripts run. The README's table of these values
// is written from here.
namespace AnonymousFace {

// The plain Chrome User-Agent of the engine's own version, on Linux (the one platform of the program).
QString userAgent();
QString fullVersion();       // the engine's Chrome version, "102.0.5005.177"
QString majorVersion();      // "102"
QByteArray acceptLanguage(); // "en-US,en"
// The low-entropy client hints, as a Chrome of that version on Linux sends them.
QList<QPair<QByteArray, QByteArray>> clientHintHeaders();

// The page area within room: in steps of 200 × 100 pixels, the rest of room left as a margin. A room
// narrower or lower than a step keeps its own size in that direction.
QSize pageArea(const QSize& room);
constexpr int widthStep = 200;
constexpr int heightStep = 100;

// A new random key for a partition's read-outs.
quint32 newReadoutKey();
// The key of a profile's read-outs: one made for it and kept with it, made on first use.
quint32 readoutKeyOf(QWebEngineProfile* profile);

// The values the page script says, with key for the read-outs.
QJsonObject pageValues(quint32 readoutKey);
// The anonymous page script: the sessions script (no-direct-sessions.js) with the face
// (anonymous-face.js) put in, dressing every window it treats with the values for key.
QString pageScript(const QString& sessionsSource, const QString& faceSource, quint32 readoutKey);

// Whether anonymous pages show this face: always, but for the benchmarks that measure what it
// costs (VARLO_BENCH_PLAIN_FACE=1).
bool enabled();

} // namespace AnonymousFace
