#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;

// "Open URL": takes an address and opens it in the first main window as GO does, except that in
// anonymous mode the address goes straight to the CGI proxy. Discarded when it closes.
class OpenUrlDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpenUrlDialog(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* addressField = nullptr;
    QPushButton* okButton = nullptr;     // "Ok", pressed by Enter
    QPushButton* cancelButton = nullptr; // "Cancel", pressed by Esc

    void onOkClicked();
    void onCancelClicked();

    // What "Ok" makes of the typed text before the address box gets it.
    static QString withFinalSlash(const QString& text);

private:
    AppContext& m_context;
};
