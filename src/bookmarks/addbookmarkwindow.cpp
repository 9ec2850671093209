#include "bookmarks/addbookmarkwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "bookmarks/bookmarkfile.h"
#include "core/appcontext.h"
#include "core/mainwindows.h"
#include "core/messages.h"
#include "core/twips.h"
#include "dialogs/sharedwindow.h"

namespace {
// Converts the four numbers one by one, since twips() takes a single length (a twip is 1/1440
// inch). Places are relative to the dialog's top left corner.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
} // namespace

AddBookmarkWindow::AddBookmarkWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("AddBookmarkWindow"));
    setWindowTitle(tr("Bookmark"));
    // A fixed single border: a close button, nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFixedSize(twips(7800), twips(1800));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(QStringLiteral("#E0E0E0")));
    setPalette(colours);

    addressLabel = new QLabel(tr("URL:"), this);
    addressLabel->setObjectName(QStringLiteral("addressLabel"));
    addressLabel->setGeometry(twipsRect(120, 165, 1545, 285));
    addressField = new QLineEdit(this);
    addressField->setObjectName(QStringLiteral("addressField"));
    addressField->setGeometry(twipsRect(1680, 120, 5895, 345));

    nameLabel = new QLabel(tr("Bookmark name:"), this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setGeometry(twipsRect(120, 645, 1545, 285));
    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    nameField->setGeometry(twipsRect(1680, 600, 5895, 345));
    addressField->setAccessibleName(tr("Address"));
    nameField->setAccessibleName(tr("Name"));
    addressLabel->setBuddy(addressField);
    nameLabel->setBuddy(nameField);
    // The address is filled in already; what the user types first is the name.
    nameField->setFocus();

    updatingLabel = new QLabel(tr("Updating...."), this);
    updatingLabel->setObjectName(QStringLiteral("updatingLabel"));
    QFont bold = updatingLabel->font();
    bold.setBold(true);
    updatingLabel->setFont(bold);
    updatingLabel->setGeometry(twipsRect(120, 1170, 2400, 285));
    updatingLabel->hide();

    okButton = new QPushButton(tr("&OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(twipsRect(4920, 1110, 1215, 405));
    okButton->setDefault(true);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(twipsRect(6360, 1110, 1215, 405));
    cancelButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &AddBookmarkWindow::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &AddBookmarkWindow::onCancelClicked);

    refreshDelay.setInterval(3000);
    connect(&refreshDelay, &QTimer::timeout, this, &AddBookmarkWindow::onRefreshDelayEnded);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    fillFromFirstWindow();
}

void AddBookmarkWindow::fillFromFirstWindow() {
    addressField->setText(m_context.mainWindows().firstWindowAddress());
}

void AddBookmarkWindow::onOkClicked() {
    const QString problem =
        BookmarkFile::append(AppContext::dataFolder(), nameField->text(), addressField->text());
    if (!problem.isEmpty()) {
        // Nothing was written; the window stays as it is so the name can be corrected.
        refreshDelay.stop();
        updatingLabel->hide();
        unsetCursor();
        m_context.messages().showMessage(this, problem, tr("erreur..."), Messages::Icon::Critical);
        return;
    }
    // A second OK during the wait writes again but does not put the refresh off.
    if (!refreshDelay.isActive())
        refreshDelay.start();
    setCursor(Qt::WaitCursor);
    updatingLabel->show();
}

// Writes nothing, but a record from an earlier OK stays in its file.
void AddBookmarkWindow::onCancelClicked() {
    close();
}

void AddBookmarkWindow::onRefreshDelayEnded() {
    refreshDelay.stop();
    m_context.mainWindows().rereadBookmarks();
    unsetCursor();
    updatingLabel->hide();
    m_context.messages().showMessage(nullptr, tr("Redemarrez Varlo pour les changements prennent effet"),
                                     QStringLiteral("favoris"), Messages::Icon::Information);
    close();
}

void showAddBookmarkWindow(AppContext& context) {
    showSharedWindow<AddBookmarkWindow>(context.addBookmarkWindow,
                                        [&] { return new AddBookmarkWindow(context); });
}
