// The address the engine reports, turned into the address shown in the box, with proxy and redirect
// prefixes that may themselves come from the maker's site: input is prefix NUL location.
#include "anonymity/proxyaddressing.h"
#include "app/startup.h"
#include "core/siteaddress.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QString> texts = fuzz::texts(data, size, 2);
    StartupValues values;
    Startup::setSiteAddresses(values, SiteAddress(QUrl(QStringLiteral("http://127.0.0.1:8080"))));
    values.proxyPrefix = texts.at(0);
    makeDisplayAddress(values, texts.at(1));
    values.proxyPrefix.clear();
    makeDisplayAddress(values, texts.at(1));
    const QString bare = makeBareAddress(removeOldProxyPrefix(values, texts.at(1)));
    makeRedirectAddress(values, bare);
    makeProxyAddress(values, bare);
    return 0;
}
