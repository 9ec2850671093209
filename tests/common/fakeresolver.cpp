/*
 * Lookups are answered from two independent hash tables, one for each direction, and each question
 * is recorded before the hook runs and the answer is looked up. The hook can therefore still
 * change that answer.
 */
#include "fakeresolver.h"

#include <arpa/inet.h>

std::optional<quint32> FakeResolver::addressOfName(const QByteArray& name) {
    namesAsked.append(name);
    if (onQuestion)
        onQuestion();
    if (answerName)
        return answerName(name);
    const auto found = addresses.constFind(name);
    if (found == addresses.constEnd())
        return std::nullopt;
    return *found;
}

QByteArray FakeResolver::nameOfAddress(quint32 networkOrderAddress) {
    addressesAsked.append(networkOrderAddress);
    if (onQuestion)
        onQuestion();
    return names.value(networkOrderAddress);
}

void FakeResolver::addHost(const QByteArray& name, const char* dotted, bool reverse) {
    addresses.insert(name, address(dotted));
    if (reverse)
        names.insert(address(dotted), name);
}

void FakeResolver::addReverseName(const char* dotted, const QByteArray& name) {
    names.insert(address(dotted), name);
}

quint32 FakeResolver::address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}
