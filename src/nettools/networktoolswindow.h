#pragma once

#include <QWidget>

class Messages;
class Resolver;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The "Internet Tools:" window: a ping of one host, a trace route drawn hop by hop into a list,
// and the conversion of an address into its host name. Modeless, fixed size, deleted when closed
// so that the next opening starts from the initial texts. The controls keep their classic names so
// the window and its behaviour can be read side by side; they are public for the tests.
class NetworkToolsWindow : public QWidget {
    Q_OBJECT
public:
    explicit NetworkToolsWindow(Messages& messages, QWidget* parent = nullptr);
    // The same window with its name lookups going through resolver, which must outlive it.
    NetworkToolsWindow(Messages& messages, Resolver& resolver, QWidget* parent = nullptr);
    ~NetworkToolsWindow() override;

    // The largest number of hops a trace probes.
    static constexpr int MostHops = 30;

    QGroupBox* pingBox;
    QLabel* pingLabel;
    QLineEdit* pingHostField;
    QPushButton* pingButton;
    QLineEdit* pingAnswerField;
    QGroupBox* convertBox;
    QLabel* convertLabel;
    QLineEdit* convertAddressField;
    QPushButton* convertButton;
    QLineEdit* convertAnswerField;
    QGroupBox* traceBox;
    QLabel* traceLabel;
    QLineEdit* traceTargetField;
    QPushButton* traceButton;
    QListWidget* traceList;
    QLabel* illustration;
    QFrame* illustrationFrame;
    QMenu* menu;
    QAction* closeAction;

public slots:
    // "&Ping now": pings the host of pingHostField and shows the answer in pingAnswerField.
    void onPingClicked();
    // "&Tracert": traces the route to the host of traceTargetField into traceList, line by line. Pressing it
    // again during a trace stops the running trace and starts afresh.
    void onTraceClicked();
    // "&Convert now": shows the host name of the address (or name) of convertAddressField in
    // convertAnswerField.
    void onConvertClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // The hourglass stays while any action runs, also when one runs inside another's trace.
    void BeginBusy();
    void EndBusy();

    Messages& m_messages;
    Resolver& m_resolver;
    int m_busy = 0;
    // Each trace gets a number; a trace whose number is no longer the latest stops after its line.
    quint64 m_traceNumber = 0;
    int m_tracesRunning = 0;
    bool m_closing = false;
    bool m_deleteWhenIdle = false;
    bool m_centred = false;
};
