#include "browser/navigator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include "anonymity/proxyaddressing.h"
#include "anonymity/requestguard.h"
#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/keyboardstate.h"
#include "browser/menubar.h"
#include "browser/menuicons.h"
#include "browser/pagedialogs.h"
#include "browser/pageview.h"
#include "dialogs/messages.h"
#include "popups/popupswitch.h"
#include "remote/httpfetcher.h"
#include "settings/settings.h"

namespace {
const QString Op = QStringLiteral("op");
const QString WindowColour = QStringLiteral("#E0E0E0");
const QString FlashColour = QStringLiteral("#C0C0C0");
constexpr int PanelCount = 6;
constexpr int FrameTop = 100;
constexpr int FrameLeft = 1;
} // namespace

Navigator::Navigator(AppContext& context, QWidget* parent) : Navigator(context, std::nullopt, parent) {}

Navigator::Navigator(AppContext& context, std::optional<bool> anonymous, QWidget* parent)
    : QWidget(parent), m_context(context), m_inheritedMode(anonymous) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Navigator"));
    setWindowTitle(QStringLiteral("Varlo"));
    m_context.addWindow(this);
    buildControls();
    setUp();
}

Navigator::~Navigator() {
    m_context.removeWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Controls

void Navigator::buildControls() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(WindowColour));
    setPalette(colours);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    XP = new MenuBar(m_menuBar, this);
    connect(XP, &MenuBar::Click, this, &Navigator::XP_Click);

    buildToolbar();

    Toolbar1 = new QFrame(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));

    Label2 = new QLabel(QStringLiteral("Url:"), this);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    labelFont.setUnderline(true);
    Label2->setFont(labelFont);

    Adresse = new QComboBox(this);
    Adresse->setObjectName(QStringLiteral("Adresse"));
    Adresse->setEditable(true);
    Adresse->setInsertPolicy(QComboBox::NoInsert);
    QFont boxFont(QStringLiteral("Tahoma"));
    boxFont.setPointSizeF(9.75);
    Adresse->setFont(boxFont);
    Adresse->setToolTip(QStringLiteral("Tapez ici l'adresse du site que vous voulez visiter"));
    Adresse->setEditText(QString::fromLatin1(DefaultStartPage));
    Adresse->lineEdit()->installEventFilter(this);

    Acces = new QPushButton(QStringLiteral("&GO"), this);
    Acces->setObjectName(QStringLiteral("Acces"));
    QFont goFont(QStringLiteral("Arial"));
    goFont.setPointSizeF(14.25);
    goFont.setBold(true);
    Acces->setFont(goFont);
    Acces->setToolTip(QStringLiteral("Go!"));
    // Enter in the address box must not press GO.
    Acces->setAutoDefault(false);
    Acces->setDefault(false);
    setGoColour(WindowColour);
    connect(Acces, &QPushButton::clicked, this, &Navigator::Acces_Click);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid #C0C0C0; }"));

    Browser = new PageView(QWebEngineProfile::defaultProfile(), this);
    m_context.downloads(); // files that pages start downloading are asked for and saved there
    Browser->setObjectName(QStringLiteral("Browser"));
    connect(Browser, &PageView::DownloadBegin, this, &Navigator::Browser_DownloadBegin);
    connect(Browser, &PageView::DownloadComplete, this, &Navigator::Browser_DownloadComplete);
    connect(Browser, &PageView::TitleChange, this, &Navigator::Browser_TitleChange);
    connect(Browser, &PageView::NewWindow2, this, &Navigator::Browser_NewWindow2, Qt::DirectConnection);
    Browser->setDialogHandler(
        [this](PageView* view, int command) { return m_context.pageDialogs().Run(view, command); });

    Favoris = new QListWidget(this);
    Favoris->setObjectName(QStringLiteral("Favoris"));
    Favoris->setStyleSheet(QStringLiteral("QListWidget#Favoris { background: #FFE0C0; }"));
    Favoris->setFixedWidth(Twips(2895));
    Favoris->hide();
    // Where a single click also activates, both signals come for one click: the first opens the
    // bookmark and hides the list, so the second must not open it again (and show the list).
    auto openListed = [this](QListWidgetItem* item) {
        if (Favoris->isVisible())
            Favoris_Click(item->text());
    };
    connect(Favoris, &QListWidget::itemClicked, this, openListed);
    connect(Favoris, &QListWidget::itemActivated, this, openListed);

    buildStatusBar();

    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, [this] { Browser->SetOffline(false); });
    Timer1.start();
    Timer5.setInterval(50);
    connect(&Timer5, &QTimer::timeout, this, [this] {
        showMinimized();
        Timer5.stop();
    });
    Timer7.setInterval(5000);
    connect(&Timer7, &QTimer::timeout, this, &Navigator::sendUsageLog);
    Timer8.setInterval(250);
    connect(&Timer8, &QTimer::timeout, this, &Navigator::Timer8_Timer);
}

