#pragma once

#include <QDialog>
#include <memory>

class AppContext;
class HttpFetcher;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Contact Us": a name, an e-mail address and a message, sent to support in one request to the
// maker's site. The window closes after every attempt and after a cancel; nothing typed is kept.
// Sending does not hold the program: the window stays usable (Cancel or closing it drops the send).
class ContactForm : public QDialog {
    Q_OBJECT
public:
    explicit ContactForm(AppContext& context, QWidget* parent = nullptr);
    ~ContactForm() override;

    QLineEdit* nameField = nullptr;         // name
    QLineEdit* emailField = nullptr;        // e-mail address
    QPlainTextEdit* messageField = nullptr; // message
    QPushButton* sendButton = nullptr;      // "&Send to support"
    QPushButton* cancelButton = nullptr;    // "&Cancel"
    QAction* closeAction = nullptr;         // "&Menu" / "&Close"

    void onSendClicked();
    void onCancelClicked();

private:
    void onAnswer(bool sent);

    AppContext& m_context;
    std::unique_ptr<HttpFetcher> m_fetcher; // the running send; goes with the window
};
