#include "anonymity/anonymousface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QVariant>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace {
const char* const readoutKeyProperty = "varloReadoutKey";
// The first of Chrome's brands, the one no real browser is named.
const QString noBrand = QStringLiteral(" Not A;Brand");
} // namespace

namespace AnonymousFace {

QString fullVersion() {
    return QString::fromLatin1(qWebEngineChromiumVersion());
}

QString majorVersion() {
    return fullVersion().section(QLatin1Char('.'), 0, 0);
}

QString userAgent() {
    // Chrome says only its major version in the User-Agent; the rest goes to the client hints.
    return QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/%1.0.0.0 Safari/537.36")
        .arg(majorVersion());
}

QByteArray acceptLanguage() {
    return QByteArrayLiteral("en-US,en");
}

QList<QPair<QByteArray, QByteArray>> clientHintHeaders() {
    const QByteArray major = majorVersion().toLatin1();
    return {{"sec-ch-ua", "\"" + noBrand.toLatin1() + "\";v=\"99\", \"Chromium\";v=\"" + major +
                              "\", \"Google Chrome\";v=\"" + major + "\""},
            {"sec-ch-ua-mobile", "?0"},
            {"sec-ch-ua-platform", "\"Linux\""}};
}

QSize pageArea(const QSize& room) {
    auto stepped = [](int length, int step) { return length < step ? length : length / step * step; };
    return {stepped(room.width(), widthStep), stepped(room.height(), heightStep)};
}

quint32 newReadoutKey() {
    return QRandomGenerator::system()->generate();
}

quint32 readoutKeyOf(QWebEngineProfile* profile) {
    QVariant key = profile->property(readoutKeyProperty);
    if (!key.isValid()) {
        key = QVariant::fromValue(newReadoutKey());
        profile->setProperty(readoutKeyProperty, key);
    }
    return key.value<quint32>();
}

QJsonObject pageValues(quint32 readoutKey) {
    QJsonArray brands;
    for (const QString& brand : {noBrand, QStringLiteral("Chromium"), QStringLiteral("Google Chrome")})
        brands.append(QJsonObject{{"brand", brand},
                                  {"version", brand == noBrand ? QStringLiteral("99") : majorVersion()}});
    return {{"userAgent", userAgent()},
            {"platform", QStringLiteral("Linux x86_64")},
            {"clientPlatform", QStringLiteral("Linux")},
            {"platformVersion", QString()},
            {"fullVersion", fullVersion()},
            {"brands", brands},
            {"noBrand", noBrand},
            {"languages", QJsonArray{QStringLiteral("en-US"), QStringLiteral("en")}},
            {"timeZone", QStringLiteral("UTC")},
            {"hardwareConcurrency", 4},
            {"deviceMemory", 8},
            {"readoutKey", double(readoutKey)}};
}

QString pageScript(const QString& sessionsSource, const QString& faceSource, quint32 readoutKey) {
    const QString values =
        QString::fromUtf8(QJsonDocument(pageValues(readoutKey)).toJson(QJsonDocument::Compact));
    QString script = sessionsSource;
    script.replace(QStringLiteral("/* anonymous face */ null"),
                   faceSource.trimmed() + QStringLiteral("(") + values + QStringLiteral(")"));
    return script;
}

bool enabled() {
    static const bool plain = qEnvironmentVariableIntValue("VARLO_BENCH_PLAIN_FACE") == 1;
    return !plain;
}

} // namespace AnonymousFace
