#include "settings/preferences.h"

#include "anonymity/proxyaddressing.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <iterator>

namespace {
const QString startPageKey = QStringLiteral("start/page");
const QString ownStartPageKey = QStringLiteral("start/address");
const QString restoreKey = QStringLiteral("session/restore");
const QString engineKey = QStringLiteral("search/engine");
const QString enterOpensKey = QStringLiteral("address/enterOpens");
const QString popupsKey = QStringLiteral("popups/openAs");
const QString downloadFolderKey = QStringLiteral("downloads/folder");
const QString askKey = QStringLiteral("downloads/ask");
const QString ownProxyKey = QStringLiteral("proxy/own");
// Where an older version kept the user's own proxy; read while the new key is missing, removed
// when the preferences are next written.
const QString olderOwnProxyKey = QStringLiteral("op/userproxy");
const QString newWindowKey = QStringLiteral("window/newMode");
const QString keepAnonymousKey = QStringLiteral("history/keepAnonymousVisits");
const QString clearAtEndKey = QStringLiteral("history/clearAtEnd");

constexpr const char* builtInStartPage = "https://news.google.com";

bool isStartAddress(const QString& text) {
    const QUrl url(text.trimmed());
    return isWebAddress(text) || (url.isLocalFile() && !url.toLocalFile().isEmpty());
}

bool booleanOr(const QHash<QString, QString>& stored, const QString& key, bool fallback) {
    return textToBoolean(stored.value(key)).value_or(fallback);
}

QString folderOrEmpty(const QString& text) {
    // A stored folder that is gone today (a disk not plugged in) is kept, but not used.
    return !text.isEmpty() && QFileInfo(text).isDir() ? text : QString();
}
} // namespace

QList<Preferences::SearchEngine> Preferences::searchEngines() {
    return {
        {QStringLiteral("DuckDuckGo"), QString::fromLatin1(::defaultSearchEngine)},
        {QStringLiteral("Startpage"), QStringLiteral("https://www.startpage.com/do/search?q=%s")},
        {QStringLiteral("Qwant"), QStringLiteral("https://www.qwant.com/?q=%s")},
        {QStringLiteral("Wikipedia"), QStringLiteral("https://en.wikipedia.org/w/index.php?search=%s")},
        {QStringLiteral("Google"), QStringLiteral("https://www.google.com/search?q=%s")},
        {QStringLiteral("Bing"), QStringLiteral("https://www.bing.com/search?q=%s")},
    };
}

QString Preferences::defaultSearchEngine() {
    return QString::fromLatin1(::defaultSearchEngine);
}

Preferences Preferences::read() {
    const QHash<QString, QString> stored = readSettings(
        {startPageKey, ownStartPageKey, restoreKey, engineKey, enterOpensKey, popupsKey, downloadFolderKey,
         askKey, ownProxyKey, olderOwnProxyKey, newWindowKey, keepAnonymousKey, clearAtEndKey});
    Preferences read;
    const QString own = stored.value(ownStartPageKey).trimmed();
    if (isStartAddress(own))
        read.ownStartPage = own;
    if (stored.value(restoreKey) == QLatin1String("always"))
        read.startPage = StartPage::LastSession;
    else if (stored.value(startPageKey) == QLatin1String("own") && !read.ownStartPage.isEmpty())
        read.startPage = StartPage::Own;
    const QString engine = stored.value(engineKey).trimmed();
    read.searchEngine = isSearchEngineTemplate(engine) ? engine : defaultSearchEngine();
    read.enterOpens = booleanOr(stored, enterOpensKey, false);
    if (stored.value(popupsKey) == QLatin1String("tabs"))
        read.popupsOpen = PopupsOpen::AsTabs;
    read.downloadFolder = stored.value(downloadFolderKey);
    read.askWhereToSave = booleanOr(stored, askKey, true);
    const QString proxy =
        stored.contains(ownProxyKey) ? stored.value(ownProxyKey) : stored.value(olderOwnProxyKey);
    if (isWebAddress(proxy))
        read.ownProxyPrefix = proxy.trimmed();
    const QString mode = stored.value(newWindowKey);
    if (mode == QLatin1String("normal"))
        read.newWindowMode = NewWindowMode::Normal;
    else if (mode == QLatin1String("anonymous"))
        read.newWindowMode = NewWindowMode::Anonymous;
    read.keepAnonymousVisits = booleanOr(stored, keepAnonymousKey, false);
    read.clearHistoryAtEnd = booleanOr(stored, clearAtEndKey, false);
    return read;
}

