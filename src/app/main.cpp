#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <unistd.h>

#include "anonymity/proxyaddressing.h"
#include "anonymity/redirectrelay.h"
#include "anonymity/systemproxy.h"
#include "app/commandline.h"
#include "app/firstwindow.h"
#include "app/graphicspath.h"
#include "app/handoff.h"
#include "app/loadingwindow.h"
#include "app/programicon.h"
#include "app/runhooks.h"
#include "app/signalwatcher.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/uilanguage.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browser/sessionkeeper.h"
#include "core/appcontext.h"

namespace {
// The drawing path, chosen before the application object exists (the engine reads its flags when it
// starts): --gpu=WORD or --gpu WORD, else $VARLO_GPU, else auto. Gives false for a word it does not know.
bool chooseGraphicsPath(int argc, char** argv, bool& software) {
    QString word = qEnvironmentVariable("VARLO_GPU");
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--gpu="))
            word = QString::fromLocal8Bit(argument.mid(6));
        else if (argument == "--gpu" && i + 1 < argc)
            word = QString::fromLocal8Bit(argv[++i]);
    }
    const std::optional<GraphicsPath::Choice> choice =
        word.isEmpty() ? GraphicsPath::Choice::Auto : GraphicsPath::parseChoice(word);
    if (!choice) {
        std::fprintf(stderr, "varlo: --gpu wants auto, on or off, not \"%s\"\n", qPrintable(word));
        return false;
    }
    software = GraphicsPath::useSoftwarePath(*choice, GraphicsPath::probeFacts());
    if (software)
        GraphicsPath::applySoftwarePath();
    return true;
}

} // namespace

