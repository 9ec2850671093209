#include "browser/mainwindowdirectory.h"

#include <QComboBox>
#include <QListWidget>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "core/appcontext.h"

MainWindowDirectory::MainWindowDirectory(AppContext& context) : m_context(context) {}

void MainWindowDirectory::openTypedInFirstWindow(const QString& typed, bool viaProxyPrefix) {
    if (Navigator* window = m_context.firstMainWindow())
        window->openTyped(typed, viaProxyPrefix);
}

void MainWindowDirectory::openDirectlyInFirstWindow(const QString& address) {
    // Skips the address box, so nothing enters the history or the navigation count.
    if (Navigator* window = m_context.firstMainWindow())
        window->pageView()->navigate(address);
}

QString MainWindowDirectory::firstWindowAddress() const {
    Navigator* window = m_context.firstMainWindow();
    return window ? window->pageView()->currentAddress() : QString();
}

void MainWindowDirectory::rereadBookmarks() {
    if (Navigator* window = m_context.firstMainWindow()) {
        // Read again and hidden: the list is current the next time it opens.
        window->bookmarkList()->hide();
        window->refreshBookmarks();
    }
}

PageView* MainWindowDirectory::newWindowForPage() {
    // Its constructor adds it to the context's list, which leads back to follow(); it deletes
    // itself on close.
    auto* window = new Navigator(m_context);
    window->show();
    return window->pageView();
}

void MainWindowDirectory::follow(Navigator* window) {
    connect(window, &Navigator::closing, this, [this](Navigator* closing) {
        // The closing window is still listed until it is deleted.
        const QList<Navigator*> open = m_context.windows();
        if (open.isEmpty() || (open.size() == 1 && open.first() == closing)) {
            if (closing->preferences().clearHistoryAtEnd) {
                m_context.visits().clear();
                m_context.history.clear();
                m_context.saveHistoryNow();
            }
            emit lastWindowClosing();
        }
    });
}
