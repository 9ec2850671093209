// Hosts typed into the network tools. Names go to a resolver that knows none, so the fuzzer never
// asks the machine's own resolver (nor the network) anything.
#include "fuzzinput.h"
#include "nettools/networktools.h"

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
    const NetworkTools::HostAddress address = NetworkTools::AddressFromText(text, resolver);
    NetworkTools::AddressToText(address);
    NetworkTools::ParseDottedAddress(text);
    NetworkTools::DottedAddressOf(text, resolver);
    NetworkTools::HostNameOf(text, resolver);
    return 0;
}
