#include "dialogs/contactform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "browser/navigator.h"
#include "core/appcontext.h"
#include "core/messages.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "dialogs/contactquery.h"
#include "dialogs/sharedwindow.h"
#include "remote/httpfetcher.h"

ContactForm::ContactForm(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context) {
    setObjectName(QStringLiteral("ContactForm"));
    setWindowTitle(QStringLiteral("Contact Us"));

    auto* menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    QMenu* menu = menuBar->addMenu(QStringLiteral("&Menu"));
    menu->setObjectName(QStringLiteral("menu"));
    closeAction = menu->addAction(QStringLiteral("&Close"));
    closeAction->setObjectName(QStringLiteral("closeAction"));

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setFont(labelFont);
        return l;
    };
    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    emailField = new QLineEdit(this);
    emailField->setObjectName(QStringLiteral("emailField"));
    messageField = new QPlainTextEdit(this);
    messageField->setObjectName(QStringLiteral("messageField"));
    messageField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageField->setTabChangesFocus(true);
    sendButton = new QPushButton(QStringLiteral("&Send to support"), this);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    sendButton->setAutoDefault(false);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    auto* fields = new QGridLayout;
    fields->addWidget(label("Name:"), 0, 0);
    fields->addWidget(nameField, 0, 1);
    fields->addWidget(label("Email:"), 1, 0);
    fields->addWidget(emailField, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(label("Your message:"));
    layout->addWidget(messageField, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sendButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    setFixedSize(Twips(4560), Twips(4455) + menuBar->sizeHint().height());

    connect(sendButton, &QPushButton::clicked, this, &ContactForm::onSendClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ContactForm::onCancelClicked);
    connect(closeAction, &QAction::triggered, this, &ContactForm::onCancelClicked);
}

void ContactForm::onSendClicked() {
    setCursor(Qt::WaitCursor);
    const QUrl address =
        ContactQueryUrl(m_context.site, nameField->text(), emailField->text(), messageField->toPlainText());
    const HttpFetcher::Result answer = HttpFetcher(HttpFetcher::Access::SystemDefault).Get(address);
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

void ContactForm::onCancelClicked() {
    close();
}

void ShowContactWindow(AppContext& context, Navigator* from) {
    ShowSharedWindow<ContactForm>(context.contactForm, [&] { return new ContactForm(context, from); });
}
