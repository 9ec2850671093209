#pragma once

#include <QWidget>
#include <memory>

class AppContext;
class HttpFetcher;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "A new version is available": the list of new functions, fetched from the maker's site each time
// the window is made, a download button and a decline button.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    // Starts fetching the list, which fills in when it comes; the window is shown by the caller.
    explicit UpdateWindow(AppContext& context, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    QLabel* functionsLabel = nullptr;
    QPlainTextEdit* functionsList = nullptr;
    QPushButton* downloadButton = nullptr; // "Télécharger"
    QPushButton* declineButton = nullptr;  // "Non merci"

    void onDownloadClicked();
    void onDeclineClicked();

private:
    AppContext& m_context;
    std::unique_ptr<HttpFetcher> m_fetcher;
};
