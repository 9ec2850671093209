#include "app/loadingwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"
#include "app/startup.h"
#include "app/startupfetchthread.h"
#include "core/appcontext.h"
#include "core/logging.h"
#include "core/messages.h"
#include "core/twips.h"
#include "core/wholefile.h"
#include "remote/httpfetcher.h"
#include "settings/browserbutton.h"
#include "settings/settings.h"

LoadingWindow::LoadingWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_context(context) {
    setObjectName(QStringLiteral("LoadingWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(Twips(4200), Twips(2370));
    // The background (a soft gradient of our own) and the border are painted by paintEvent: plain
    // painting, no style sheet to parse while start-up waits for the window.
    auto* name = new QLabel(QStringLiteral("Varlo Navigator"), this);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setGeometry(Twips(240), Twips(1200), Twips(3800), Twips(600));

    statusLabel = new QLabel(QStringLiteral("Loading..."), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    statusLabel->setFont(labelFont);
    statusLabel->setWordWrap(true);
    statusLabel->setGeometry(Twips(2040), Twips(120), Twips(2055), Twips(735));
    setLabelColour(Qt::black);

    blinkTimer.setInterval(500);
    connect(&blinkTimer, &QTimer::timeout, this, &LoadingWindow::onBlinkTimer);
    blinkTimer.start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoadingWindow::onBlinkTimer() {
    if (labelBlinkState == 1) {
        setLabelColour(Qt::red);
        labelBlinkState = 0;
    } else {
        setLabelColour(Qt::black);
        labelBlinkState = 1;
    }
}

void LoadingWindow::setLabelColour(const QColor& colour) {
    QPalette colours = statusLabel->palette();
    colours.setColor(QPalette::WindowText, colour);
    statusLabel->setPalette(colours);
}

void LoadingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0, QColor(0xDC, 0xE8, 0xF5));
    background.setColorAt(1, QColor(0x7F, 0xA7, 0xD1));
    painter.fillRect(rect(), background);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void LoadingWindow::setLabel(const QString& text) {
    statusLabel->setText(text);
    emit progress(text);
}

LoadingWindow::~LoadingWindow() {
    m_fetches.reset(); // no answer is posted to this window from here on
}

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

void LoadingWindow::start(const QString& argumentText) {
    m_budget = QDeadlineTimer(StartupBudgetMs, Qt::PreciseTimer);
    StartupValues& values = m_context.values;
    Startup::SetSiteAddresses(values, m_context.site);
    labelBlinkState = 1;
    values.StartReduced = Startup::WantsReducedStart(Startup::CommandLineWords(argumentText));
    BrowserButton::RegisterBrowserButton();
    Startup::ChooseProxyPrefix(values, m_context.ownProxyPrefix.isEmpty() ? Startup::ReadOwnProxyPrefix()
                                                                          : m_context.ownProxyPrefix);
    values.CurrentVersion = 9;
    values.VersionText = QStringLiteral("0");
    // What saves of a killed run left behind goes first; a history file an older version kept in
    // the working folder is taken over.
    HistoryList::TakeOverOldFile(QDir::current().filePath(HistoryList::FileName),
                                 AppContext::historyFileName());
    RemoveLeftoverScratchFiles(AppContext::historyFileName());
    RemoveLeftoverScratchFiles(SettingsFilePath());
    RemoveLeftoverSettingsScratch();
    m_context.history.Load(AppContext::historyFileName());

    // Shown once the event loop runs: the caller may keep this thread busy a while longer (the web
    // engine starts meanwhile), and a window shown then would stay unpainted until it is done. The
    // answers that came in meanwhile are taken first: when they complete start-up, the main window
    // opens at once and this one, which nobody would have seen for more than a frame, never shows.
    QTimer::singleShot(0, this, [this] {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (m_finished)
            return;
        show();
    });

    // The test (bounded by its own 3 s, well inside the budget) and the fetches run on a thread of
    // their own; their answers come back here in order.
    QList<StartupFetchThread::Document> documents;
    for (const StartupFetch& step : StartupFetches)
        documents.append({QUrl(m_context.site.url(QString::fromLatin1(step.path))), step.access});
    m_fetches = std::make_unique<StartupFetchThread>(
        m_context.onlineProbe, documents, m_budget, this,
        [this](bool online) {
            qCInfo(logStartup) << (online ? "online" : "offline: start-up goes on without the site")
                               << "(probe" << m_context.onlineProbe << ")";
            if (online)
                showStep(0);
            else
                finish();
        },
        [this](int index, const QString& text) {
            qCInfo(logStartup) << "fetched" << StartupFetches[index].path << ":" << text.size()
                               << "characters";
            StartupFetches[index].keep(m_context.values, m_remoteProxy, text);
            showStep(index + 1);
        });
    m_fetches->start();
}

void LoadingWindow::showStep(int index) {
    if (index == StartupFetchCount) {
        setLabel(QStringLiteral("done."));
        if (Startup::AdoptRemoteProxyPrefix(m_context.values, m_remoteProxy))
            // Parentless: it stays up for the user after this window has closed and the browser is open.
            m_context.messages().Show(nullptr, QStringLiteral("update complete!"), QStringLiteral("..."),
                                      Messages::Icon::Information);
        finish();
        return;
    }
    if (const char* label = StartupFetches[index].label)
        setLabel(QString::fromLatin1(label));
}

void LoadingWindow::finish() {
    m_finished = true;
    StartupValues& values = m_context.values;
    values.NewVersion = Startup::IsNewerVersion(values.VersionText, values.CurrentVersion);
    qCInfo(logStartup) << "done after" << (StartupBudgetMs - m_budget.remainingTime()) << "ms; proxy prefix"
                       << values.ProxyPrefix << (values.UsesOwnProxy ? "(your own)" : "")
                       << "; new version:" << values.NewVersion << "; reduced start:" << values.StartReduced;
    if (m_context.redirectRelay)
        m_context.redirectRelay->SetGuard(
            std::make_shared<const RequestGuard>(values, m_context.site.root()));
    blinkTimer.stop();
    // The first main window opens before this one closes, so there is never a moment without a window.
    emit finished();
    close();
}
