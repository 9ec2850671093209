#include "app/startupfetchthread.h"

#include <memory>

StartupFetchThread::StartupFetchThread(QUrl probe, QList<Document> documents, QDeadlineTimer budget,
                                       QObject* receiver, OnlineKnown onlineKnown, Fetched fetched)
    : m_probe(std::move(probe)), m_documents(std::move(documents)), m_budget(budget), m_receiver(receiver),
      m_onlineKnown(std::move(onlineKnown)), m_fetched(std::move(fetched)) {}

StartupFetchThread::~StartupFetchThread() {
    // A quit before the thread's loop has started makes that loop return at once. The wait is short:
    // nothing on the thread blocks (name lookup, connections and fetches are all asynchronous), so it
    // lasts as long as dropping the requests still running.
    quit();
    wait();
}

template <typename Call> void StartupFetchThread::deliver(Call call) {
    // Queued to the receiver: dropped there if it has been destroyed meanwhile (it stops this thread
    // before it goes, so it is still there to post to).
    QMetaObject::invokeMethod(m_receiver, std::move(call), Qt::QueuedConnection);
}

void StartupFetchThread::run() {
    // Everything below lives and dies on this thread, as the sockets want.
    OnlineTest test(m_probe);
    std::unique_ptr<HttpFetcher> direct, systemDefault; // connections kept between the documents
    std::function<void(int)> fetch = [&](int index) {
        if (index == m_documents.size()) {
            quit();
            return;
        }
        const Document& document = m_documents.at(index);
        HttpFetcher& fetcher = document.access == HttpFetcher::Access::Direct ? *direct : *systemDefault;
        fetcher.get(document.url, [&, index](const HttpFetcher::Result& result) {
            deliver([done = m_fetched, index, text = result.text] { done(index, text); });
            fetch(index + 1);
        });
    };
    test.whenKnown([&](bool online) {
        deliver([done = m_onlineKnown, online] { done(online); });
        if (!online) {
            quit();
            return;
        }
        direct = std::make_unique<HttpFetcher>(HttpFetcher::Access::Direct);
        systemDefault = std::make_unique<HttpFetcher>(HttpFetcher::Access::SystemDefault);
        direct->setDeadline(m_budget);
        systemDefault->setDeadline(m_budget);
        fetch(0);
    });
    exec();
}
