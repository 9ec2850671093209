#include "siteserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

// The content lives in a static library; make sure its resources are linked in and registered.
static void initSiteResources() {
    // This macro must be expanded outside any namespace, so the function stands before the
    // anonymous one.
    Q_INIT_RESOURCE(site);
}

namespace {

const QString redirectPath = QStringLiteral("/browser/verif/go_on_eng_free.php");
// Used both to build proxy addresses and to recognise them in handle, so the two cannot drift
// apart.
const QString proxyMarker = QStringLiteral("/proxy/nph-proxy.cgi/000000A/");
const QByteArray placeholder = "{{SITE}}";

// One waiting client. The guard is taken while the connection surely exists: the server deletes a
// connection's socket when its client leaves, and a late answer must then write nothing.
struct Client {
    // A responder can be moved but not copied, while Client is captured by value in lambdas.
    // Sharing lets all the copies write through one responder, which lives as long as the last of
    // them.
    std::shared_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;

    // The QPointer becomes null once the socket is deleted; the state test covers a socket that
    // still exists but is no longer connected.
    bool isOpen() const { return socket && socket->state() == QAbstractSocket::ConnectedState; }
};
using Headers = QList<QPair<QByteArray, QByteArray>>;

// What a handler needs from a request; the server reuses its request object once we return.
struct Incoming {
    QByteArray method;
    QUrl url;
    // Fully decoded, for lookups and files. The proxy takes its target from url instead, where the
    // escapes are intact.
    QString path;
    QByteArray body;
    QByteArray contentType;
    QByteArray cookie;
    QByteArray authorization;
};

// Names are compared without regard to case and the first match wins. An absent header and an
// empty one both give an empty array.
QByteArray headerValue(const Headers& headers, const QByteArray& name) {
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return QByteArray();
}

QByteArray methodName(QHttpServerRequest::Method method) {
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    const char* key = names.valueToKey(int(method));
    // A value without an enum key becomes UNKNOWN. The upper case matters, because reply compares
    // with "HEAD" and the proxy sends this name on.
    return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

// The responder looks its status text up in a fixed table; stay within the codes it knows.
bool isKnownStatus(int status) {
    const QMetaEnum codes = QMetaEnum::fromType<QHttpServerResponder::StatusCode>();
    // Being in range is not enough: 299 has no key in the enum, so it is refused and writeHead
    // sends 500 instead.
    return status >= 100 && status <= 511 && codes.valueToKey(status) != nullptr;
}

// The type also decides whether withSite fills in the site address, which it does for text/ types
// only. A php file is sent as it stands, as HTML.
QByteArray contentTypeFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("html") || suffix == QLatin1String("php"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    if (suffix == QLatin1String("zip"))
        return "application/zip";
    return "application/octet-stream";
}

// A Location header carries printable ASCII; encode only what it cannot (controls, spaces,
// non-ASCII), so that the address keeps its own query, escapes and fragment as written.
QByteArray locationText(const QString& address) {
    QByteArray text;
    // A space becomes %20, a line feed %0A (padded to two digits) and é, two bytes in UTF-8,
    // %C3%A9. The percent sign is printable and stays, so an existing %41 is not encoded twice.
    // With line breaks encoded, the text cannot end the header line.
    for (const char c : address.toUtf8()) {
        const uchar byte = uchar(c);
        if (byte <= 0x20 || byte >= 0x7F)
            text += '%' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        else
            text += c;
    }
    return text;
}

// The proxy's address for pages of scheme, on the stand-in at root.
QString proxyRootAt(const QString& root, const QString& scheme) {
    return root + proxyMarker + scheme + QLatin1Char('/');
}

} // namespace

struct SiteServer::Private {
    SiteServer* q = nullptr;
    QHttpServer http;
    QNetworkAccessManager net;
    QHostAddress address;
    // Zero means not listening yet; listen and root both test for it.
    quint16 port = 0;
    QElapsedTimer clock;
    // Keyed by the decoded path without the query, so one answer serves every query on that path.
    QHash<QString, Answer> answers;
    QList<Request> requests;
    int nextOrder = 1;

    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void serveAnswer(const Incoming& in, const Client& client, const Answer& answer);
    void serveFile(const Incoming& in, const Client& client);
    void serveSized(const Incoming& in, const Client& client);
    void serveRedirect(const Incoming& in, const Client& client);
    void serveProxy(const Incoming& in, const Client& client, const QString& scheme, const QString& rest);
    QByteArray withSite(const QByteArray& body, const QByteArray& contentType) const;
    QString proxyRoot(const QString& scheme) const;
};

namespace {

// Writes the status line and headers; false when the client has gone meanwhile.
bool writeHead(const Client& client, int status, const QByteArray& contentType, qint64 length,
               const Headers& extra) {
    if (!client.isOpen())
        return false;
    if (!isKnownStatus(status))
        status = 500;
    client.responder->writeStatusLine(QHttpServerResponder::StatusCode(status));
    client.responder->writeHeader("Content-Type", contentType);
    // The length is passed in rather than taken from a body, so a HEAD answer can state the full
    // size and a stalled one can promise bytes that never follow.
    client.responder->writeHeader("Content-Length", QByteArray::number(length));
    for (const auto& header : extra)
        client.responder->writeHeader(header.first, header.second);
    client.responder->writeBody(QByteArray()); // ends the header block
    return true;
}

// Writes a whole answer, or nothing when the client has gone meanwhile.
void reply(const Client& client, const QByteArray& method, int status, const QByteArray& contentType,
           const QByteArray& body, const Headers& extra = {}) {
    if (writeHead(client, status, contentType, body.size(), extra) && method != "HEAD")
        client.responder->writeBody(body);
}

void replyText(const Client& client, const QByteArray& method, int status, const QByteArray& text) {
    reply(client, method, status, "text/plain; charset=utf-8", text);
}

} // namespace

void SiteServer::Private::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    Incoming in;
    in.method = methodName(request.method());
    in.url = request.url();
    in.path = in.url.path(QUrl::FullyDecoded);
    in.body = request.body();

