#pragma once

#include <QDialog>
#include <QTimer>

class AppContext;
class Navigator;
class QLabel;
class QLineEdit;
class QPushButton;

// The add-bookmark window: takes the address of the first main window's page, writes a bookmark
// file under the name typed, and after a short wait refreshes that window's bookmark list.
// One shared modeless instance, opened with ShowAddBookmarkWindow().
class FormAjouRac : public QDialog {
    Q_OBJECT
public:
    explicit FormAjouRac(AppContext& context, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* TextURL = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TextRac = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel
    QLabel* Label3 = nullptr;        // "Updating....", shown while Timer_Out runs
    QTimer Timer_Out;                // 3 s between the write and the refresh

    // The main window the bookmark commands act on: the first main window while it is open, else
    // the oldest main window still open, else none.
    static Navigator* MainWindow(AppContext& context);

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Timer_Out_Timer();

private:
    AppContext& m_context;
};

// Shows the add-bookmark window, creating it on first use; calling again brings it forward.
void ShowAddBookmarkWindow(AppContext& context);
