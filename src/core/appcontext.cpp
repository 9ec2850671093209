// The parts of the context that know no window; the rest is in browser/appcontextwindows.cpp.
#include "core/appcontext.h"

#include <QDir>
#include <QStandardPaths>

#include "core/filechooser.h"
#include "core/messages.h"

void AppContext::setMessages(std::unique_ptr<Messages> messages) {
    m_messages = std::move(messages);
}

void AppContext::setFileChooser(std::unique_ptr<FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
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