    Request record;
    record.order = nextOrder++;
    // The clock starts in listen, so times count from the moment the server began listening.
    record.usecs = clock.isValid() ? clock.nsecsElapsed() / 1000 : 0;
    record.msecs = record.usecs / 1000;
    record.method = in.method;
    record.path = in.path;
    record.query = in.url.query(QUrl::FullyEncoded);
    record.headers = request.headers();
    record.userAgent = headerValue(record.headers, "User-Agent");
    in.contentType = headerValue(record.headers, "Content-Type");
    in.cookie = headerValue(record.headers, "Cookie");
    in.authorization = headerValue(record.headers, "Authorization");
    // Room is made before appending, so the oldest record goes first and the list stays within its
    // limit.
    if (requests.size() >= maxRecordedRequests)
        requests.removeFirst();
    requests.append(record);
    // Emitted before the answers are looked up, so a directly connected slot can still set the
    // answer for this very request.
    emit q->requestReceived(record);

    Client client;
    // The socket must be taken before the next line moves the responder away.
    client.socket = responder.socket();
    client.responder = std::make_shared<QHttpServerResponder>(std::move(responder));
    // Looked up ahead of the built-in pages, so a test can replace any path, the redirect page and
    // proxy addresses included.
    const auto canned = answers.constFind(in.path);
    if (canned != answers.constEnd()) {
        serveAnswer(in, client, canned.value());
        return;
    }
    if (in.path == redirectPath) {
        serveRedirect(in, client);
        return;
    }
    static const QRegularExpression proxyForm(QRegularExpression::escape(proxyMarker) +
                                              QStringLiteral("(https?)/(.*)$"));
    // Matched on the encoded path: decoded, a %3F inside the target would turn into the start of a
    // query. A path ending in /000000A/http/a.test/x yields "http" and "a.test/x".
    const QRegularExpressionMatch match = proxyForm.match(in.url.path(QUrl::FullyEncoded));
    if (match.hasMatch()) {
        serveProxy(in, client, match.captured(1), match.captured(2));
        return;
    }
    if (in.path.startsWith(QLatin1String("/bench/sized."))) {
        serveSized(in, client);
        return;
    }
    serveFile(in, client);
}

void SiteServer::Private::serveSized(const Incoming& in, const Client& client) {
    const QString kind = in.path.section(QLatin1Char('.'), -1);
    // A missing or unreadable number converts to 0 and is raised to 64; larger requests are cut to
    // maxSizedBytes.
    const qsizetype size =
        qBound(64, QUrlQuery(in.url).queryItemValue(QStringLiteral("bytes")).toInt(), maxSizedBytes);
    QByteArray body, type;
    if (kind == QLatin1String("css")) {
        type = "text/css";
        body = ".part { margin: 1px; }\n/*";
    } else if (kind == QLatin1String("js")) {
        type = "text/javascript";
        body = "window.parts = (window.parts || 0) + 1;\n/*";
    } else if (kind == QLatin1String("svg")) {
        type = "image/svg+xml";
        body = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
               "<rect width=\"16\" height=\"16\" fill=\"#369\"/><!--";
    } else {
        replyText(client, in.method, 404, "Not found\n");
        return;
    }
    const QByteArray close = kind == QLatin1String("svg") ? "--></svg>\n" : "*/\n";
    // The filler sits inside a comment, so the part stays valid at any size. For css and 100
    // bytes, the 25 opening and 3 closing bytes leave 72 for the filler. The svg frame alone is
    // longer than 64 bytes, so a small request gets no filler and a larger answer than it asked
    // for.
    body += QByteArray(qMax<qsizetype>(0, size - body.size() - close.size()), 'x') + close;
    // Never from a cache: every opening fetches its parts again, as a first visit does.
    reply(client, in.method, 200, type, body, {{"Cache-Control", "no-store"}});
}

