/*
 * Holds what the whole program shares: the replaceable message, file chooser and page dialog
 * services, the download manager, the paths of the data files and the list of main windows. The
 * services exist from construction on, while the download manager waits for its first use. Windows
 * are tracked through QPointer without being owned, so code that reads the list has to skip those
 * already deleted.
 */
#include "app/appcontext.h"

#include <QDir>
#include <QStandardPaths>

#include "browser/downloadmanager.h"
#include "browser/navigator.h"
#include "browser/pagedialogs.h"
#include "dialogs/filechooser.h"
#include "dialogs/messages.h"

AppContext::AppContext()
    : m_messages(std::make_unique<WidgetMessages>()), m_fileChooser(std::make_unique<WidgetFileChooser>()),
      m_pageDialogs(std::make_unique<WidgetPageDialogs>(*this)) {}

// Defaulted here, where the headers above complete the types that the unique_ptr members delete.
AppContext::~AppContext() = default;

DownloadManager& AppContext::downloads() {
    if (!m_downloads)
        m_downloads = std::make_unique<DownloadManager>(*this);
    return *m_downloads;
}

void AppContext::setMessages(std::unique_ptr<Messages> messages) {
    m_messages = std::move(messages);
}

void AppContext::setFileChooser(std::unique_ptr<FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
}

void AppContext::setPageDialogs(std::unique_ptr<PageDialogs> dialogs) {
    m_pageDialogs = std::move(dialogs);
}

QString AppContext::dataFolder() {
    // GenericDataLocation is $XDG_DATA_HOME; the folder is ours whatever the application name says.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Varlo");
}

QString AppContext::historyPagePath() {
    return dataFolder() + QStringLiteral("/history.html");
}

QString AppContext::cookiesPagePath() {
    return dataFolder() + QStringLiteral("/cookies.html");
}

QList<Navigator*> AppContext::windows() const {
    QList<Navigator*> open;
    // A QPointer turns null when its window is deleted, so such entries are skipped.
    for (const auto& window : m_windows)
        if (window)
            open.append(window.data());
    return open;
}

Navigator* AppContext::FirstMainWindow() const {
    // A closed window lingers until its deferred deletion; it is not open any more.
    auto open = [](Navigator* window) { return window && window->isVisible(); };
    if (open(firstWindow))
        return firstWindow.data();
    for (Navigator* window : windows())
        if (open(window))
            return window;
    return nullptr;
}

void AppContext::addWindow(Navigator* window) {
    m_windows.append(window);
}

void AppContext::removeWindow(Navigator* window) {
    // Null entries go too, as the QPointer may have cleared before this call.
    m_windows.removeIf([window](const QPointer<Navigator>& w) { return w.isNull() || w.data() == window; });
}
