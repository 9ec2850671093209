#pragma once

#include <QCommandLineParser>
#include <optional>

#include "core/siteaddress.h"

// The program's options, read by the program users start (which hands its addresses to a program
// already running) and by the browser itself.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption site{
        QStringLiteral("site"),
        QStringLiteral("Address of the maker's web site (scheme, host, port); default %1, "
                       "or $VARLO_SITE.")
            .arg(QString::fromLatin1(SiteAddress::defaultRoot)),
        QStringLiteral("URL")};
    QCommandLineOption probe{QStringLiteral("online-probe"),
                             QStringLiteral("Address whose host is tried to tell whether the Internet can be "
                                            "reached; default http://www.yahoo.com, or $VARLO_ONLINE_PROBE."),
                             QStringLiteral("URL")};
    QCommandLineOption gpu{
        QStringLiteral("gpu"),
        QStringLiteral("How pages are drawn: \"auto\" (the default) takes the software path "
                       "when the machine has no hardware OpenGL, \"on\" keeps the web engine's "
                       "GPU defaults, \"off\" always takes the software path. Or $VARLO_GPU."),
        QStringLiteral("auto|on|off")};
    QCommandLineOption proxy{
        QStringLiteral("proxy-prefix"),
        QStringLiteral("Your own CGI proxy prefix (the address is appended to it, as in "
                       "http://host/cgi-bin/nph-proxy.cgi/000000A/http/); Anonymous Surf "
                       "then goes through it alone. Kept for later runs; an empty URL goes "
                       "back to the maker's proxy. Or $VARLO_PROXY_PREFIX for one run."),
        QStringLiteral("URL")};
    QCommandLineOption newInstance{
        QStringLiteral("new-instance"),
        QStringLiteral("Start a program of its own even when one is running already (which otherwise "
                       "opens the addresses and this start ends at once).")};

    // What is wrong with the values given, once parsed (empty: nothing).
    QString problem() const;

    CommandLine();
};

// The names the settings and the standard folders are found by.
void setApplicationNames();

// What a command line asks before anything is shown, each read in a QCoreApplication of its own:
// --help and --version print their text (status 0); a command line in error is told on one line
// (status 2, display or not); a program already running for this user and settings folder takes the
// addresses (status 0). Gives the status the program ends with, or nothing when the browser is to start.
std::optional<int> answerBeforeStart(int argc, char** argv);
