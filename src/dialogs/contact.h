#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Contact Us": a name, an e-mail address and a message, sent to support in one request to the
// maker's site. The window closes after every attempt and after a cancel; nothing typed is kept.
class contact : public QDialog {
    Q_OBJECT
public:
    explicit contact(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;      // name
    QLineEdit* Text2 = nullptr;      // e-mail address
    QPlainTextEdit* Text3 = nullptr; // message
    QPushButton* Command1 = nullptr; // "&Send to support"
    QPushButton* Command2 = nullptr; // "&Cancel"
    QAction* clode = nullptr;        // "&Menu" / "&Close"

    void Command1_Click();
    void Command2_Click();

private:
    AppContext& m_context;
};
