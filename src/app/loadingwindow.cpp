#include "app/loadingwindow.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include "app/startup.h"
#include "core/appcontext.h"
#include "core/messages.h"
#include "core/twips.h"
#include "remote/httpfetcher.h"
#include "settings/browserbutton.h"

LoadingWindow::LoadingWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_context(context) {
    setObjectName(QStringLiteral("LoadingWindow"));
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(Twips(4200), Twips(2370));
    setAutoFillBackground(true);
    // The background picture: a soft gradient of our own.
    setStyleSheet(QStringLiteral("LoadingWindow { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #DCE8F5, stop:1 #7FA7D1); }"));
    auto* border = new QFrame(this);
    border->setGeometry(0, 0, Twips(4215), Twips(2390));
    border->setStyleSheet(QStringLiteral("border: 2px solid #404040; background: transparent;"));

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
    statusLabel->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));

    blinkTimer.setInterval(500);
    connect(&blinkTimer, &QTimer::timeout, this, &LoadingWindow::onBlinkTimer);
    blinkTimer.start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoadingWindow::onBlinkTimer() {
    if (labelBlinkState == 1) {
        statusLabel->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
        labelBlinkState = 0;
    } else {
        statusLabel->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));
        labelBlinkState = 1;
    }
}

void LoadingWindow::setLabel(const QString& text) {
    statusLabel->setText(text);
    emit progress(text);
}

void LoadingWindow::yieldOnce() {
    QCoreApplication::processEvents();
}

void LoadingWindow::run(const QString& argumentText) {
    StartupValues& values = m_context.values;
    Startup::SetSiteAddresses(values, m_context.site);
    labelBlinkState = 1;
    values.StartReduced = Startup::WantsReducedStart(Startup::CommandLineWords(argumentText));
    BrowserButton::RegisterBrowserButton();
    Startup::ChooseProxyPrefix(values, m_context.ownProxyPrefix.isEmpty() ? Startup::ReadOwnProxyPrefix()
                                                                          : m_context.ownProxyPrefix);
    values.CurrentVersion = 9;
    values.VersionText = QStringLiteral("0");
    m_context.history.Load(AppContext::historyFileName());

    show();
    yieldOnce();

    std::shared_ptr<OnlineTest> onlineTest = std::move(m_context.startupOnlineTest);
    if (!onlineTest)
        onlineTest = std::make_shared<OnlineTest>(m_context.onlineProbe);
    if (onlineTest->Result()) {
        const SiteAddress& site = m_context.site;
        // One fetcher per kind of access for all eight documents: their connections are reused.
        using A = HttpFetcher::Access;
        HttpFetcher direct(A::Direct), systemDefault(A::SystemDefault);
        auto fetch = [&](const char* path, A access) {
            return (access == A::Direct ? direct : systemDefault)
                .Fetch(QUrl(site.url(QString::fromLatin1(path))));
        };
        setLabel(QStringLiteral("checking for new version"));
        yieldOnce();
        values.RedirectPlain =
            Startup::AddressOrEmpty(fetch("/browser/verif/redirecteng.txt", A::SystemDefault));
        values.RedirectSecure =
            Startup::AddressOrEmpty(fetch("/browser/verif/redirectseng.txt", A::SystemDefault));
        values.RedirectFreePlain =
            Startup::AddressOrEmpty(fetch("/browser/verif/redirect_free.txt", A::SystemDefault));
        values.RedirectFreeSecure =
            Startup::AddressOrEmpty(fetch("/browser/verif/redirects_free.txt", A::SystemDefault));
        values.VersionText = fetch("/browser/eng/version.txt", A::Direct);
        setLabel(QStringLiteral("downloading connection informations..."));
        yieldOnce();
        const QString remoteProxy = fetch("/browser/eng/proxy.txt", A::Direct);
        setLabel(QStringLiteral("downloading menus"));
        yieldOnce();
        values.MessageText = fetch("/browser/eng/message.txt", A::SystemDefault);
        values.MessageUrl = Startup::AddressOrEmpty(fetch("/browser/eng/pub_url.txt", A::SystemDefault));
        setLabel(QStringLiteral("done."));
        yieldOnce();
        if (Startup::AdoptRemoteProxyPrefix(values, remoteProxy))
            m_context.messages().Show(this, QStringLiteral("update complete!"), QStringLiteral("..."),
                                      Messages::Icon::Information);
    }

    values.NewVersion = Startup::IsNewerVersion(values.VersionText, values.CurrentVersion);
    blinkTimer.stop();
    close();
}
