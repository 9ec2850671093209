#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <functional>

#include "nettools/resolver.h"

// A resolver with a fixed table of names and addresses, for tests that must not depend on the
// machine's own resolver. It records every question it is asked.
class FakeResolver : public Resolver {
public:
    std::optional<quint32> addressOfName(const QByteArray& name) override;
    QByteArray nameOfAddress(quint32 networkOrderAddress) override;

    // name resolves to the dotted address; the address's reverse name is name (when reverse is set).
    void addHost(const QByteArray& name, const char* dotted, bool reverse = true);
    void addReverseName(const char* dotted, const QByteArray& name);
    static quint32 address(const char* dotted);

    QHash<QByteArray, quint32> addresses;
    QHash<quint32, QByteArray> names;
    // Replaces the table for names when set.
    std::function<std::optional<quint32>(const QByteArray&)> answerName;
    // Called at every question, e.g. to look at a window while it waits for the answer.
    std::function<void()> onQuestion;

    QList<QByteArray> namesAsked;
    QList<quint32> addressesAsked;
};
