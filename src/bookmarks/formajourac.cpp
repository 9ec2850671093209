/*
 * Shows a fixed-size dialog that turns the address of a main window's page into a bookmark file.
 * Form_Load copies the address in once the controls exist, and Command1_Click writes the file and
 * starts Timer_Out. When that runs out, Timer_Out_Timer makes the main window read its bookmark
 * list again, shows a message and closes the dialog. MainWindow is asked afresh at both ends of
 * this path, because the window may be gone by the time the wait is over.
 */
#include "bookmarks/formajourac.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "app/appcontext.h"
#include "app/twips.h"
#include "bookmarks/bookmarkfile.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "dialogs/messages.h"
#include "dialogs/sharedwindow.h"

namespace {
// Scales left, top, width and height each on its own, so the layout below can be written in twips.
QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}
} // namespace

FormAjouRac::FormAjouRac(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("FormAjouRac"));
    setWindowTitle(QStringLiteral("Bookmark"));
    // A fixed single border: a close button, nothing to minimise, maximise or resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFixedSize(Twips(7800), Twips(1800));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(QStringLiteral("#E0E0E0")));
    setPalette(colours);

    Label1 = new QLabel(QStringLiteral("URL:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(120, 165, 1545, 285));
    TextURL = new QLineEdit(this);
    TextURL->setObjectName(QStringLiteral("TextURL"));
    TextURL->setGeometry(TwipsRect(1680, 120, 5895, 345));

    Label2 = new QLabel(QStringLiteral("Bookmark name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // The second row repeats the first 480 twips lower: labels at 165 and 645, fields at 120 and
    // 600. The labels start 45 lower than their fields because they are 60 less high and carry
    // smaller text boxes.
    Label2->setGeometry(TwipsRect(120, 645, 1545, 285));
    TextRac = new QLineEdit(this);
    TextRac->setObjectName(QStringLiteral("TextRac"));
    TextRac->setGeometry(TwipsRect(1680, 600, 5895, 345));

    Label3 = new QLabel(QStringLiteral("Updating...."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label3->setGeometry(TwipsRect(120, 1170, 2400, 285));
    Label3->hide();

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(4920, 1110, 1215, 405));
    // Enter in either text field presses this button.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipsRect(6360, 1110, 1215, 405));
    // Keeps OK the default button even while Cancel has the focus.
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &FormAjouRac::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormAjouRac::Command2_Click);

    // The interval is only set here; the first successful write starts the timer, which then
    // repeats until stopped.
    Timer_Out.setInterval(3000);
    connect(&Timer_Out, &QTimer::timeout, this, &FormAjouRac::Timer_Out_Timer);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        // rect() is the window without its title bar and border, so it is that inner size which is
        // centred.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    Form_Load();
}

// May give null, so callers test the result before using it.
Navigator* FormAjouRac::MainWindow(AppContext& context) {
    return context.FirstMainWindow();
}

void FormAjouRac::Form_Load() {
    // With no main window open, the address field stays empty and the user can still type an
    // address.
    if (Navigator* window = MainWindow(m_context))
        TextURL->setText(window->Browser->LocationURL());
}

void FormAjouRac::Command1_Click() {
    // Append answers with the text of the problem, or an empty one on success. It takes the
    // address from the field, so a change made there by the user is what gets saved.
    const QString problem = BookmarkFile::Append(AppContext::dataFolder(), TextRac->text(), TextURL->text());
    if (!problem.isEmpty()) {
        // Nothing was written; the window stays as it is so the name can be corrected.
        Timer_Out.stop();
        // Clears what an earlier successful OK may have put up, as its timer no longer runs to do
        // so.
        Label3->hide();
        unsetCursor();
        m_context.messages().Show(this, problem, QStringLiteral("erreur..."), Messages::Icon::Critical);
        return;
    }
    // A second OK during the wait writes again but does not put the refresh off.
    if (!Timer_Out.isActive())
        Timer_Out.start();
    // Reached after each successful write; setting the cursor and label again during a running
    // wait changes nothing.
    setCursor(Qt::WaitCursor);
    Label3->show();
}

void FormAjouRac::Command2_Click() {
    close();
}

void FormAjouRac::Timer_Out_Timer() {
    // Must come before the message and the close, as the repeating timer would otherwise call this
    // again after another 3 s.
    Timer_Out.stop();
    if (Navigator* window = MainWindow(m_context)) {
        // Shown, placed and read again, then hidden: the list is current the next time it opens.
        window->Favoris->hide();
        // The two calls rely on the list being hidden just before: the first then shows it and the
        // second hides it. Had it been open without that step, the pair would hide it first and
        // leave it showing.
        window->ToggleBookmarks();
        window->ToggleBookmarks();
    }
    // Done whether or not a main window was found, so the dialog always leaves its waiting state.
    unsetCursor();
    Label3->hide();
    m_context.messages().Show(this, QStringLiteral("Redemarrez Varlo pour les changements prennent effet"),
                              QStringLiteral("favoris"), Messages::Icon::Information);
    close();
}

// The context holds the shared window, and the lambda is how the helper makes one when it needs
// it.
void ShowAddBookmarkWindow(AppContext& context) {
    ShowSharedWindow<FormAjouRac>(context.FormAjouRac, [&] { return new FormAjouRac(context); });
}
