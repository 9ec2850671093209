#include "browser/mainwindowdirectory.h"

#include <QComboBox>
#include <QListWidget>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "core/appcontext.h"

MainWindowDirectory::MainWindowDirectory(AppContext& context) : m_context(context) {}

void MainWindowDirectory::OpenTypedInFirstWindow(const QString& typed, bool viaProxyPrefix) {
    if (Navigator* window = m_context.FirstMainWindow())
        window->OpenTyped(typed, viaProxyPrefix);
}

void MainWindowDirectory::OpenDirectlyInFirstWindow(const QString& address) {
    if (Navigator* window = m_context.FirstMainWindow())
        window->pageView->Navigate(address);
}

QString MainWindowDirectory::FirstWindowAddress() const {
    Navigator* window = m_context.FirstMainWindow();
    return window ? window->pageView->CurrentAddress() : QString();
}

void MainWindowDirectory::RereadBookmarks() {
    if (Navigator* window = m_context.FirstMainWindow()) {
        // Read again and hidden: the list is current the next time it opens.
        window->bookmarkList->hide();
        window->RefreshBookmarks();
    }
}

PageView* MainWindowDirectory::NewWindowForPage() {
    auto* window = new Navigator(m_context);
    window->show();
    return window->pageView;
}

void MainWindowDirectory::Follow(Navigator* window) {
    connect(window, &Navigator::closing, this, [this](Navigator* closing) {
        // The closing window is still listed until it is deleted.
        const QList<Navigator*> open = m_context.windows();
        if (open.isEmpty() || (open.size() == 1 && open.first() == closing))
            emit lastWindowClosing();
    });
}