void Navigator::buildToolbar() {
    Toolbarre = new QToolBar(this);
    Toolbarre->setObjectName(QStringLiteral("Toolbarre"));
    Toolbarre->setIconSize(QSize(24, 24));
    Toolbarre->setMovable(false);
    Toolbarre->setFloatable(false);

    struct Button {
        const char* key;
        const char* tip;
        int image;
    };
    auto add = [this](const Button& b) {
        QAction* action = Toolbarre->addAction(ToolbarImage(b.image), QString());
        const QString key = QString::fromLatin1(b.key);
        action->setObjectName(key);
        action->setData(key);
        if (b.tip)
            action->setToolTip(QString::fromLatin1(b.tip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbarre_ButtonClick(key); });
        return action;
    };
    add({"arret", "Stop", 1});
    Toolbarre->addSeparator();
    add({"precedent", nullptr, 2});
    add({"suivant", nullptr, 3});
    Toolbarre->addSeparator();
    add({"actu", nullptr, 4});
    add({"search", "Find on Quintra.Net", 5});
    Toolbarre->addSeparator();
    add({"Home", nullptr, 7});

    // The bookmark button: a click toggles the list; its arrow opens the two entries.
    QAction* favoris = add({"favoris", nullptr, 6});
    auto* menu = new QMenu(this);
    QAction* show = menu->addAction(QStringLiteral("Show Bookmarks"));
    show->setObjectName(QStringLiteral("Afficher"));
    connect(show, &QAction::triggered, this, [this] { Toolbarre_ButtonMenuClick(1); });
    QAction* addLink = menu->addAction(QStringLiteral("Add a new bookmark"));
    addLink->setObjectName(QStringLiteral("ajoutlien"));
    connect(addLink, &QAction::triggered, this, [this] { Toolbarre_ButtonMenuClick(2); });
    favoris->setMenu(menu);
    m_bookmarkButton = qobject_cast<QToolButton*>(Toolbarre->widgetForAction(favoris));
    if (m_bookmarkButton)
        m_bookmarkButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The two modes sit on the toolbar, one above the other.
    m_modes = new QWidget(this);
    auto* modes = new QVBoxLayout(m_modes);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    Option1 = new QRadioButton(QStringLiteral("Anonymous Surf"), m_modes);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Normal Surf"), m_modes);
    Option2->setObjectName(QStringLiteral("Option2"));
    modes->addWidget(Option1);
    modes->addWidget(Option2);
    // The checked button is the mode, however it got checked (a click, the keyboard, a screen reader).
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
}

void Navigator::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 1; i <= PanelCount; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Panels 1 to 3 are wide enough for the longest text each shows, so none is cut off.
        static const char* const longest[] = {" Loading ...", "Authorize Popups",
                                              "Anonymous Surfing Disabled"};
        int minimum = i < PanelCount ? Twips(1440) : 0;
        if (i <= 3)
            minimum = qMax(minimum,
                           panel->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[i - 1])) + 12);
        panel->setMinimumWidth(minimum);
        StatusBar1->addWidget(panel, i == PanelCount ? 1 : 0);
        m_panels.append(panel);
    }
    updateClock();
    // Clock, date and Num Lock are kept by the status bar itself.
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &Navigator::updateClock);
    m_clock.start();
}

void Navigator::updateClock() {
    m_panels[3]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    m_panels[4]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    const std::optional<bool> numLock = NumLockIsOn();
    m_panels[5]->setText(numLock.value_or(false) ? QStringLiteral("Num") : QString());
}

QString Navigator::PanelText(int panel) const {
    return panel >= 1 && panel <= PanelCount ? m_panels.at(panel - 1)->text() : QString();
}

