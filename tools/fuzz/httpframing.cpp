// Answer heads and bodies as a proxy server sends them to the redirect relay: input is head NUL body.
// The head is parsed and its Location decided by the request guard; the body is framed whole and in
// pieces whose sizes come from the body's own bytes, and both ways must agree. A head read strictly
// must read back the same once rebuilt, and the address the relay would write in its Location must be
// read, as a browser reads it, as the very address decided, one the guard lets pass.
#include "anonymity/httpframing.h"
#include "anonymity/requestguard.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const int cut = input.indexOf('\0');
    const QByteArray headText = cut < 0 ? input : input.left(cut);
    const QByteArray body = cut < 0 ? QByteArray() : input.mid(cut + 1);
    const HttpHead head = HttpHead::parse(headText);
    HttpHead::parse(head.text());
    StartupValues values;
    values.proxyPrefix = QStringLiteral("http://192.0.2.10:8080/proxy/nph-proxy.cgi/000000A/http/");
    const RequestGuard guard(values, QStringLiteral("http://www.varlo.example"));
    const QUrl request(QStringLiteral("http://192.0.2.10:8080/proxy/nph-proxy.cgi/000000A/http/a.example/"));
    guard.decide(request.resolved(QUrl(QString::fromUtf8(head.value("Location")))));
    if (const std::optional<HttpHead> strict = HttpHead::parseAnswer(headText)) {
        const std::optional<HttpHead> again = HttpHead::parseAnswer(strict->text().chopped(4));
        if (!again || again->firstLine != strict->firstLine || again->fields.size() != strict->fields.size())
            __builtin_trap();
        if (strict->has("Location")) {
            const QUrl target = HttpHead::locationTarget(strict->value("Location"), request);
            const RequestGuard::Decision decision = guard.decide(target);
            const QUrl written =
                decision.verdict == RequestGuard::Verdict::ThroughProxy ? decision.proxied : target;
            if (decision.verdict != RequestGuard::Verdict::Block) {
                const QUrl read = HttpHead::locationTarget(written.toEncoded(), request);
                // Compared as written: QUrl keeps a '#' inside a fragment as read, so two equal addresses
                // may hold it differently.
                if (read.toEncoded() != written.toEncoded() ||
                    guard.decide(read).verdict != RequestGuard::Verdict::Pass)
                    __builtin_trap();
            }
        }
    }
    for (const char* method : {"", "GET", "HEAD"}) {
        BodyFrame whole = *method ? BodyFrame::forResponse(head, method) : BodyFrame::forRequest(head);
        BodyFrame pieces = whole;
        const qsizetype taken = whole.take(body.constData(), body.size());
        qsizetype at = 0;
        for (int step = 0; at < body.size() && !pieces.done() && !pieces.failed(); ++step) {
            const qsizetype piece =
                qMin<qsizetype>(1 + uchar(body.at(step % body.size())) % 7, body.size() - at);
            const qsizetype used = pieces.take(body.constData() + at, piece);
            at += used;
            if (used < piece)
                break;
        }
        if (at != taken || whole.done() != pieces.done() || whole.failed() != pieces.failed())
            __builtin_trap();
    }
    return 0;
}
