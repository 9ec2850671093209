#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

// "Open URL": takes an address and opens it in the first main window as GO does, except that in
// anonymous mode the address goes straight to the CGI proxy. Discarded when it closes.
class frmOpenURL : public QDialog {
    Q_OBJECT
public:
    explicit frmOpenURL(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "Ok", pressed by Enter
    QPushButton* Command2 = nullptr; // "Cancel", pressed by Esc

    void Command1_Click();
    void Command2_Click();

    // What "Ok" makes of the typed text before the address box gets it.
    static QString WithFinalSlash(const QString& text);

private:
    AppContext& m_context;
};
