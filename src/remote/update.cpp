/*
 * Builds a small tool window that lists the functions of a new version and offers its download.
 * The constructor lays out the children, connects both buttons, centres the window and fills the
 * list. Accepting sends the archive's address to a main window's view, and either button ends by
 * closing this window.
 */
#include "remote/update.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "dialogs/sharedwindow.h"
#include "remote/httpfetcher.h"

update::update(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Tool), m_context(context) {
    setObjectName(QStringLiteral("update"));
    setWindowTitle(QStringLiteral("A new version is available"));
    setAutoFillBackground(true);
    // palette() gives a const reference, so a copy is changed and set back.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    // Must precede the centring below, which subtracts rect().center() and so needs the final
    // size.
    setFixedSize(Twips(4650), Twips(4905));

    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPointSizeF(9.75);
    QFont smallFont(QStringLiteral("Arial"));
    smallFont.setPointSizeF(8.25);

    Label1 = new QLabel(QStringLiteral("List of new functions in the new version:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(headingFont);
    Label1->setGeometry(Twips(120), Twips(120), Twips(4455), Twips(255));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(smallFont);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setGeometry(Twips(120), Twips(480), Twips(4455), Twips(3855));
    Command1 = new QPushButton(QStringLiteral("Télécharger"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(smallFont);
    Command1->setGeometry(Twips(120), Twips(4440), Twips(2175), Twips(375));
    Command2 = new QPushButton(QStringLiteral("Non merci"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(smallFont);
    // Both buttons together span the list's width: the first ends at 120 + 2175 = 2295, this one
    // at 2400 + 2175 = 4575, which is also 120 + 4455.
    Command2->setGeometry(Twips(2400), Twips(4440), Twips(2175), Twips(375));
    connect(Command1, &QPushButton::clicked, this, &update::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &update::Command2_Click);

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // A failed fetch leaves the list empty; the download still works.
    Text1->setPlainText(HttpFetcher(HttpFetcher::Access::Direct)
                            .Fetch(QUrl(m_context.site.url(QStringLiteral("/browser/eng/fonctions.txt")))));
}

// Without a main window no download starts, yet the window still closes.
void update::Command1_Click() {
    // Straight from the site, never through the proxy; the download manager asks where to save it.
    if (Navigator* first = m_context.FirstMainWindow())
        first->Browser->Navigate(m_context.site.url(QStringLiteral("/browser/Varlo_eng.zip")));
    hide();
    close();
}

void update::Command2_Click() {
    close();
}

// The Navigator argument is ignored: the window gets no parent, and the main window for the
// download is looked up at the click.
void ShowUpdateWindow(AppContext& context, Navigator*) {
    ShowSharedWindow<update>(context.update, [&] { return new update(context); });
}