// The start-up story: options, the context, the loading window's connectivity test and fetches (on a
// thread of their own) while the engine warms up, the loading window, then the first main window.
int main(int argc, char** argv) {
    if (const std::optional<int> status = answerBeforeStart(argc, argv))
        return *status;
    bool software = false;
    if (!chooseGraphicsPath(argc, argv, software))
        return 2;
    // Each window the user opens has a page process of its own, also on a site already open in another
    // window: a page stuck in a loop or eating memory then takes no other window with it. (A window
    // that a page opens shares its opener's process, as the engine has it.) A process model given by
    // hand (QTWEBENGINE_CHROMIUM_FLAGS) wins.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses to run as root
    if (!software)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the engine shares GL with the windows
    QApplication app(argc, argv);
    // The font database is read beside start-up (fontconfig's files: a few milliseconds), so that the
    // first window laid out finds it ready.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    UiLanguage::install(app, UiLanguage::forLanguages(QLocale::system().uiLanguages()));
    setApplicationNames();
    QApplication::setApplicationDisplayName(QStringLiteral("Varlo Navigator"));
    // One id for the desktop entry, the software description and the window manager's grouping.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.varlo.Navigator"));
    QApplication::setQuitOnLastWindowClosed(true);

    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption& siteOption = commandLine.site;
    const QCommandLineOption& probeOption = commandLine.probe;
    const QCommandLineOption& proxyOption = commandLine.proxy;
    // Read and checked already (answerBeforeStart); the parser's own process() would end the
    // program with exit() while the engine's threads still run.
    if (!parser.parse(QCoreApplication::arguments()))
        return 2;

    // Later starts hand their addresses to this program (unless it is a separate one).
    const bool newInstance = parser.isSet(commandLine.newInstance);
    const QString handOffSocket = SingleInstance::socketPath();

    // The window icon's pictures are drawn on a worker while start-up goes on; the icon is set from
    // them on this thread when they are done (windows shown before that take it up then).
    QtConcurrent::run(drawProgramIconPictures).then(&app, [](const QList<QImage>& pictures) {
        QApplication::setWindowIcon(programIcon(pictures));
    });

    // Before the engine starts (it reads its proxy flag once): the relay that keeps the redirects of
    // anonymous pages' resources on the proxy.
    RedirectRelay relay;
    // The computer's own proxy: the relay's script hands it the engine's other requests, the relay
    // takes it for its own, and each of the program's own network managers is given it (HttpFetcher).
    // Nothing sets it application-wide: the engine would then drop the relay (RedirectRelay).
    relay.setSystemProxy(SystemProxy::ofThisSystem());
    const bool relayed = relay.startForEngine();
    AppContext context;
    if (relayed)
        context.redirectRelay = &relay;
    const QString site =
        parser.isSet(siteOption) ? parser.value(siteOption) : qEnvironmentVariable("VARLO_SITE");
    if (!site.isEmpty())
        context.site = SiteAddress(QUrl::fromUserInput(site));
    const QString probe =
        parser.isSet(probeOption) ? parser.value(probeOption) : qEnvironmentVariable("VARLO_ONLINE_PROBE");
    if (!probe.isEmpty())
        context.onlineProbe = QUrl::fromUserInput(probe);
    const QString ownProxy =
        parser.isSet(proxyOption) ? parser.value(proxyOption) : qEnvironmentVariable("VARLO_PROXY_PREFIX");
    if (parser.isSet(proxyOption))
        Startup::storeOwnProxyPrefix(ownProxy);
    context.ownProxyPrefix = ownProxy.trimmed();

    // Later starts hand their addresses over here (HandOff).
    SingleInstance instance;
    QList<QStringList> handedOverBeforeStart;
    bool firstWindowShown = false;
    if (!newInstance) {
        instance.listen(handOffSocket);
        QObject::connect(&instance, &SingleInstance::addressesHandedOver, &app,
                         [&](const QStringList& addresses) {
                             if (firstWindowShown) {
                                 HandOff::openWindows(context, addresses);
                             } else {
                                 // Start-up is still under way: they open once it is done.
                                 handedOverBeforeStart.append(addresses);
                             }
                         });
    }

    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &app, [&context] {
        // The session ends as it stands, every window in it, however they close now.
        context.sessions().keepAsItIs();
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    // Start-up runs inside the event loop, so that a signal or a closed window ends it at any moment.
    QWebEnginePage* warmUp = nullptr;
    LoadingWindow loading(context);
    QObject::connect(&loading, &LoadingWindow::finished, &app, [&] {
        // Addresses given on the command line (a link clicked on the desktop): the first replaces the
        // start page, each further one opens in a main window of its own.
        const QStringList given = Startup::addressesToOpen(parser.positionalArguments());
        // The last session comes back without asking: the first window takes it, no start page first.
        const bool restoring = given.isEmpty() && SessionKeeper::restoresWithoutAsking() &&
                               !context.sessions().previous().isEmpty();
        // A given address takes the start page's place in its window: the start page is not asked for
        // first (the engine would begin that navigation, and the given one would wait for it to go).
        auto* window = new Navigator(context, std::nullopt, nullptr, given.isEmpty() && !restoring);
        context.firstWindow = window;
        context.sessions().offerRestore(window);
        installRunHooks(context, window, &app);
        if (!given.isEmpty())
            window->openGivenAddress(given.first());
        QObject::connect(window->pageView(), &PageView::pageLoadFinished, warmUp, &QObject::deleteLater,
                         Qt::SingleShotConnection);
        // The windows of the further addresses and of the hand-offs that came during start-up open
        // after it, in front of it. A loading window on screen closes right after this: the main
        // window then shows at once.
        FirstWindow::showOnceUnderWay(window, loading.isVisible(), [&, further = given.mid(1)] {
            firstWindowShown = true;
            reportFirstWindowShown();
            for (const QString& address : further)
                HandOff::openWindowFor(context, address);
            for (const QStringList& addresses : std::exchange(handedOverBeforeStart, {}))
                HandOff::openWindows(context, addresses);
        });
    });
    // The connection test and the fetches start first, on a thread of their own: they take place while
    // the engine starts.
    loading.start(parser.positionalArguments().join(QLatin1Char(' ')));
    // Starting the engine takes a while: a page made now starts it before the loading window shows (its
    // helper processes come up while start-up fetches). Loading anything into it only costs time.
    warmUp = new QWebEnginePage(QWebEngineProfile::defaultProfile(), &app);
    return app.exec();
}