QByteArray SiteServer::Private::withSite(const QByteArray& body, const QByteArray& contentType) const {
    // Other types pass through byte for byte, since replacing text inside a zip would damage it.
    if (!contentType.startsWith("text/"))
        return body;
    QByteArray text = body;
    return text.replace(placeholder, q->root().toUtf8());
}

void SiteServer::Private::serveAnswer(const Incoming& in, const Client& client, const Answer& answer) {
    // An empty login means no check. Otherwise the whole header must match: a login of a:b expects
    // "Basic YTpi".
    if (!answer.login.isEmpty() && in.authorization != "Basic " + answer.login.toBase64()) {
        reply(client, in.method, 401, "text/html; charset=utf-8", "<title>Login refused</title>No entry\n",
              {{"WWW-Authenticate", "Basic realm=\"" + answer.realm + "\""}});
        return;
    }
    const QByteArray body = withSite(answer.body, answer.contentType);
    // Everything is captured by value, because with a delay this runs after handle has returned.
    // The copied answer also stays the same if the test sets or removes answers meanwhile.
    auto send = [client, in, answer, body] {
        if (!client.isOpen())
            return;
        // The special modes exclude one another in this order: closing early, raw head, stalling,
        // trickling. Closing early sends no byte at all.
        if (answer.closeEarly) {
            client.socket->abort();
            return;
        }
        if (!answer.rawHead.isEmpty()) {
            // Goes round the responder, so the head is sent exactly as given. The added line break
            // is the blank line that ends the head, so rawHead must end its own last line.
            client.socket->write(answer.rawHead + "\r\n" + body);
            client.socket->disconnectFromHost();
            return;
        }
        if (answer.stallAfterHeaders) {
            // The head announces the full length and the body never comes, which leaves the client
            // waiting on an open connection.
            writeHead(client, answer.status, answer.contentType, body.size(), answer.headers);
            return;
        }
        if (!answer.trickle) {
            reply(client, in.method, answer.status, answer.contentType, body, answer.headers);
            return;
        }
        // The announced length is that of the shortened body, so the client sees a complete answer
        // after the last byte.
        const QByteArray dribble = body.left(maxTrickleBytes);
        if (!writeHead(client, answer.status, answer.contentType, dribble.size(), answer.headers))
            return;
        // One byte a second on a timer that dies with the connection; the answer is bounded.
        auto* timer = new QTimer(client.socket);
        timer->setInterval(1000);
        // Shared because a lambda's own copies are constant inside it, while the count must grow
        // from one timeout to the next.
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [client, timer, dribble, sent] {
            // Three bytes go out after one, two and three seconds, and the fourth timeout removes
            // the timer.
            if (!client.isOpen() || *sent >= dribble.size()) {
                timer->deleteLater();
                return;
            }
            client.socket->write(dribble.constData() + *sent, 1);
            ++*sent;
        });
        timer->start();
    };
    // With the socket as context, the shot is dropped if the connection is deleted during the
    // delay. With no socket, send runs at once and returns at its first check.
    if (answer.delayMs > 0 && client.socket)
        QTimer::singleShot(answer.delayMs, client.socket, send);
    else
        send();
}

void SiteServer::Private::serveFile(const Incoming& in, const Client& client) {
    QString path = in.path;
    if (path.endsWith(QLatin1Char('/')))
        path += QStringLiteral("index.html");
    // Only plain paths below the site folder name a file.
    if (!path.startsWith(QLatin1Char('/')) || QDir::cleanPath(path) != path ||
        path.contains(QLatin1Char('\\'))) {
        // cleanPath resolves dots and doubled slashes, so a path it would change ends here:
        // /a/../b becomes /b and differs.
        replyText(client, in.method, 404, "Not found\n");
        return;
    }
    QFile file(QStringLiteral(":/site") + path);
    // Opening is not enough of a test, so folders are turned away by isFile: a folder named
    // without its final slash gets 404, not its index page.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        replyText(client, in.method, 404, "Not found\n");
        return;
    }
    const QByteArray type = contentTypeFor(path);
    reply(client, in.method, 200, type, withSite(file.readAll(), type));
}

