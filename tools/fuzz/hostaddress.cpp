// Hosts typed into the network tools. Names go to a resolver that knows none, so the fuzzer never
// asks the machine's own resolver (nor the network) anything.
#include "fuzzinput.h"
#include "nettools/mod_reseaux.h"

namespace {
class NoNames : public Resolver {
public:
    std::optional<quint32> AddressOfName(const QByteArray&) override { return std::nullopt; }
    QByteArray NameOfAddress(quint32) override { return QByteArray(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    NoNames resolver;
    const mod_reseaux::HostAddress address = mod_reseaux::AddressFromText(text, resolver);
    mod_reseaux::AddressToText(address);
    mod_reseaux::ParseDottedAddress(text);
    mod_reseaux::DottedAddressOf(text, resolver);
    mod_reseaux::HostNameOf(text, resolver);
    return 0;
}
