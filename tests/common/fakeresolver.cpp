#include "fakeresolver.h"

#include <arpa/inet.h>

std::optional<quint32> FakeResolver::AddressOfName(const QByteArray& name) {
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

QByteArray FakeResolver::NameOfAddress(quint32 networkOrderAddress) {
    addressesAsked.append(networkOrderAddress);
    if (onQuestion)
        onQuestion();
    return names.value(networkOrderAddress);
}

void FakeResolver::AddHost(const QByteArray& name, const char* dotted, bool reverse) {
    addresses.insert(name, Address(dotted));
    if (reverse)
        names.insert(Address(dotted), name);
}

void FakeResolver::AddReverseName(const char* dotted, const QByteArray& name) {
    names.insert(Address(dotted), name);
}

quint32 FakeResolver::Address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}