QString SiteServer::Private::proxyRoot(const QString& scheme) const {
    return proxyRootAt(q->root(), scheme);
}

void SiteServer::Private::serveRedirect(const Incoming& in, const Client& client) {
    // The query is split while still encoded and the value decoded afterwards; decoding first
    // would let a %26 inside the address cut it short.
    const QUrlQuery query(in.url.query(QUrl::FullyEncoded));
    if (!query.hasQueryItem(QStringLiteral("OU"))) {
        replyText(client, in.method, 400, "No address given\n");
        return;
    }
    QString address = query.queryItemValue(QStringLiteral("OU"), QUrl::FullyDecoded);
    QString scheme = QStringLiteral("http");
    for (const QString& lead : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        if (address.startsWith(lead, Qt::CaseInsensitive)) {
            scheme = lead.left(lead.size() - 3).toLower();
            address = address.mid(lead.size());
            break;
        }
    }
    const QByteArray location = locationText(proxyRoot(scheme) + address);
    // Escaping keeps a quote or ampersand in the address from breaking the link. The Latin-1
    // conversions lose nothing, as locationText leaves only ASCII.
    reply(client, in.method, 302, "text/html; charset=utf-8",
          "<html><body><a href=\"" + QString::fromLatin1(location).toHtmlEscaped().toLatin1() +
              "\">Continue</a></body></html>\n",
          {{"Location", location}});
}

void SiteServer::Private::serveProxy(const Incoming& in, const Client& client, const QString& scheme,
                                     const QString& rest) {
    QString text = scheme + QStringLiteral("://") + rest;
    const QString query = in.url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        text += QLatin1Char('?') + query;
    const QUrl target(text, QUrl::TolerantMode);
    if (!target.isValid() || target.host().isEmpty()) {
        replyText(client, in.method, 400, "Not an address: " + text.toUtf8() + '\n');
        return;
    }
    // Names under .test stand for loopback here, and are never looked up: tests watch the names a browser
    // asks its name server about.
    const bool testName = target.host().endsWith(QLatin1String(".test"));
    // A stand-in listening on a documentation address is inside a test's own network namespace: the
    // visited sites there have documentation addresses too.
    const bool testNetwork =
        isDocumentationAddress(address) && isDocumentationAddress(QHostAddress(target.host()));
    if (!testName && !testNetwork && !isLoopbackHost(target.host())) {
        replyText(client, in.method, 403, "This proxy only reaches loopback hosts\n");
        return;
    }
    QUrl reached = target;
    if (testName)
        reached.setHost(QStringLiteral("127.0.0.1"));

    QNetworkRequest request(reached);
    // Redirects come back to the client, rewritten into the proxy form, never followed here.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(proxyTimeoutMs);
    // As real proxies do; tests of anonymous surfing tell proxied requests from direct ones by it.
    request.setRawHeader("Via", viaHeader);
    if (!in.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, in.contentType);
    // Cookies travel between the client and the target, as through a real CGI proxy; the proxy
    // itself keeps none, so that one client never sees another's.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!in.cookie.isEmpty())
        request.setRawHeader("Cookie", in.cookie);
    QNetworkReply* fetch = in.body.isEmpty() ? net.sendCustomRequest(request, in.method)
                                             : net.sendCustomRequest(request, in.method, in.body);

    // A client that leaves takes its fetch with it.
    if (client.isOpen())
        QObject::connect(client.socket, &QAbstractSocket::disconnected, fetch, &QNetworkReply::abort);
    QTimer::singleShot(proxyTimeoutMs, fetch, &QNetworkReply::abort);
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(fetch, &QNetworkReply::readyRead, fetch, [fetch, body, tooLarge] {
        *body += fetch->readAll();
        if (body->size() > proxyMaxBodyBytes) {
            *tooLarge = true;
            fetch->abort();
        }
    });
    const QByteArray method = in.method;
    QObject::connect(
        fetch, &QNetworkReply::finished, fetch, [this, fetch, client, method, body, tooLarge, target] {
            fetch->deleteLater();
            if (!*tooLarge && fetch->isOpen()) // an aborted fetch is closed
                *body += fetch->readAll();
            const int status = fetch->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (*tooLarge) {
                replyText(client, method, 502, "The page is too large for this proxy\n");
                return;
            }
            if (status == 0) {
                const bool late = fetch->error() == QNetworkReply::OperationCanceledError ||
                                  fetch->error() == QNetworkReply::TimeoutError;
                replyText(client, method, late ? 504 : 502,
                          "The proxy could not fetch the page: " + fetch->errorString().toUtf8() + '\n');
                return;
            }
            Headers extra;
            const QUrl location = fetch->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (location.isValid() && !location.isEmpty()) {
                const QUrl absolute = target.resolved(location); // under the name asked for
                const QString tail = absolute.toString(QUrl::FullyEncoded | QUrl::RemoveScheme).mid(2);
                extra.append({"Location", locationText(proxyRoot(absolute.scheme()) + tail)});
            }
            for (const QByteArray& cookie : fetch->rawHeader("Set-Cookie").split('\n'))
                if (!cookie.isEmpty())
                    extra.append({"Set-Cookie", cookie});
            QByteArray type = fetch->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            if (type.isEmpty())
                type = "application/octet-stream";
            reply(client, method, isKnownStatus(status) ? status : 502, type, *body, extra);
        });
}

