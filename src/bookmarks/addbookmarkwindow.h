#pragma once

#include <QDialog>
#include <QTimer>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-bookmark window: takes the address of the first main window's page, writes a bookmark
// file under the name typed, and after a short wait refreshes that window's bookmark list.
// One shared modeless instance, opened with showAddBookmarkWindow().
class AddBookmarkWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddBookmarkWindow(AppContext& context, QWidget* parent = nullptr);

    QLabel* addressLabel = nullptr;
    QLineEdit* addressField = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameField = nullptr;
    QPushButton* okButton = nullptr;     // OK
    QPushButton* cancelButton = nullptr; // Cancel
    QLabel* updatingLabel = nullptr;     // "Updating....", shown while refreshDelay runs
    QTimer refreshDelay;                 // 3 s between the write and the refresh

    void fillFromFirstWindow();
    void onOkClicked();
    void onCancelClicked();
    void onRefreshDelayEnded();

private:
    AppContext& m_context;
};

// Shows the add-bookmark window, creating it on first use; calling again brings it forward.
void showAddBookmarkWindow(AppContext& context);