void Navigator::SetPanelText(int panel, const QString& text) {
    if (panel >= 1 && panel <= PanelCount)
        m_panels.at(panel - 1)->setText(text);
}

void Navigator::buildMenu() {
    using K = MenuBar::Kind;
    const StartupValues& v = m_context.values;
    const QKeySequence none;
    auto ctrl = [](char letter) { return QKeySequence(QStringLiteral("Ctrl+%1").arg(QLatin1Char(letter))); };
    XP->Add({}, "fichier", K::Title, "&File");
    XP->Add("fichier", "nvlfenetre", K::Item, "&New", GetMenuIcon("new"), ctrl('N'));
    XP->Add("fichier", "ouvrir", K::Submenu, "&Open...", GetMenuIcon("open"));
    XP->Add("ouvrir", "ouvfichier", K::Item, "&File", GetMenuIcon("openfile"));
    XP->Add("ouvrir", "ouvurl", K::Item, "&Url", GetMenuIcon("openurl"));
    XP->Add("fichier", "save", K::Item, "&Save as", GetMenuIcon("save"), ctrl('S'));
    XP->Add("fichier", {}, K::Separator, {});
    XP->Add("fichier", "configprinter", K::Item, "&Printer configuration", GetMenuIcon("printsetup"));
    XP->Add("fichier", "previewprinter", K::Item, "&Print preview", GetMenuIcon("printpreview"));
    XP->Add("fichier", "print", K::Item, "&Print", GetMenuIcon("print"), ctrl('P'));
    XP->Add("fichier", {}, K::Separator, {});
    XP->Add("fichier", "props", K::Item, "&Properties", GetMenuIcon("props"));
    XP->Add("fichier", "quit", K::Item, "&Quit", GetMenuIcon("quit"), ctrl('Q'));
    XP->Add({}, "edition", K::Title, "&Edit");
    XP->Add("edition", "copier", K::Item, "&Copy", QIcon(), ctrl('C'));
    XP->Add("edition", "couper", K::Item, "&Cut", QIcon(), ctrl('X'));
    XP->Add("edition", "coller", K::Item, "&Paste", QIcon(), ctrl('V'));
    XP->Add("edition", {}, K::Separator, {});
    XP->Add("edition", "selectall", K::Item, "&Select All", QIcon(), ctrl('A'));
    XP->Add("edition", "search", K::Item, "Find on this page", GetMenuIcon("find"), ctrl('F'));
    XP->Add({}, "outils", K::Title, "&Tools");
    XP->Add("outils", "reseaux", K::Item, "&Lan Tools", GetMenuIcon("reseaux"));
    XP->Add("outils", "pageinfos", K::Item, "&Page informations", GetMenuIcon("infos_page"));
    XP->Add("outils", "cookieinfos", K::Item, "&Cookies informations", GetMenuIcon("infos_page"));
    XP->Add("outils", {}, K::Separator, {});
    XP->Add("outils", "story", K::Submenu, "&navigation history options");
    XP->Add("story", "affhistorique", K::Item, "&show navigation history", GetMenuIcon("ok"));
    XP->Add("story", "deletehistorique", K::Item, "&delete navigation history", GetMenuIcon("no"));
    XP->Add("outils", "popups", K::Check, "&Block Popups");
    XP->Add({}, "?", K::Title, "?");
    XP->Add("?", "contact", K::Item, "&Contact Us", GetMenuIcon("contact"), ctrl('I'));
    // Ctrl+P belongs to "&Print"; "&About" shows the same combination but one key fires one entry.
    XP->Add("?", "propos", K::Item, "&About", GetMenuIcon("qui"), none, QStringLiteral("Ctrl+P"));
    XP->Add({}, "messagepub", K::BarItem, v.MessageText);
    XP->Add({}, "version", K::BarItem,
            v.NewVersion ? QStringLiteral("A new version is available here") : QStringLiteral("."));
}

// ---------------------------------------------------------------------------------------------
// Set-up, layout, close

