#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;
class RequestTally;

// "Requests of this page": what the request guard did with the requests of an anonymous window's
// page: the counts, the requests sent through the proxy in place of their own address by kind, and
// the latest requests blocked and sessions refused, newest first, with the reason for each. "Copy"
// puts all of it on the clipboard as text. The window follows the page while it is open.
class PageRequestsWindow : public QDialog {
    Q_OBJECT
public:
    using DisplayAddress = std::function<QString(const QString&)>;
    // Shows tally (as long as it lives); displayAddress shows an address as the main window's address
    // box would.
    PageRequestsWindow(std::weak_ptr<const RequestTally> tally, DisplayAddress displayAddress,
                       QWidget* parent = nullptr);

    // Shows the tally as it is now.
    void refresh();

    QLabel* summaryLabel() const { return m_summary; }
    QLabel* reroutedLabel() const { return m_rerouted; }
    QTreeWidget* stopList() const { return m_stops; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* closeButton() const { return m_close; }

private:
    std::weak_ptr<const RequestTally> m_tally;
    DisplayAddress m_displayAddress;
    QLabel* m_summary = nullptr;
    QLabel* m_rerouted = nullptr;
    QTreeWidget* m_stops = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
};
