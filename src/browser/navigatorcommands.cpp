// The menu and m_toolbar commands of the main window. Each step runs on its own: a step that fails is
// skipped and the next runs, and no command reports an error beyond the messages named here.
#include <QAction>
#include <QComboBox>
#include <QListWidget>

#include "bookmarks/bookmarkfile.h"
#include "bookmarks/bookmarktree.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browser/sessionkeeper.h"
#include "browser/webprofiles.h"
#include "core/appcontext.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "core/windowlaunchers.h"
#include "dialogs/bookmarkswindow.h"
#include "dialogs/historywindow.h"
#include "dialogs/preferenceswindow.h"
#include "dialogs/sharedwindow.h"

namespace {
// Reads the five values of the page's current document into info. When the document does not
// answer (none yet, or a page of our own), info keeps what it held.
void capturePageInformation(PageView& page, CapturedPageInfo& info) {
    const DocumentInfo document = page.readDocument();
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
const char* const openFileFilter =
    "Fichiers Tous (*.*)|*.*|(*.XML)|*.xml|Fichiers (*.HTM)|*.htm;*.html|Fichiers (*.GIF)|*.gif|"
    "Fichiers (*.JPEG)|*.jpg;*.jpeg|Fichiers (*.PNG)|*.png|Fichiers (*.AU)|*.au|"
    "Fichiers (*.AIFF)|*.aif;*.aiff|Fichiers (*.XBM)|*.xbm|Fichiers (*.TXT)|*.txt";
} // namespace

void Navigator::takeAction(Command command, QAction* action) {
    m_actions.at(std::size_t(command)) = action;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
}

void Navigator::runCommand(Command command) {
    Messages& messages = m_context.messages();
    switch (command) {
    case Command::NewWindow: {
        auto* window = new Navigator(m_context);
        window->show();
        break;
    }
    case Command::NewTab:
        openTab(m_preferences.startAddress(), true);
        m_addressBar->focusForTyping();
        break;
    case Command::CloseTab:
        closeTab(tabOnView());
        break;
    case Command::ReopenClosedTab:
        reopenClosedTab();
        break;
    case Command::RestoreSession:
        m_context.sessions().restore(this);
        break;
    case Command::OpenFile: {
        FileChooser::Options options;
        options.title = tr("Open");
        options.defaultSuffix = QStringLiteral("htm");
        options.filter = FileChooser::filterFromPairs(QString::fromLatin1(openFileFilter));
        const QString path = m_context.fileChooser().openFileName(this, options);
        if (!path.isEmpty())
            m_pageView->navigate(path);
        break;
    }
    case Command::OpenUrl:
        showOpenUrlDialog(m_context, this);
        break;
    case Command::SaveAs:
        m_pageView->runCommand(PageView::Command::SaveAs);
        break;
    case Command::PrinterSetup:
        m_pageView->runCommand(PageView::Command::PageSetup);
        break;
    case Command::PrintPreview:
        m_pageView->runCommand(PageView::Command::PrintPreview);
        break;
    case Command::Print:
        m_pageView->runCommand(PageView::Command::Print);
        break;
    case Command::Properties:
        m_pageView->runCommand(PageView::Command::Properties);
        break;
    case Command::ForgetAnonymousVisits:
        m_context.profiles().forgetAnonymousVisits();
        break;
    case Command::Quit:
        close();
        break;
    case Command::Copy:
        m_pageView->runCommand(PageView::Command::Copy);
        break;
    case Command::Cut:
        m_pageView->runCommand(PageView::Command::Cut);
        break;
    case Command::Paste:
        m_pageView->runCommand(PageView::Command::Paste);
        break;
    case Command::SelectAll:
        m_pageView->setFocus();
        m_pageView->runCommand(PageView::Command::SelectAll);
        break;
    case Command::Find:
        m_pageView->setFocus();
        m_pageView->showFind();
        break;
    case Command::NetworkTools:
        showNetworkTools(m_context, this);
        break;
    case Command::PageInfo: {
        // Captures this window's document (a value that cannot be read keeps the older one), then
        // shows. Reading waits on the page; the window may go meanwhile.
        const QPointer<Navigator> alive(this);
        capturePageInformation(*m_pageView, m_context.pageInfo);
        if (alive)
            showPageInformation(m_context, this);
        break;
    }
    case Command::Cookies:
        showCookiesPage();
        break;
    case Command::PageRequests:
        showPageRequests();
        break;
    case Command::ShowHistory:
        showHistoryPage();
        break;
    case Command::DeleteHistory:
        deleteHistory();
        break;
    case Command::AllHistory:
        showSharedWindow<HistoryWindow>(m_context.historyWindow, [this] {
            return new HistoryWindow(m_context.visits(), m_context.messages());
        });
        break;
    case Command::Preferences:
        showSharedWindow<PreferencesWindow>(m_context.preferencesWindow, [this] {
            AppContext* context = &m_context;
            return new PreferencesWindow(m_context.messages(), m_context.fileChooser(),
                                         [context](const Preferences& chosen, const Preferences& before) {
                                             context->applyPreferences(chosen, before);
                                         });
        });
        break;
    case Command::Bookmarks:
        showSharedWindow<BookmarksWindow>(m_context.bookmarksWindow, [this] {
            AppContext* context = &m_context;
            return new BookmarksWindow(AppContext::dataFolder(), m_context.messages(),
                                       m_context.fileChooser(), [context] {
                                           for (Navigator* window : context->windows())
                                               window->refreshBookmarks();
                                       });
        });
        break;
    case Command::BlockPopups:
        switchPopups();
        break;
    case Command::Contact:
        showContactWindow(m_context, this);
        break;
    case Command::About:
        showAboutBox(m_context, this);
        break;
    case Command::Message:
        if (const QString& message = m_context.values().messageText;
            !message.isEmpty() && message != QLatin1String(".")) {
            // No address came with the message: the page in view stays rather than go blank.
            if (!m_context.values().messageUrl.trimmed().isEmpty())
                m_pageView->navigate(m_context.values().messageUrl);
        } else
            messages.showMessage(this, tr("no new message received"), tr("Message..."),
                                 Messages::Icon::Information);
        break;
    case Command::Version:
        if (m_context.values().newVersion)
            showUpdateWindow(m_context, this);
        else
            messages.showMessage(this, tr("no new version available"), tr("Update..."),
                                 Messages::Icon::Information);
        break;
    case Command::Stop:
    case Command::Back:
    case Command::Forward:
    case Command::Reload:
    case Command::Search:
    case Command::Home:
    case Command::ToggleBookmarks:
        runToolbarCommand(command);
        break;
    case Command::ShowBookmarks:
        toggleBookmarks();
        break;
    case Command::AddBookmark:
        showAddBookmarkWindow(m_context);
        break;
    }
}

void Navigator::runToolbarCommand(Command command) {
    m_addressBar->stopTyping(); // a command of the m_toolbar ends typing: the box follows the page again
    Messages& messages = m_context.messages();
    switch (command) {
    case Command::Back:
        if (!m_pageView->goBack())
            messages.showMessage(this, tr("Pas de page précédente"), Messages::applicationTitle(),
                                 Messages::Icon::None);
        break;
    case Command::Stop:
        m_pageView->stopLoading();
        break;
    case Command::Forward:
        if (!m_pageView->goForward())
            messages.showMessage(this, tr("Pas de page suivante"), Messages::applicationTitle(),
                                 Messages::Icon::None);
        break;
    case Command::Reload:
        m_pageView->refresh();
        break;
    case Command::Search:
    case Command::Home: {
        const QString address = m_context.site.url(
            command == Command::Search ? QStringLiteral("/modules.php?name=Search") : QStringLiteral("/"));
        m_addressBar->setText(address);
        m_pageView->navigate(address);
        break;
    }
    case Command::ToggleBookmarks:
        toggleBookmarks();
        break;
    default:
        break;
    }
}

void Navigator::toggleBookmarks() {
    if (m_bookmarkList->isVisible()) {
        m_bookmarkList->hide();
        return;
    }
    m_bookmarkList->show();
    placeBookmarks();
    refreshBookmarks();
}

void Navigator::refreshBookmarks() {
    m_bookmarkList->clear();
    // The folder's own bookmarks, then those of its folders ("Travel/Paris.url").
    m_bookmarkList->addItems(BookmarkTree::files(AppContext::dataFolder()));
}

void Navigator::placeBookmarks() {
    m_bookmarkList->setGeometry(m_pageView->x(), m_pageView->y(), m_bookmarkList->width(),
                                qMax(0, m_pageFrame->height() - 1));
    m_bookmarkList->raise();
}

void Navigator::openBookmark(const QString& fileName) {
    // A file that vanished, or holds no address, opens nothing and leaves the list as it is.
    const std::optional<QString> address =
        BookmarkFile::address(AppContext::dataFolder() + QLatin1Char('/') + fileName);
    if (!address)
        return;
    m_addressBar->stopTyping();
    m_pageView->navigate(*address);
    toggleBookmarks();
}