void Navigator::setUp() {
    m_context.BlinkPhase = 0;
    Timer7.start();
    if (m_context.values.MessageText.isEmpty())
        m_context.values.MessageText = QStringLiteral(".");
    buildMenu();

    // From here on a step that fails is skipped and the next one runs; none of them throws.
    SurfAnonyme = m_inheritedMode.value_or(ReadBooleanChoice(QStringLiteral("surf"), false));
    popup = ReadBooleanChoice(QStringLiteral("popup"), true);

    // Checking a button of the fresh window runs its mode switch (both start unchecked).
    (SurfAnonyme ? Option1 : Option2)->setChecked(true);

    const PopupSwitch::State popups = PopupSwitch::AtSetUp(popup);
    XP->SetCheckState(MenuBlockPopups, popups.checkState);
    SetPanelText(2, popups.panel);

    resize(Twips(8000), Twips(5000));

    const QString paub = ReadSetting(Op, QStringLiteral("paub"), QStringLiteral("True"));
    if (TextToBoolean(paub).value_or(true)) {
        Browser->Navigate(m_context.site.url(QStringLiteral("/browser/eng/pub.html")));
        WriteSetting(Op, QStringLiteral("paub"), QStringLiteral("False"));
    } else {
        Browser->Navigate(QString::fromLatin1(DefaultStartPage));
    }

    layOut();

    const HistoryList& history = m_context.history;
    for (int i = 0; i < history.HistoryIndex && i < HistoryList::Slots; ++i)
        Adresse->addItem(history.NavigationHistory.at(i));
    Adresse->setEditText(QString::fromLatin1(DefaultStartPage));

    if (m_context.values.StartReduced)
        Timer5.start();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void Navigator::layOut() {
    const int width = this->width();
    const int height = this->height();
    if (width == 0)
        return;
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    Toolbarre->setGeometry(0, Twips(375), qMax(width, 2000), Twips(600));
    m_modes->setGeometry(Twips(4800), Twips(375), m_modes->sizeHint().width(), Twips(600));
    m_modes->raise();
    Toolbar1->setGeometry(0, Twips(960), qMax(width, 2000), Twips(540));
    Label2->setGeometry(Twips(120), Twips(1140), Label2->sizeHint().width(), Label2->sizeHint().height());
    Adresse->setGeometry(Twips(960), Twips(1080), Twips(8415), Twips(360));
    Acces->setGeometry(Twips(9480), Twips(1080), Twips(645), Twips(360));

    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height - statusHeight, width, statusHeight);

    // A window too small for the page area keeps the last sizes that fitted.
    const int frameWidth = width - 1;
    const int frameHeight = height - statusHeight - FrameTop;
    if (frameWidth > 3 && frameHeight > 3) {
        Shape1->setGeometry(FrameLeft, FrameTop, frameWidth, frameHeight);
        Browser->setGeometry(FrameLeft + 1, FrameTop + 1, frameWidth - 3, frameHeight - 3);
    }
    placeBookmarks();
}

