/*
 * Reads the options and settles, before any window exists, whether this start has to go on.
 * CommandLine registers the options with its parser, and problem() checks the values once they are
 * parsed. answerBeforeStart goes from help and version to errors and then to a running instance,
 * and returns an exit status at the first that applies, or nothing when the browser should start.
 */
#include "app/commandline.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

#include "anonymity/proxyaddressing.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "core/siteaddress.h"

QString CommandLine::problem() const {
    // An option given on the command line wins over the environment variable even when its value
    // is empty, so --site= hides VARLO_SITE and passes the check.
    const QString siteText = parser.isSet(site) ? parser.value(site) : qEnvironmentVariable("VARLO_SITE");
    // fromUserInput gives a bare host name the http scheme before the check.
    if (!siteText.isEmpty() && !SiteAddress::isUsable(QUrl::fromUserInput(siteText)))
        return QStringLiteral("--site wants an http or https address, not \"%1\"").arg(siteText);
    const QString own =
        parser.isSet(proxy) ? parser.value(proxy) : qEnvironmentVariable("VARLO_PROXY_PREFIX");
    if (!own.trimmed().isEmpty() && !isWebAddress(own))
        return QStringLiteral("--proxy-prefix wants an http or https address, not \"%1\"").arg(own);
    return QString();
}

CommandLine::CommandLine() {
    parser.setApplicationDescription(QStringLiteral(
        "Varlo Navigator, a web browser for anonymous surfing.\n\n"
        "The word \"reduit\" among the first ten words opens the first window minimised. The first http, "
        "https or file address (or path of a file) opens in the first window instead of the start page, "
        "each further one in a window of its own; web addresses go through the proxy when the stored "
        "mode is Anonymous Surf."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(site);
    parser.addOption(probe);
    parser.addOption(proxy);
    parser.addOption(gpu);
    parser.addOption(newInstance);
    parser.addPositionalArgument(QStringLiteral("words"), QStringLiteral("\"reduit\", addresses to open."),
                                 QStringLiteral("[reduit] [URL or file...]"));
}

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Varlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARLO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Varlo"));
}

namespace {
// True when the command line asks for the help or the version text, which need no display.
bool asksForTextOnly(int argc, char** argv) {
    // Compares whole words straight from argv, since no application object or parser exists yet.
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "--help" || word == "-h" || word == "-?" || word == "--help-all" || word == "--version" ||
            word == "-v")
            return true;
    }
    return false;
}
} // namespace

std::optional<int> answerBeforeStart(int argc, char** argv) {
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication text(argc, argv);
        setApplicationNames();
        CommandLine commandLine;
        commandLine.parser.process(text); // prints and ends the program
        return 0;
    }
    // Qt allows one application object at a time. This one is local, so it is gone on return and
    // the caller can create its own.
    QCoreApplication early(argc, argv);
    setApplicationNames();
    CommandLine commandLine;
    // parse() reports an error instead of ending the program, and problem() is consulted only
    // after it succeeds.
    const QString problem = commandLine.parser.parse(QCoreApplication::arguments())
                                ? commandLine.problem()
                                : commandLine.parser.errorText();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "varlo: %s (see varlo --help)\n", qPrintable(problem));
        return 2;
    }
    // With --new-instance the hand-off is not even tried. When handOff returns false, start-up
    // goes on.
    if (!commandLine.parser.isSet(commandLine.newInstance) &&
        SingleInstance::handOff(SingleInstance::socketPath(),
                                Startup::addressesToOpen(commandLine.parser.positionalArguments())))
        return 0;
    return std::nullopt;
}
