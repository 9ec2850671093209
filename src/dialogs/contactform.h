#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Contact Us": a name, an e-mail address and a message, sent to support in one request to the
// maker's site. The window closes after every attempt and after a cancel; nothing typed is kept.
class ContactForm : public QDialog {
    Q_OBJECT
public:
    explicit ContactForm(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* nameField = nullptr;         // name
    QLineEdit* emailField = nullptr;        // e-mail address
    QPlainTextEdit* messageField = nullptr; // message
    QPushButton* sendButton = nullptr;      // "&Send to support"
    QPushButton* cancelButton = nullptr;    // "&Cancel"
    QAction* closeAction = nullptr;         // "&Menu" / "&Close"

    void onSendClicked();
    void onCancelClicked();

private:
    AppContext& m_context;
};
