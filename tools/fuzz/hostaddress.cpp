// Hosts typed into the network tools. Names go to a resolver that knows none, so the fuzzer never
// asks the machine's own resolver (nor the network) anything.
#include "fuzzinput.h"
#include "nettools/networktools.h"

namespace {
class NoNames : public Resolver {
public:
    std::optional<quint32> addressOfName(const QByteArray&) override { return std::nullopt; }
    QByteArray nameOfAddress(quint32) override { return QByteArray(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    NoNames resolver;
    const NetworkTools::HostAddress address = NetworkTools::addressFromText(text, resolver);
    NetworkTools::addressToText(address);
    NetworkTools::parseDottedAddress(text);
    NetworkTools::dottedAddressOf(text, resolver);
    NetworkTools::hostNameOf(text, resolver);
    return 0;
}
