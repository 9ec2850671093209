/*
 * Checks the command line, starts a SiteServer on a loopback address and runs the event loop until
 * a stop signal arrives. The order matters: signals are blocked before the application and server
 * exist, and the root is printed only after listening succeeds, because port 0 becomes a real
 * number only then. A refused --port or --host value exits with 2, a failed listen with 1.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

#include "siteserver.h"

// The loopback stand-in of the maker's web site as a program, for scripts/run and for trying
// the browser by hand. Prints "VARLO_SITE <root>" once listening, so a script can read the address.
int main(int argc, char** argv) {
    // SIGTERM and SIGINT arrive through a descriptor the event loop watches, so shutdown is an
    // ordinary quit. Blocked before any thread exists, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    // The non-blocking flag lets the draining loop below end once no signal is pending; with a
    // blocking descriptor its last read would hang the event loop.
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0)
        sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr); // the default action still ends the program

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varlo-site"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loopback stand-in of the Varlo web site and of a CGI proxy, for the demo and tests."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: a free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Loopback address to listen on."),
                                        QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Print each request on stdout."));
    parser.addOptions({portOption, hostOption, logOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The upper bound protects the cast to quint16 below: 65536 would wrap to 0 and silently mean
    // "any free port".
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "varlo-site: --port wants a number from 0 to 65535\n");
        return 2;
    }
    const QString hostText = parser.value(hostOption);
    QHostAddress host;
    // setAddress reads numeric addresses only and looks up no names, so localhost is handled by
    // itself.
    if (hostText.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        host = QHostAddress::LocalHost;
    else
        host.setAddress(hostText);
    // Text that setAddress could not read leaves the address null. This check is narrower than the
    // one in SiteServer::listen, which also accepts documentation addresses.
    if (host.isNull() || !host.isLoopback()) {
        std::fprintf(stderr, "varlo-site: --host must be a loopback address (127.0.0.0/8 or ::1), not %s\n",
                     qPrintable(hostText));
        return 2;
    }

    SiteServer server;
    if (!server.listen(host, quint16(port))) {
        std::fprintf(stderr, "varlo-site: cannot listen on %s port %u\n", qPrintable(host.toString()), port);
        return 1;
    }
    if (parser.isSet(logOption)) {
        // Runs when the request is recorded, before its answer is chosen. Order 3 at 1500
        // microseconds prints as: 3 1.500 ms GET /a?b "agent".
        QObject::connect(&server, &SiteServer::requestReceived, &app, [](const SiteServer::Request& request) {
            const QString target =
                request.query.isEmpty() ? request.path : request.path + '?' + request.query;
            std::printf("%d %.3f ms %s %s \"%s\"\n", request.order, double(request.usecs) / 1000.0,
                        request.method.constData(), qPrintable(target), request.userAgent.constData());
            std::fflush(stdout);
        });
    }

    if (signalFd >= 0) {
        auto* notifier = new QSocketNotifier(signalFd, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [signalFd] {
            signalfd_siginfo info;
            // Takes every pending signal until read fails for lack of more; left unread, they
            // would keep the descriptor readable and the notifier firing.
            while (read(signalFd, &info, sizeof info) == sizeof info) {
            }
            QCoreApplication::quit();
        });
    }

    std::printf("VARLO_SITE %s\n", qPrintable(server.root()));
    // Output to a pipe is buffered in blocks, so without the flush a waiting script would not see
    // the address.
    std::fflush(stdout);
    const int code = app.exec();
    if (signalFd >= 0)
        close(signalFd);
    return code;
}
