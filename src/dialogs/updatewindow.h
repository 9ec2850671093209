#pragma once

#include <QWidget>

class AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "A new version is available": the list of new functions, fetched from the maker's site each time
// the window is made, a download button and a decline button.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    // Fetches the list before it returns; the window is shown by the caller.
    explicit UpdateWindow(AppContext& context, QWidget* parent = nullptr);

    QLabel* functionsLabel = nullptr;
    QPlainTextEdit* functionsList = nullptr;
    QPushButton* downloadButton = nullptr; // "Télécharger"
    QPushButton* declineButton = nullptr;  // "Non merci"

    void onDownloadClicked();
    void onDeclineClicked();

private:
    AppContext& m_context;
};
