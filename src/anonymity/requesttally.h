#pragma once

#include <QMap>
#include <QString>
#include <deque>
#include <functional>

// What the request guard did with the requests of one anonymous page since its main frame last
// navigated: how many went to the proxy, which were stopped and why. Pure logic; the engine adapter
// fills it, the window shows it. A page that floods it costs a bounded list: only the latest stops
// are kept, the counts go on.
class RequestTally {
public:
    static constexpr int keptStops = 500;
    // A longer address is kept cut to this length (an address may be megabytes long).
    static constexpr int keptAddressChars = 2048;
    // A request the guard blocked, or a network session the page was refused.
    struct Stop {
        QString address; // as requested; for a refused session, the page's own
        QString kind;    // "image", "WebSocket", "WebRTC"...
        QString why;
    };

    // A request that left for a proxy or the maker's site (its redirect page): what the guard passed
    // there and what it sent there in place of the page's own address.
    void countThroughProxy() {
        ++m_throughProxy;
        changed();
    }
    // A request for another site that the guard sent through the proxy; the request to the proxy that
    // follows is counted by countThroughProxy().
    void countRerouted(const QString& kind);
    void countStopped(Stop stop);
    // A new page: every count starts from zero.
    void clear();

    int throughProxy() const { return m_throughProxy; }
    int stopped() const { return m_stopped; }
    const QMap<QString, int>& reroutedByKind() const { return m_rerouted; }
    // The latest keptStops stops, oldest first.
    const std::deque<Stop>& latestStops() const { return m_stops; }

    // "412 via proxy · 3 blocked", and the same in fewer letters for a narrow window.
    QString summary() const;
    QString shortSummary() const;
    // What a screen reader says: "Requests of this page: 412 through the proxy, 3 blocked".
    QString spokenSummary() const;
    // Everything, as plain text for the clipboard; displayAddress shows each address as the
    // window does.
    QString report(const std::function<QString(const QString&)>& displayAddress) const;

    // Called at the first change after markSeen() (or the start): a watcher shows the tally at its
    // own pace instead of at every request.
    void setChangeNotifier(std::function<void()> notify) { m_notify = std::move(notify); }
    void markSeen() { m_unseen = false; }

private:
    void changed() {
        if (!m_unseen) {
            m_unseen = true;
            if (m_notify)
                m_notify();
        }
    }

    int m_throughProxy = 0;
    int m_stopped = 0;
    QMap<QString, int> m_rerouted;
    std::deque<Stop> m_stops;
    std::function<void()> m_notify;
    bool m_unseen = false;
};