void Navigator::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        WriteSetting(Op, QStringLiteral("surf"), BooleanToText(SurfAnonyme));
        WriteSetting(Op, QStringLiteral("popup"), BooleanToText(popup));
        m_context.history.Save(AppContext::historyFileName());
        emit closing(this);
    }
    event->accept();
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Adresse->lineEdit() && event->type() == QEvent::KeyPress) {
        // Any key starts the GO button flashing; none opens the address by itself.
        Timer8.start();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Address row

void Navigator::setGoColour(const QString& colour) {
    if (colour.isEmpty())
        Acces->setStyleSheet(QString());
    else
        Acces->setStyleSheet(QStringLiteral("QPushButton#Acces { background-color: %1; }").arg(colour));
}

void Navigator::Acces_Click() {
    OpenAddressBox(false);
}

void Navigator::OpenAddressBox(bool viaProxyPrefix) {
    Timer8.stop();
    setGoColour(QString()); // the system's button face

    const StartupValues& values = m_context.values;
    Adresse->setEditText(RemoveOldProxyPrefix(values, Adresse->currentText()));
    m_context.history.BeginRecord();
    const QString typed = Adresse->currentText();
    const QString bare = MakeBareAddress(typed);
    // The user's own proxy is reached directly; the site's redirect page would pick the maker's.
    if (Option1->isChecked())
        Browser->Navigate(viaProxyPrefix || values.UsesOwnProxy ? MakeProxyAddress(values, bare)
                                                                : MakeRedirectAddress(values, bare));
    else
        Browser->Navigate(typed);
    Adresse->addItem(typed);
    Adresse->setEditText(typed);
    m_context.history.FinishRecord(typed);
    CountNavigation();
}

void Navigator::CountNavigation() {
    // A count that is not a number starts again from 0.
    const QString stored = ReadSetting(Op, QStringLiteral("puba"), QStringLiteral("0"));
    const int count = TextToInt16(stored).value_or(0) + 1;
    if (count > 30) {
        WriteSetting(Op, QStringLiteral("puba"), QStringLiteral("0"));
        ShowSupportWindow(m_context);
    } else {
        WriteSetting(Op, QStringLiteral("puba"), QString::number(count));
    }
}

void Navigator::Timer8_Timer() {
    if (m_context.BlinkPhase == 0) {
        setGoColour(FlashColour);
        m_context.BlinkPhase = 1;
    } else {
        setGoColour(QString());
        m_context.BlinkPhase = 0;
    }
}

void Navigator::Option1_Click() {
    setAnonymous(true);
    SetPanelText(3, QStringLiteral("Anonymous Surfing Enabled"));
}

void Navigator::Option2_Click() {
    setAnonymous(false);
    SetPanelText(3, QStringLiteral("Anonymous Surfing Disabled"));
}

void Navigator::setAnonymous(bool anonymous) {
    SurfAnonyme = anonymous;
    if (anonymous == Browser->IsGuarded())
        return;
    Browser->SetRequestGuard(
        anonymous ? std::make_shared<const RequestGuard>(m_context.values, m_context.site.root()) : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Page events

void Navigator::Browser_DownloadBegin() {
    SetPanelText(1, QStringLiteral(" Loading ..."));
}

void Navigator::Browser_DownloadComplete() {
    SetPanelText(1, QStringLiteral(" Complete."));
}

void Navigator::Browser_TitleChange() {
    const QString location = Browser->LocationURL();
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString()) {
        Adresse->setEditText(QStringLiteral("History of navigation"));
        setWindowTitle(QStringLiteral("Historique"));
        return;
    }
    if (location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString()) {
        Adresse->setEditText(QStringLiteral("Cookies information"));
        setWindowTitle(QStringLiteral("Cookies"));
        return;
    }
    Adresse->setEditText(MakeDisplayAddress(m_context.values, location));
    html = Browser->Document();
    setWindowTitle(PopupSwitch::Caption(html.title, popup));
}

void Navigator::Browser_NewWindow2(NewWindowRequest* request) {
    if (PopupSwitch::Refuses(XP->CheckState(MenuBlockPopups))) {
        request->cancel = true;
        return;
    }
    // The window comes up in this window's mode, guarded before its first request when anonymous.
    auto* window = new Navigator(m_context, SurfAnonyme);
    window->show();
    window->setWindowState(Qt::WindowNoState);
    request->target = window->Browser;
}

void Navigator::SwitchPopups() {
    const PopupSwitch::State state = PopupSwitch::AfterSwitch(XP->CheckState(MenuBlockPopups));
    XP->SetCheckState(MenuBlockPopups, state.checkState);
    popup = state.popup;
    // Blocking shows in the caption from the next title on; unblocking clears it at once.
    if (popup)
        setWindowTitle(PopupSwitch::WithoutSuffix(windowTitle()));
    SetPanelText(2, state.panel);
}

// ---------------------------------------------------------------------------------------------
// History and cookie pages

void Navigator::ShowHistoryPage() {
    const QString path = AppContext::historyPagePath();
    HistoryList::WritePage(path, m_context.history.BuildHistoryPage());
    Browser->Navigate(path);
}

void Navigator::DeleteHistory() {
    m_context.history.Clear();
    m_context.messages().Show(this,
                              QStringLiteral("Changes will take effect on the next start of Varlo Navigator"),
                              QStringLiteral("History..."), Messages::Icon::Information);
}

void Navigator::ShowCookiesPage() {
    const DocumentInfo document = Browser->ReadDocument();
    if (document.valid)
        html = document;
    const QString path = AppContext::cookiesPagePath();
    HistoryList::WritePage(path, HistoryList::BuildCookiesPage(html.cookie));
    Browser->Navigate(path);
}

// ---------------------------------------------------------------------------------------------
// Usage log

void Navigator::sendUsageLog() {
    Timer7.stop();
    if (IsOnline(m_context.onlineProbe))
        HttpFetcher(HttpFetcher::Access::Direct)
            .Fetch(QUrl(m_context.site.url(QStringLiteral("/browser/log/log_v_2_6/eng/log.php"))));
}
