#include "app/startup.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "anonymity/proxyaddressing.h"
#include "core/siteaddress.h"
#include "remote/shifttext.h"
#include "settings/settings.h"

namespace Startup {

QString BuiltInProxyPrefix() {
    return QStringLiteral("http://proxy.varlo-hosting.example/~varlo/proxy/nph-proxy.cgi/000000A/http/");
}

QStringList CommandLineWords(const QString& argumentText) {
    QStringList words(11);
    int n = 0;
    bool inWord = false;
    for (const QChar c : argumentText) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
            if (!inWord) {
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

QStringList AddressesToOpen(const QStringList& words) {
    QStringList addresses;
    for (const QString& word : words) {
        const QUrl url(word, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (IsWebAddress(word) || (scheme == QLatin1String("file") && url.isValid() && !url.path().isEmpty()))
            addresses.append(word);
        else if (!word.isEmpty() && QFileInfo(word).isFile())
            addresses.append(QFileInfo(word).absoluteFilePath());
    }
    return addresses;
}

bool WantsReducedStart(const QStringList& words) {
    return words.contains(QStringLiteral("reduit"));
}

bool IsNewerVersion(const QString& versionText, int current) {
    const QString text = versionText.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    return ok && number > current;
}

void SetSiteAddresses(StartupValues& values, const SiteAddress& site) {
    values.AnonRedirectUrl = site.url(QStringLiteral("/browser/verif/go_on_eng_free.php?OU="));
    values.OldProxyPrefix = site.url(QStringLiteral("/cgi-bin/proxy/v2/nph-proxy.cgi"));
}

QString ReadStoredProxyPrefix() {
    const QString scrambledDefault = ShiftText(BuiltInProxyPrefix(), ProxyShiftKey, 0);
    const QString stored = ReadSetting(QStringLiteral("op"), QStringLiteral("proxy"), scrambledDefault);
    const QString prefix = ShiftText(stored, ProxyShiftKey, 1);
    // A damaged value (too long, or codes beyond 8 bits once unscrambled) is not a prefix, and
    // neither is anything but a web address.
    if (prefix.isEmpty() || !IsEightBit(prefix) || !IsWebAddress(prefix))
        return BuiltInProxyPrefix();
    return prefix;
}

bool AdoptRemoteProxyPrefix(StartupValues& values, const QString& remote) {
    if (values.UsesOwnProxy || !IsWebAddress(remote) || remote == values.ProxyPrefix)
        return false;
    values.ProxyPrefix = remote;
    WriteSetting(QStringLiteral("op"), QStringLiteral("proxy"), ShiftText(remote, ProxyShiftKey, 0));
    return true;
}

QString AddressOrEmpty(const QString& text) {
    return IsWebAddress(text) ? text : QString();
}

namespace {
const QString OwnProxyKey = QStringLiteral("userproxy");
}

QString ReadOwnProxyPrefix() {
    const QString stored = ReadSetting(QStringLiteral("op"), OwnProxyKey, QString());
    return IsWebAddress(stored) ? stored.trimmed() : QString();
}

void StoreOwnProxyPrefix(const QString& prefix) {
    if (prefix.trimmed().isEmpty())
        RemoveSetting(QStringLiteral("op"), OwnProxyKey);
    else
        WriteSetting(QStringLiteral("op"), OwnProxyKey, prefix.trimmed());
}

void ChooseProxyPrefix(StartupValues& values, const QString& own) {
    values.UsesOwnProxy = IsWebAddress(own);
    values.ProxyPrefix = values.UsesOwnProxy ? own.trimmed() : ReadStoredProxyPrefix();
}

} // namespace Startup
