#pragma once

#include <QWidget>

class Messages;
class Resolver;
class QAction;
class QThreadPool;
template <typename T> class QFutureWatcher;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

// The "Internet Tools:" window: a ping of one host, a trace route drawn hop by hop into a list,
// and the conversion of an address into its host name. Modeless, fixed size, deleted when closed
// so that the next opening starts from the initial texts. Lookups, pings and traces run on worker
// threads and post their answers back: the window repaints, takes input and closes at any time (a
// closed window drops what is still on its way; a running trace stops after its current probe).
// The controls are public for the tests.
class NetworkToolsWindow : public QWidget {
    Q_OBJECT
public:
    explicit NetworkToolsWindow(Messages& messages, QWidget* parent = nullptr);
    // The same window with its name lookups going through resolver and its work done on workers;
    // both must outlive the work (see sharedWorkers()).
    NetworkToolsWindow(Messages& messages, Resolver& resolver, QThreadPool* workers = nullptr,
                       QWidget* parent = nullptr);
    ~NetworkToolsWindow() override;

    // The threads every window's work runs on by default. They are never waited for: a lookup that
    // hangs on a silent name server must not hold the program's exit.
    static QThreadPool& sharedWorkers();

    // True from the start of a ping, a conversion or a trace until its answer is shown.
    bool isBusy() const;

    // The largest number of hops a trace probes.
    static constexpr int mostHops = 30;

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

signals:
    // The last running action of the window has ended and its answer is shown.
    void idle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct PingOutcome {
        QString answer;
        bool unreachable = false; // no ICMP socket at all
    };
    void buildControls();
    // The actions a window runs, as bits of m_running.
    enum Action : unsigned { Ping = 1, Convert = 2, Trace = 4 };
    // Marks an action started (before its work is queued, so the hourglass is up before the work
    // can ask anything) or ended (once its answer is shown). The hourglass stays while any runs.
    void setRunning(Action action, bool running);
    void onPingAnswer();
    void onTraceLines(int begin, int end);

    Messages& m_messages;
    Resolver& m_resolver;
    QThreadPool& m_workers;
    QFutureWatcher<PingOutcome>* m_ping = nullptr;
    QFutureWatcher<QString>* m_convert = nullptr;
    QFutureWatcher<QString>* m_trace = nullptr;
    unsigned m_running = 0;
    bool m_centred = false;
};
