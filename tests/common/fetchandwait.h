#pragma once

#include <QTest>
#include <optional>

#include "remote/httpfetcher.h"

// Tests read the asynchronous fetcher's answer in line: start the request, turn the event loop until
// the answer came (bounded), give it.
template <class Fetcher>
HttpFetcher::Result fetchAndWait(Fetcher&& fetcher, const QUrl& url, int waitMs = 120000) {
    std::optional<HttpFetcher::Result> answer;
    fetcher.get(url, [&answer](const HttpFetcher::Result& result) { answer = result; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, waitMs))
        return HttpFetcher::Result(); // no answer in time: as a failure
    return *answer;
}

// The same for a connectivity test: its answer, read once it is known.
inline bool onlineAndWait(OnlineTest& test, int waitMs = 30000) {
    std::optional<bool> answer;
    test.whenKnown([&answer](bool online) { answer = online; });
    return QTest::qWaitFor([&answer] { return answer.has_value(); }, waitMs) && *answer;
}

inline bool isOnlineWait(const QUrl& address, int timeoutMs = onlineTestTimeoutMs) {
    OnlineTest test(address, timeoutMs);
    return onlineAndWait(test);
}
