/*
 * Builds the contact form and sends what was typed as a single web request. Command1_Click packs
 * the three fields into a query address, fetches it and judges the outcome from the answer;
 * Command2_Click serves both the Cancel button and the Close menu entry. The fetch hands its
 * result straight back, so the sending method runs from top to bottom with no state kept between
 * steps. ShowContactWindow is the way in and leaves the handling of the shared instance to
 * ShowSharedWindow.
 */
#include "dialogs/contact.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appcontext.h"
#include "app/callpoints.h"
#include "app/twips.h"
#include "browser/navigator.h"
#include "dialogs/contactquery.h"
#include "dialogs/messages.h"
#include "dialogs/sharedwindow.h"
#include "remote/httpfetcher.h"

contact::contact(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("contact"));
    setWindowTitle(QStringLiteral("Contact Us"));

    auto* menuBar = new QMenuBar(this);
    // Keeps the menu bar inside the dialog even on desktops with a global one; the fixed height
    // below reserves room for it.
    menuBar->setNativeMenuBar(false);
    QMenu* mnu = menuBar->addMenu(QStringLiteral("&Menu"));
    mnu->setObjectName(QStringLiteral("mnu"));
    clode = mnu->addAction(QStringLiteral("&Close"));
    clode->setObjectName(QStringLiteral("clode"));

    QFont labelFont(QStringLiteral("Arial"));
    // The fractional size needs setPointSizeF, as setPointSize takes whole points only.
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setFont(labelFont);
        return l;
    };
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons instead of putting a tab character into the message.
    Text3->setTabChangesFocus(true);
    Command1 = new QPushButton(QStringLiteral("&Send to support"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Without this, Enter in the name or email field could press the send button and submit a
    // half-filled form.
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, it stays above the content and outside the layout's items and
    // margins.
    layout->setMenuBar(menuBar);
    auto* fields = new QGridLayout;
    fields->addWidget(label("Name:"), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(label("Email:"), 1, 0);
    fields->addWidget(Text2, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(label("Your message:"));
    // The stretch factor gives the message field the height that the other rows leave over.
    layout->addWidget(Text3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    // The menu bar's height depends on the style and font, so it is added to the fixed height
    // rather than taken from the fields.
    setFixedSize(Twips(4560), Twips(4455) + menuBar->sizeHint().height());

    connect(Command1, &QPushButton::clicked, this, &contact::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &contact::Command2_Click);
    connect(clode, &QAction::triggered, this, &contact::Command2_Click);
}

void contact::Command1_Click() {
    // Paired with unsetCursor below: a return added between the two would leave the wait cursor on
    // the window.
    setCursor(Qt::WaitCursor);
    const QUrl address = ContactQueryUrl(m_context.site, Text1->text(), Text2->text(), Text3->toPlainText());
    const HttpFetcher::Result answer = HttpFetcher(HttpFetcher::Access::SystemDefault).Get(address);
    // Restored before the outcome is shown, so the wait cursor covers the request alone.
    unsetCursor();
    // Only a successful answer with a body counts: an error page from the server is no receipt.
    if (answer.ok && !answer.text.isEmpty())
        m_context.messages().Show(this, QStringLiteral("Message sent..."), Messages::ApplicationTitle(),
                                  Messages::Icon::None);
    else
        m_context.messages().Show(
            this, QStringLiteral("Message not sent...Please verify your internet connection."),
            QStringLiteral("erreur..."), Messages::Icon::Critical);
    close();
}

void contact::Command2_Click() {
    close();
}

void ShowContactWindow(AppContext& context, Navigator* from) {
    // The lambda creates the window only when it is called, and from becomes the parent only then.
    ShowSharedWindow<contact>(context.contact, [&] { return new contact(context, from); });
}
