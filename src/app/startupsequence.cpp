#include "app/startupsequence.h"

#include <QDir>

#include "anonymity/redirectrelay.h"
#include "app/startup.h"
#include "app/startupfetchthread.h"
#include "core/appcontext.h"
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
const StartupFetch StartupFetches[] = {
    {"checking for new version", "/browser/verif/redirecteng.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.RedirectPlain = Startup::AddressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirectseng.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.RedirectSecure = Startup::AddressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirect_free.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.RedirectFreePlain = Startup::AddressOrEmpty(t); }},
    {nullptr, "/browser/verif/redirects_free.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.RedirectFreeSecure = Startup::AddressOrEmpty(t); }},
    {nullptr, "/browser/eng/version.txt", A::Direct,
     [](StartupValues& v, QString&, const QString& t) { v.VersionText = t; }},
    {"downloading connection informations...", "/browser/eng/proxy.txt", A::Direct,
     [](StartupValues&, QString& proxy, const QString& t) { proxy = t; }},
    {"downloading menus", "/browser/eng/message.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.MessageText = t; }},
    {nullptr, "/browser/eng/pub_url.txt", A::SystemDefault,
     [](StartupValues& v, QString&, const QString& t) { v.MessageUrl = Startup::AddressOrEmpty(t); }},
};
constexpr int StartupFetchCount = int(sizeof StartupFetches / sizeof StartupFetches[0]);
} // namespace

StartupSequence::StartupSequence(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context) {}

StartupSequence::~StartupSequence() {
    m_fetches.reset(); // no answer is posted to this object from here on
}

void StartupSequence::start(const QString& argumentText) {
    m_budget = QDeadlineTimer(BudgetMs, Qt::PreciseTimer);
    m_values = StartupValues();
    Startup::SetSiteAddresses(m_values, m_context.site);
    m_values.StartReduced = Startup::WantsReducedStart(Startup::CommandLineWords(argumentText));
    BrowserButton::RegisterBrowserButton();
    Startup::ChooseProxyPrefix(m_values, m_context.ownProxyPrefix.isEmpty() ? Startup::ReadOwnProxyPrefix()
                                                                            : m_context.ownProxyPrefix);
    m_values.CurrentVersion = 9;
    m_values.VersionText = QStringLiteral("0");
    // What saves of a killed run left behind goes first; a history file an older version kept in
    // the working folder is taken over.
    HistoryList::TakeOverOldFile(QDir::current().filePath(HistoryList::FileName),
                                 AppContext::historyFileName());
    RemoveLeftoverScratchFiles(AppContext::historyFileName());
    RemoveLeftoverScratchFiles(SettingsFilePath());
    RemoveLeftoverSettingsScratch();
    m_context.history.Load(AppContext::historyFileName());

    // The test (bounded by its own 3 s, well inside the budget) and the fetches run on a thread of
    // their own; their answers come back here in order.
    QList<StartupFetchThread::Document> documents;
    for (const StartupFetch& fetch : StartupFetches)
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
            qCInfo(logStartup) << "fetched" << StartupFetches[index].path << ":" << text.size()
                               << "characters";
            StartupFetches[index].keep(m_values, m_remoteProxy, text);
            reachStep(index + 1);
        });
    m_fetches->start();
}

void StartupSequence::reachStep(int index) {
    if (index == StartupFetchCount) {
        emit step(QStringLiteral("done."));
        if (Startup::AdoptRemoteProxyPrefix(m_values, m_remoteProxy))
            // Parentless: it stays up for the user after the loading window has closed and the
            // browser is open.
            m_context.messages().Show(nullptr, QStringLiteral("update complete!"), QStringLiteral("..."),
                                      Messages::Icon::Information);
        finish();
        return;
    }
    if (const char* label = StartupFetches[index].label)
        emit step(QString::fromLatin1(label));
}

void StartupSequence::finish() {
    m_finished = true;
    m_values.NewVersion = Startup::IsNewerVersion(m_values.VersionText, m_values.CurrentVersion);
    qCInfo(logStartup) << "done after" << (BudgetMs - m_budget.remainingTime()) << "ms; proxy prefix"
                       << m_values.ProxyPrefix << (m_values.UsesOwnProxy ? "(your own)" : "")
                       << "; new version:" << m_values.NewVersion
                       << "; reduced start:" << m_values.StartReduced;
    m_context.setStartupValues(m_values);
    if (m_context.redirectRelay)
        m_context.redirectRelay->SetGuard(m_context.requestGuard());
    emit finished();
}