SiteServer::SiteServer(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    initSiteResources();
    // Must be set before the first request, since handle emits through q and withSite asks it for
    // the root.
    d->q = this;
    // Keeps an application-wide proxy setting from applying to these fetches, which are meant for
    // loopback.
    d->net.setProxy(QNetworkProxy::NoProxy);
    // No routes: every request, whatever its path or method, comes through here and is recorded.
    d->http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        d->handle(request, std::move(responder));
    });
}

// Defined here because Private is a complete type only in this file, and deleting it needs that.
SiteServer::~SiteServer() = default;

bool SiteServer::isDocumentationAddress(const QHostAddress& address) {
    for (const char* net : {"192.0.2.0", "198.51.100.0", "203.0.113.0"})
        if (address.isInSubnet(QHostAddress(QString::fromLatin1(net)), 24))
            return true;
    return false;
}

bool SiteServer::listen(const QHostAddress& address, quint16 port) {
    // A server can be bound only once; a second call returns false and leaves the first binding as
    // it is.
    if (d->port != 0 || !(address.isLoopback() || isDocumentationAddress(address)))
        return false;
    // Returns the port really bound, which matters when 0 was asked for and the system chose one.
    const quint16 bound = d->http.listen(address, port);
    if (bound == 0)
        return false;
    // Stored only after success, so a failed call leaves the server unbound and listen can be
    // tried again.
    d->address = address;
    d->port = bound;
    d->clock.start();
    return true;
}

quint16 SiteServer::port() const {
    return d->port;
}

QString SiteServer::root() const {
    if (d->port == 0)
        return QString();
    QString host = d->address.toString();
    if (d->address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("http://%1:%2").arg(host).arg(d->port);
}

QString SiteServer::proxyPrefix() const {
    return d->proxyRoot(QStringLiteral("http"));
}

QString SiteServer::proxyPrefixAt(const QString& root) {
    return proxyRootAt(root, QStringLiteral("http"));
}

QString SiteServer::secureProxyPrefix() const {
    return d->proxyRoot(QStringLiteral("https"));
}

void SiteServer::setAnswer(const QString& path, const Answer& answer) {
    d->answers.insert(path, answer);
}

void SiteServer::setText(const QString& path, const QByteArray& text) {
    // Starts from a fresh Answer, so a status, delay or login set earlier for this path is gone.
    Answer answer;
    answer.body = text;
    d->answers.insert(path, answer);
}

void SiteServer::removeAnswer(const QString& path) {
    // The path falls back to its built-in handling. An answer already waiting out its delay has
    // its own copy and is still sent.
    d->answers.remove(path);
}

void SiteServer::clearAnswers() {
    d->answers.clear();
}

QList<SiteServer::Request> SiteServer::requests() const {
    return d->requests;
}

QList<SiteServer::Request> SiteServer::requestsFor(const QString& path) const {
    QList<Request> found;
    for (const Request& request : d->requests)
        if (request.path == path)
            found.append(request);
    return found;
}

void SiteServer::clearRequests() {
    // Order numbers and the clock run on, so later records can still be compared with ones copied
    // earlier.
    d->requests.clear();
}

bool SiteServer::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Takes an IPv6 address with or without brackets, so [::1] and ::1 give the same result.
    QString bare = host;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    // Parses numeric addresses only. Any name other than localhost leaves it null and counts as
    // not loopback, without a lookup.
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}
