#include "dialogs/contactform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
    setWindowTitle(tr("Contact Us"));

    auto* menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    QMenu* menu = menuBar->addMenu(tr("&Menu"));
    menu->setObjectName(QStringLiteral("menu"));
    closeAction = menu->addAction(tr("&Close"));
    closeAction->setObjectName(QStringLiteral("closeAction"));

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(labelFont);
        return l;
    };
    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    emailField = new QLineEdit(this);
    emailField->setObjectName(QStringLiteral("emailField"));
    messageField = new QPlainTextEdit(this);
    messageField->setObjectName(QStringLiteral("messageField"));
    nameField->setAccessibleName(tr("Name"));
    emailField->setAccessibleName(tr("Email"));
    messageField->setAccessibleName(tr("Your message"));
    messageField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageField->setTabChangesFocus(true);
    sendButton = new QPushButton(tr("&Send to support"), this);
    sendButton->setObjectName(QStringLiteral("sendButton"));
    sendButton->setAutoDefault(false);
    cancelButton = new QPushButton(tr("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    auto* fields = new QGridLayout;
    fields->addWidget(label(tr("Name:")), 0, 0);
    fields->addWidget(nameField, 0, 1);
    fields->addWidget(label(tr("Email:")), 1, 0);
    fields->addWidget(emailField, 1, 1);
    layout->addLayout(fields);
    layout->addWidget(label(tr("Your message:")));
    layout->addWidget(messageField, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sendButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    setFixedSize(twips(4560), twips(4455) + menuBar->sizeHint().height());

    connect(sendButton, &QPushButton::clicked, this, &ContactForm::onSendClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ContactForm::onCancelClicked);
    connect(closeAction, &QAction::triggered, this, &ContactForm::onCancelClicked);
}

// Defined here, where HttpFetcher is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
ContactForm::~ContactForm() = default;

// The fields are read once, at the click; what is typed while the request runs does not change it.
void ContactForm::onSendClicked() {
    if (m_fetcher)
        return; // one send at a time
    setCursor(Qt::WaitCursor);
    sendButton->setEnabled(false);
    const QUrl address =
        contactQueryUrl(m_context.site, nameField->text(), emailField->text(), messageField->toPlainText());
    // Held by the window, not by this function, because the answer comes after the function has
    // returned.
    m_fetcher = std::make_unique<HttpFetcher>(HttpFetcher::Access::SystemDefault);
    m_fetcher->get(address, [this](const HttpFetcher::Result& answer) {
        // Only a successful answer with a body counts: an error page from the server is no receipt.
        onAnswer(answer.ok && !answer.text.isEmpty());
    });
}

void ContactForm::onAnswer(bool sent) {
    unsetCursor();
    // The form closes with the answer; the message stays, so it has no parent.
    if (sent)
        m_context.messages().showMessage(nullptr, tr("Message sent..."), Messages::applicationTitle(),
                                         Messages::Icon::None);
    else
        m_context.messages().showMessage(nullptr,
                                         tr("Message not sent...Please verify your internet connection."),
                                         tr("erreur..."), Messages::Icon::Critical);
    // Deleted later (it deletes on close): the fetcher whose answer this is must outlive the call.
    hide();
    QTimer::singleShot(0, this, &QWidget::close);
}

void ContactForm::onCancelClicked() {
    close();
}

// The parent counts only when the window is made; if one is already open it is brought forward and
// keeps its first parent.
void showContactWindow(AppContext& context, QWidget* from) {
    showSharedWindow<ContactForm>(context.contactForm, [&] { return new ContactForm(context, from); });
}
