// The menu and toolbar commands of the main window. Each step runs on its own: a step that fails is
// skipped and the next runs, and no command reports an error beyond the messages named here.
#include <QAction>
#include <QComboBox>
#include <QListWidget>

#include "bookmarks/bookmarkfile.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browser/webprofiles.h"
#include "core/appcontext.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "core/windowlaunchers.h"

namespace {
// Reads the five values of the page's current document into info. When the document does not
// answer (none yet, or a page of our own), info keeps what it held.
void CapturePageInformation(PageView& page, CapturedPageInfo& info) {
    const DocumentInfo document = page.ReadDocument();
    if (!document.valid)
        return;
    // The generated history and cookies pages are not the window's document (the page events keep
    // the one before them), so they leave the captured texts as they were.
    const QString location = document.url;
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString() ||
        location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString())
        return;
    info.defaultCharset = document.defaultCharset;
    info.domain = document.domain;
    info.protocol = document.protocol;
    info.referrer = document.referrer;
    info.security = document.security;
}
} // namespace

namespace {
// The open-file dialog's filter list, in the description|pattern pairs of the old common dialog.
const char* const OpenFileFilter =
    "Fichiers Tous (*.*)|*.*|(*.XML)|*.xml|Fichiers (*.HTM)|*.htm;*.html|Fichiers (*.GIF)|*.gif|"
    "Fichiers (*.JPEG)|*.jpg;*.jpeg|Fichiers (*.PNG)|*.png|Fichiers (*.AU)|*.au|"
    "Fichiers (*.AIFF)|*.aif;*.aiff|Fichiers (*.XBM)|*.xbm|Fichiers (*.TXT)|*.txt";
} // namespace

void Navigator::onMenuCommand(int number) {
    Messages& messages = m_context.messages();
    switch (number) {
    case MenuNew: {
        auto* window = new Navigator(m_context);
        window->show();
        break;
    }
    case MenuOpenFile: {
        FileChooser::Options options;
        options.title = QStringLiteral("Open");
        options.defaultSuffix = QStringLiteral("htm");
        options.filter = FileChooser::FilterFromPairs(QString::fromLatin1(OpenFileFilter));
        const QString path = m_context.fileChooser().OpenFileName(this, options);
        if (!path.isEmpty())
            pageView->Navigate(path);
        break;
    }
    case MenuOpenUrl:
        ShowOpenUrlDialog(m_context, this);
        break;
    case MenuSaveAs:
        pageView->RunCommand(PageView::SaveAs);
        break;
    case MenuPrinterConfig:
        pageView->RunCommand(PageView::PageSetup);
        break;
    case MenuPrintPreview:
        pageView->RunCommand(PageView::PrintPreview);
        break;
    case MenuPrint:
        pageView->RunCommand(PageView::Print);
        break;
    case MenuProperties:
        pageView->RunCommand(PageView::Properties);
        break;
    case MenuForgetAnonymous:
        m_context.profiles().ForgetAnonymousVisits();
        break;
    case MenuQuit:
        close();
        break;
    case MenuCopy:
        pageView->RunCommand(PageView::Copy);
        break;
    case MenuCut:
        pageView->RunCommand(PageView::Cut);
        break;
    case MenuPaste:
        pageView->RunCommand(PageView::Paste);
        break;
    case MenuSelectAll:
        pageView->setFocus();
        pageView->RunCommand(PageView::SelectAll);
        break;
    case MenuFind:
        pageView->setFocus();
        pageView->ShowFind();
        break;
    case MenuLanTools:
        ShowNetworkTools(m_context, this);
        break;
    case MenuPageInfo: {
        // Captures this window's document (a value that cannot be read keeps the older one), then
        // shows. Reading waits on the page; the window may go meanwhile.
        const QPointer<Navigator> alive(this);
        CapturePageInformation(*pageView, m_context.pageInfo);
        if (alive)
            ShowPageInformation(m_context, this);
        break;
    }
    case MenuCookies:
        ShowCookiesPage();
        break;
    case MenuShowHistory:
        ShowHistoryPage();
        break;
    case MenuDeleteHistory:
        DeleteHistory();
        break;
    case MenuBlockPopups:
        SwitchPopups();
        break;
    case MenuContact:
        ShowContactWindow(m_context, this);
        break;
    case MenuAbout:
        ShowAboutBox(m_context, this);
        break;
    case MenuMessage:
        if (const QString& message = m_context.values().MessageText;
            !message.isEmpty() && message != QLatin1String(".")) {
            // No address came with the message: the page in view stays rather than go blank.
            if (!m_context.values().MessageUrl.trimmed().isEmpty())
                pageView->Navigate(m_context.values().MessageUrl);
        } else
            messages.Show(this, QStringLiteral("no new message received"), QStringLiteral("Message..."),
                          Messages::Icon::Information);
        break;
    case MenuVersion:
        if (m_context.values().NewVersion)
            ShowUpdateWindow(m_context, this);
        else
            messages.Show(this, QStringLiteral("no new version available"), QStringLiteral("Update..."),
                          Messages::Icon::Information);
        break;
    default:
        // Titles, submenus and separators do nothing.
        break;
    }
}

void Navigator::onToolbarButton(const QString& key) {
    m_addressBar->stopTyping(); // a command of the toolbar ends typing: the box follows the page again
    Messages& messages = m_context.messages();
    if (key == QLatin1String("back")) {
        if (!pageView->GoBack())
            messages.Show(this, QStringLiteral("Pas de page précédente"), Messages::ApplicationTitle(),
                          Messages::Icon::None);
    } else if (key == QLatin1String("stop")) {
        pageView->Stop();
    } else if (key == QLatin1String("forward")) {
        if (!pageView->GoForward())
            messages.Show(this, QStringLiteral("Pas de page suivante"), Messages::ApplicationTitle(),
                          Messages::Icon::None);
    } else if (key == QLatin1String("reload")) {
        pageView->Refresh();
    } else if (key == QLatin1String("search")) {
        const QString address = m_context.site.url(QStringLiteral("/modules.php?name=Search"));
        m_addressBar->setText(address);
        pageView->Navigate(address);
    } else if (key == QLatin1String("home")) {
        const QString address = m_context.site.url(QStringLiteral("/"));
        m_addressBar->setText(address);
        pageView->Navigate(address);
    } else if (key == QLatin1String("bookmarks")) {
        ToggleBookmarks();
    }
}

void Navigator::onBookmarkMenuEntry(int index) {
    if (index == 1)
        ToggleBookmarks();
    else if (index == 2)
        ShowAddBookmarkWindow(m_context);
}

void Navigator::ToggleBookmarks() {
    if (bookmarkList->isVisible()) {
        bookmarkList->hide();
        return;
    }
    bookmarkList->show();
    placeBookmarks();
    RefreshBookmarks();
}

void Navigator::RefreshBookmarks() {
    bookmarkList->clear();
    bookmarkList->addItems(BookmarkFile::List(AppContext::dataFolder()));
}

void Navigator::placeBookmarks() {
    bookmarkList->setGeometry(pageView->x(), pageView->y(), bookmarkList->width(),
                              qMax(0, pageFrame->height() - 1));
    bookmarkList->raise();
}

void Navigator::openBookmark(const QString& fileName) {
    // A file that vanished, or holds no address, opens nothing and leaves the list as it is.
    const std::optional<QString> address =
        BookmarkFile::Address(AppContext::dataFolder() + QLatin1Char('/') + fileName);
    if (!address)
        return;
    m_addressBar->stopTyping();
    pageView->Navigate(*address);
    ToggleBookmarks();
}
