/*
 * Keeps running counts and a bounded list of stops, and turns them into short texts and a full
 * report. Each counting call and clear() ends in changed(), which notifies once and then stays
 * silent until markSeen().
 */
#include "anonymity/requesttally.h"

void RequestTally::countRerouted(const QString& kind) {
    ++m_rerouted[kind];
    changed();
}

void RequestTally::countStopped(Stop stop) {
    ++m_stopped;
    // The ellipsis takes the last place: 2047 characters and the sign make 2048.
    if (stop.address.size() > keptAddressChars)
        stop.address = stop.address.left(keptAddressChars - 1) + QChar(0x2026);
    // Dropping the oldest first keeps the list within its limit, while m_stopped counts on.
    if (m_stops.size() >= std::size_t(keptStops))
        m_stops.pop_front();
    m_stops.push_back(std::move(stop));
    changed();
}

void RequestTally::clear() {
    m_throughProxy = 0;
    m_stopped = 0;
    m_rerouted.clear();
    m_stops.clear();
    changed();
}

QString RequestTally::summary() const {
    return QStringLiteral("%1 via proxy \u00b7 %2 blocked").arg(m_throughProxy).arg(m_stopped);
}

QString RequestTally::shortSummary() const {
    return QStringLiteral("%1 \u00b7 %2").arg(m_throughProxy).arg(m_stopped);
}

QString RequestTally::spokenSummary() const {
    return QStringLiteral("Requests of this page: %1 through the proxy, %2 blocked")
        .arg(m_throughProxy)
        .arg(m_stopped);
}

QString RequestTally::report(const std::function<QString(const QString&)>& displayAddress) const {
    QString text = spokenSummary() + QLatin1Char('\n');
    if (!m_rerouted.isEmpty()) {
        text += QStringLiteral("\nSent through the proxy in place of their own address:\n");
        for (auto it = m_rerouted.cbegin(); it != m_rerouted.cend(); ++it)
            text += QStringLiteral("%1\t%2\n").arg(it.value()).arg(it.key());
    }
    if (!m_stops.empty()) {
        // After 512 stops the list holds 500, so the heading says "the latest 500"; up to 500 it
        // names no number.
        text += int(m_stops.size()) < m_stopped
                    ? QStringLiteral("\nBlocked or refused (the latest %1):\n").arg(m_stops.size())
                    : QStringLiteral("\nBlocked or refused:\n");
        // The three texts go in with one arg() call, so a percent sequence inside an address, such
        // as %20, is not taken for a place marker.
        for (const Stop& stop : m_stops)
            text += QStringLiteral("%1\t%2\t%3\n").arg(stop.kind, displayAddress(stop.address), stop.why);
    }
    return text;
}
