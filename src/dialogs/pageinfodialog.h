#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;
class QPushButton;
struct CapturedPageInfo;

// "Page informations:": shows the five texts captured from a main window's document. "&Ok" hides
// it; it stays loaded, and closes together with the last main window.
class PageInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageInfoDialog(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* charsetField = nullptr;  // Charset
    QLineEdit* domainField = nullptr;   // Domain
    QLineEdit* protocolField = nullptr; // Protocol
    QLineEdit* originField = nullptr;   // Origin (the referrer)
    QLineEdit* securityField = nullptr; // Security
    QPushButton* okButton = nullptr;

    // Puts the captured texts into the five boxes.
    void showCaptured(const CapturedPageInfo& info);
    void onOkClicked();

private:
    AppContext& m_context;
};
