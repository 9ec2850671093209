/*
 * Shows a small splash window and prepares the start-up values while it is up. The constructor
 * lays out the window and starts the blinking; Form_Load then does the work in one blocking run,
 * filling the values in the context, testing for a connection, fetching eight text documents in
 * turn and closing the window. That run holds the thread, so each change of the label is followed
 * by yieldOnce to let it repaint. Without a connection the fetches are skipped and the values set
 * beforehand stand.
 */
#include "app/chargement_a.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include "app/appcontext.h"
#include "app/startup.h"
#include "app/twips.h"
#include "dialogs/messages.h"
#include "remote/httpfetcher.h"
#include "settings/module6.h"

chargement_a::chargement_a(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_context(context) {
    setObjectName(QStringLiteral("chargement_a"));
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(Twips(4200), Twips(2370));
    setAutoFillBackground(true);
    // The background picture: a soft gradient of our own.
    setStyleSheet(QStringLiteral("chargement_a { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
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

    Label1 = new QLabel(QStringLiteral("Loading..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    Label1->setWordWrap(true);
    Label1->setGeometry(Twips(2040), Twips(120), Twips(2055), Twips(735));
    Label1->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &chargement_a::Timer1_Timer);
    Timer1.start();

    // Puts the middle of the window on the middle of the usable screen area: for a centre at (960,
    // 540) and a window of 280 by 158, rect().center() is (139, 78) and the top left corner goes
    // to (821, 462).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void chargement_a::Timer1_Timer() {
    // State 1 means the text is black and turns red on this tick; 0 means the reverse. At 500 ms a
    // tick, a full blink takes one second.
    if (LabelBlinkState == 1) {
        Label1->setStyleSheet(QStringLiteral("color: #FF0000; background: transparent;"));
        LabelBlinkState = 0;
    } else {
        Label1->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));
        LabelBlinkState = 1;
    }
}

void chargement_a::setLabel(const QString& text) {
    Label1->setText(text);
    emit progress(text);
}

void chargement_a::yieldOnce() {
    // Delivers the events already waiting, such as repaints and timer ticks. Their handlers run
    // inside Form_Load, so they must cope with values that are only partly filled.
    QCoreApplication::processEvents();
}

void chargement_a::Form_Load(const QString& argumentText) {
    StartupValues& values = m_context.values;
    Startup::SetSiteAddresses(values, m_context.site);
    LabelBlinkState = 1;
    values.StartReduced = Startup::WantsReducedStart(Startup::CommandLineWords(argumentText));
    Module6::RegisterBrowserButton();
    // A prefix already in the context wins; ReadOwnProxyPrefix is called only when the context has
    // none.
    Startup::ChooseProxyPrefix(values, m_context.ownProxyPrefix.isEmpty() ? Startup::ReadOwnProxyPrefix()
                                                                          : m_context.ownProxyPrefix);
    values.CurrentVersion = 9;
    // Offline this text stays, and the version comparison at the end weighs "0" against 9.
    values.VersionText = QStringLiteral("0");
    m_context.history.Load(AppContext::historyFileName());

    show();
    yieldOnce();

    // Takes over a test the context already holds, leaving the context's pointer null; with none
    // there, a new one is made from the probe address.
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
        // Kept aside until the last document is in, because adopting it can bring up a message
        // box.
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

    // Runs online and offline alike, and has to follow the version fetch, which replaces the text
    // compared here.
    values.NewVersion = Startup::IsNewerVersion(values.VersionText, values.CurrentVersion);
    Timer1.stop();
    close();
}
