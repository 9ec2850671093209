#include "app/startup.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "anonymity/proxyaddressing.h"
#include "core/siteaddress.h"
#include "remote/shifttext.h"
#include "settings/preferences.h"
#include "settings/settings.h"

namespace Startup {

QString builtInProxyPrefix() {
    return QStringLiteral("http://proxy.varlo-hosting.example/~varlo/proxy/nph-proxy.cgi/000000A/http/");
}

QStringList commandLineWords(const QString& argumentText) {
    QStringList words(11);
    int n = 0;
    bool inWord = false;
    for (const QChar c : argumentText) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
            if (!inWord) {
                // The first letter of an eleventh word ends the scan with n still 10, so index 10
                // is the last slot written. A run of blanks makes no empty words: "a  b" gives "",
                // "a", "b".
                if (n == 10)
                    break;
                ++n;
                inWord = true;
            }
            words[n].append(c);
        } else {
            inWord = false;
        }
    }
    return words.mid(0, n + 1);
}

QStringList addressesToOpen(const QStringList& words) {
    QStringList addresses;
    for (const QString& word : words) {
        const QUrl url(word, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // A file URL is kept without checking that the file exists, whereas a plain path must name
        // an existing file, so folders and the empty slot 0 drop out.
        if (isWebAddress(word) || (scheme == QLatin1String("file") && url.isValid() && !url.path().isEmpty()))
            addresses.append(word);
        else if (!word.isEmpty() && QFileInfo(word).isFile())
            addresses.append(QFileInfo(word).absoluteFilePath());
    }
    return addresses;
}

bool wantsReducedStart(const QStringList& words) {
    return words.contains(QStringLiteral("reduit"));
}

bool isNewerVersion(const QString& versionText, int current) {
    const QString text = versionText.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    // The comparison is strict and keeps fractions: against 9, "9" is not newer but "9.5" is.
    return ok && number > current;
}

void setSiteAddresses(StartupValues& values, const SiteAddress& site) {
    values.anonRedirectUrl = site.url(QStringLiteral("/browser/verif/go_on_eng_free.php?OU="));
    values.oldProxyPrefix = site.url(QStringLiteral("/cgi-bin/proxy/v2/nph-proxy.cgi"));
}

QString readStoredProxyPrefix() {
    // The default is scrambled first because whatever readSetting returns is unscrambled below;
    // direction 0 scrambles and 1 reverses it.
    const QString scrambledDefault = shiftText(builtInProxyPrefix(), proxyShiftKey, 0);
    const QString stored = readSetting(QStringLiteral("op"), QStringLiteral("proxy"), scrambledDefault);
    const QString prefix = shiftText(stored, proxyShiftKey, 1);
    // A damaged value (too long, or codes beyond 8 bits once unscrambled) is not a prefix, and
    // neither is anything but a web address.
    if (prefix.isEmpty() || !isEightBit(prefix) || !isWebAddress(prefix))
        return builtInProxyPrefix();
    return prefix;
}

bool adoptRemoteProxyPrefix(StartupValues& values, const QString& remote) {
    if (!isWebAddress(remote))
        return false;
    values.makersProxyPrefix = remote;
    if (values.usesOwnProxy || remote == values.proxyPrefix)
        return false;
    values.proxyPrefix = remote;
    writeSetting(QStringLiteral("op"), QStringLiteral("proxy"), shiftText(remote, proxyShiftKey, 0));
    return true;
}

QString addressOrEmpty(const QString& text) {
    return isWebAddress(text) ? text : QString();
}

QString readOwnProxyPrefix() {
    return Preferences::read().ownProxyPrefix;
}

void storeOwnProxyPrefix(const QString& prefix) {
    const Preferences before = Preferences::read();
    Preferences after = before;
    after.ownProxyPrefix = prefix.trimmed();
    after.write(before);
}

void chooseProxyPrefix(StartupValues& values, const QString& own) {
    values.usesOwnProxy = isWebAddress(own);
    values.makersProxyPrefix = readStoredProxyPrefix();
    values.proxyPrefix = values.usesOwnProxy ? own.trimmed() : values.makersProxyPrefix;
}

} // namespace Startup