QString Preferences::problem() const {
    if (startPage == StartPage::Own && !isStartAddress(ownStartPage))
        return tr("The start page must be an http, https or file address.");
    if (!isSearchEngineTemplate(searchEngine))
        return tr("The search engine must be an http or https address with %s where the words go.");
    if (!ownProxyPrefix.trimmed().isEmpty() && !isWebAddress(ownProxyPrefix))
        return tr("The proxy prefix must be an http or https address.");
    return QString();
}

QHash<QString, QString> Preferences::storedTexts() const {
    auto modeText = [](NewWindowMode mode) {
        switch (mode) {
        case NewWindowMode::Normal:
            return QStringLiteral("normal");
        case NewWindowMode::Anonymous:
            return QStringLiteral("anonymous");
        case NewWindowMode::AsLastTime:
            break;
        }
        return QStringLiteral("last");
    };
    return {
        {startPageKey, startPage == StartPage::Own ? QStringLiteral("own") : QStringLiteral("default")},
        {ownStartPageKey, ownStartPage.trimmed()},
        {restoreKey, startPage == StartPage::LastSession ? QStringLiteral("always") : QStringLiteral("ask")},
        {engineKey, searchEngine.trimmed()},
        {enterOpensKey, booleanToText(enterOpens)},
        {popupsKey, popupsOpen == PopupsOpen::AsTabs ? QStringLiteral("tabs") : QStringLiteral("windows")},
        {downloadFolderKey, downloadFolder},
        {askKey, booleanToText(askWhereToSave)},
        {ownProxyKey, ownProxyPrefix.trimmed()},
        {newWindowKey, modeText(newWindowMode)},
        {keepAnonymousKey, booleanToText(keepAnonymousVisits)},
        {clearAtEndKey, booleanToText(clearHistoryAtEnd)},
    };
}

bool Preferences::write(const Preferences& before, QString* why) const {
    QString wrong = problem();
    if (wrong.isEmpty() && downloadFolder != before.downloadFolder && !downloadFolder.isEmpty() &&
        !QFileInfo(downloadFolder).isDir())
        wrong = tr("The download folder does not exist.");
    if (!wrong.isEmpty()) {
        if (why)
            *why = wrong;
        return false;
    }
    // Only what changed is written: a value the user left alone stays as it is stored, even one that
    // did not read (a download folder on a disk that is not there today).
    QHash<QString, QString> changed = storedTexts();
    const QHash<QString, QString> old = before.storedTexts();
    for (auto it = changed.begin(); it != changed.end();)
        it = it.value() == old.value(it.key()) ? changed.erase(it) : std::next(it);
    if (changed.contains(ownProxyKey))
        changed.insert(olderOwnProxyKey, QString());
    return changed.isEmpty() || writeSettings(changed, why);
}

QString Preferences::startAddress() const {
    return startPage == StartPage::Own && isStartAddress(ownStartPage)
               ? ownStartPage
               : QString::fromLatin1(builtInStartPage);
}

QString Preferences::downloadFolderInUse() const {
    QString folder = folderOrEmpty(downloadFolder);
    if (folder.isEmpty())
        folder = folderOrEmpty(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    return folder.isEmpty() ? QDir::homePath() : folder;
}

bool Preferences::opensAnonymous(bool lastMode) const {
    switch (newWindowMode) {
    case NewWindowMode::Normal:
        return false;
    case NewWindowMode::Anonymous:
        return true;
    case NewWindowMode::AsLastTime:
        break;
    }
    return lastMode;
}

bool Preferences::operator==(const Preferences& other) const {
    return startPage == other.startPage && ownStartPage == other.ownStartPage &&
           searchEngine == other.searchEngine && enterOpens == other.enterOpens &&
           popupsOpen == other.popupsOpen && downloadFolder == other.downloadFolder &&
           askWhereToSave == other.askWhereToSave && ownProxyPrefix == other.ownProxyPrefix &&
           newWindowMode == other.newWindowMode && keepAnonymousVisits == other.keepAnonymousVisits &&
           clearHistoryAtEnd == other.clearHistoryAtEnd;
}
