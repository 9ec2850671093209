#include "app/startupsequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include "anonymity/redirectrelay.h"
#include "app/startup.h"
#include "app/startupfetchthread.h"
#include "core/appcontext.h"
#include "core/downloadjournal.h"
#include "core/logging.h"
#include "core/messages.h"
#include "core/wholefile.h"
#include "remote/httpfetcher.h"
#include "settings/browserbutton.h"
#include "settings/settings.h"

namespace {
// The eight start-up documents, in the order they are fetched, with the label shown before each one
// (none: the label stays) and the way each is reached.
struct StartupFetch {
    const char* label;
    const char* path;
    HttpFetcher::Access access;
    void (*keep)(StartupValues& values, QString& remoteProxy, const QString& text);
};
using A = HttpFetcher::Access;
const StartupFetch startupFetches[] = {
    {QT_TRANSLATE_NOOP("StartupSequence", "checking for new version"), "/browser/verif/redirecteng.txt",
     A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.redirectPlain = Startup::addressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirectseng.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.redirectSecure = Startup::addressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirect_free.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.redirectFreePlain = Startup::addressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirects_free.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.redirectFreeSecure = Startup::addressOrEmpty(t); }},
    {nullptr, "/browser/eng/version.txt", A::Direct,
     [](StartupValues& v, QString&, const QString& t) { v.versionText = t; }},
    {QT_TRANSLATE_NOOP("StartupSequence", "downloading connection informations..."), "/browser/eng/proxy.txt",
     A::Direct, [](StartupValues&, QString& proxy, const QString& t) { proxy = t; }},
    {QT_TRANSLATE_NOOP("StartupSequence", "downloading menus"), "/browser/eng/message.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.messageText = t; }},
    {nullptr, "/browser/eng/pub_url.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.messageUrl = Startup::addressOrEmpty(t); }},
};
constexpr int startupFetchCount = int(sizeof startupFetches / sizeof startupFetches[0]);
} // namespace

StartupSequence::StartupSequence(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context) {}

StartupSequence::~StartupSequence() {
    m_fetches.reset(); // no answer is posted to this object from here on
}

void StartupSequence::start(const QString& argumentText) {
    m_budget = QDeadlineTimer(budgetMs, Qt::PreciseTimer);
    m_values = StartupValues();
    Startup::setSiteAddresses(m_values, m_context.site);
    m_values.startReduced = Startup::wantsReducedStart(Startup::commandLineWords(argumentText));
    // A file of its own that nothing else here reads or writes: written beside start-up, which does not
    // wait for it (a machine-wide folder may take it or not).
    if (const auto [folder, executable] = BrowserButton::programToRegister(); !executable.isEmpty())
        QThreadPool::globalInstance()->start([folder = folder, executable = executable] {
            BrowserButton::registerBrowserButton(folder, executable);
        });
    Startup::chooseProxyPrefix(m_values, m_context.ownProxyPrefix.isEmpty() ? Startup::readOwnProxyPrefix()
                                                                            : m_context.ownProxyPrefix);
    m_values.currentVersion = 9;
    m_values.versionText = QStringLiteral("0");
    // What saves of a killed run left behind goes first; a history file an older version kept in
    // the working folder is taken over.
    HistoryList::takeOverOldFile(QDir::current().filePath(HistoryList::fileName),
                                 AppContext::historyFileName());
    removeLeftoverScratchFiles(AppContext::historyFileName());
    removeLeftoverScratchFiles(settingsFilePath());
    removeLeftoverSettingsScratch();
    // The settings, the history, the bookmarks and the generated pages are the user's alone, also
    // when an older version left them readable by everyone.
    keepToOwner(QFileInfo(settingsFilePath()).absolutePath());
    keepToOwner(AppContext::dataFolder());
    // A program killed during a download left part of a file: it goes.
    for (const QString& cut : DownloadJournal::removeLeftovers(AppContext::dataFolder()))
        qCInfo(logStartup) << "removed what an interrupted download left of" << cut;
    m_context.history.load(AppContext::historyFileName());

    // The test (bounded by its own 3 s, well inside the budget) and the fetches run on a thread of
    // their own; their answers come back here in order.
    QList<StartupFetchThread::Document> documents;
    for (const StartupFetch& fetch : startupFetches)
        documents.append({QUrl(m_context.site.url(QString::fromLatin1(fetch.path))), fetch.access});
    m_fetches = std::make_unique<StartupFetchThread>(
        m_context.onlineProbe, documents, m_budget, this,
        [this](bool online) {
            qCInfo(logStartup) << (online ? "online" : "offline: start-up goes on without the site")
                               << "(probe" << m_context.onlineProbe << ")";
            if (online)
                reachStep(0);
            else
                finish();
        },
        [this](int index, const QString& text) {
            qCInfo(logStartup) << "fetched" << startupFetches[index].path << ":" << text.size()
                               << "characters";
            startupFetches[index].keep(m_values, m_remoteProxy, text);
            reachStep(index + 1);
        });
    m_fetches->start();
}

void StartupSequence::reachStep(int index) {
    if (index == startupFetchCount) {
        emit step(tr("done."));
        if (Startup::adoptRemoteProxyPrefix(m_values, m_remoteProxy))
            // Parentless: it stays up for the user after the loading window has closed and the
            // browser is open.
            m_context.messages().showMessage(nullptr, tr("update complete!"), QStringLiteral("..."),
                                             Messages::Icon::Information);
        finish();
        return;
    }
    if (const char* label = startupFetches[index].label)
        emit step(QCoreApplication::translate("StartupSequence", label));
}

void StartupSequence::finish() {
    m_finished = true;
    m_values.newVersion = Startup::isNewerVersion(m_values.versionText, m_values.currentVersion);
    qCInfo(logStartup) << "done after" << (budgetMs - m_budget.remainingTime()) << "ms; proxy prefix"
                       << m_values.proxyPrefix << (m_values.usesOwnProxy ? "(your own)" : "")
                       << "; new version:" << m_values.newVersion
                       << "; reduced start:" << m_values.startReduced;
    m_context.setStartupValues(m_values);
    if (m_context.redirectRelay)
        m_context.redirectRelay->setGuard(m_context.requestGuard());
    emit finished();
}
