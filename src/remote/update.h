#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "A new version is available": the list of new functions, fetched from the maker's site each time
// the window is made, a download button and a decline button.
class update : public QWidget {
    Q_OBJECT
public:
    // Fetches the list before it returns; the window is shown by the caller.
    explicit update(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "Télécharger"
    QPushButton* Command2 = nullptr; // "Non merci"

    void Command1_Click();
    void Command2_Click();

private:
    AppContext& m_context;
};
