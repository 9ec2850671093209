#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <QUrl>
#include <functional>

#include "remote/httpfetcher.h"

// The connectivity test, then the start-up documents one after the other in the order given, on a
// thread of their own: they go on while the main thread is busy (starting the web engine holds it for
// a while). Every answer is handed to the receiver's thread, in order; none arrives after the receiver
// or this object is gone. Nothing runs past the budget: the test has its own bound, the fetches end at
// the budget with the empty text.
class StartupFetchThread : public QThread {
public:
    struct Document {
        QUrl url;
        HttpFetcher::Access access;
    };
    using OnlineKnown = std::function<void(bool online)>;
    using Fetched = std::function<void(int index, const QString& text)>;

    // Offline, no document is fetched. Call start() to begin.
    StartupFetchThread(QUrl probe, QList<Document> documents, QDeadlineTimer budget, QObject* receiver,
                       OnlineKnown onlineKnown, Fetched fetched);
    ~StartupFetchThread() override; // drops what is still running and waits for the thread to end

protected:
    void run() override;

private:
    template <typename Call> void deliver(Call call);

    const QUrl m_probe;
    const QList<Document> m_documents;
    const QDeadlineTimer m_budget;
    QObject* const m_receiver;
    const OnlineKnown m_onlineKnown;
    const Fetched m_fetched;
};
