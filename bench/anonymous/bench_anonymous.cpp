// Anonymous-road benchmark, in one process with the real start-up and main window (offscreen) against
// the loopback stand-in of the site: GO on a page of the site in normal mode (the engine opens it
// directly) and in anonymous mode (the site's redirect page answers 302 to the proxy, which fetches the
// page), alternated, each timed from the click to the page's load and title events. The loopback
// round trip (one small HTTP request on a kept-open connection to the same server) is measured
// alongside: the redirect and the proxy add two such trips.
//
// bench-anonymous [runs]
#include <QApplication>
#include <QComboBox>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRadioButton>
#include <QWebEngineProfile>

#include "../common/benchtools.h"
#include "app/appcontext.h"
#include "app/chargement_a.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "remote/shifttext.h"
#include "settings/settings.h"
#include "siteserver.h"

using namespace bench;

namespace {
// Milliseconds from GO until the window's page has loaded and its title event came, or -1.
double timeGo(Navigator* window, const QString& address, bool anonymous) {
    (anonymous ? window->Option1 : window->Option2)->setChecked(true);
    WriteSetting(QStringLiteral("op"), QStringLiteral("puba"), QStringLiteral("0")); // no support window
    window->Adresse->setEditText(address);
    bool loaded = false, titled = false;
    QEventLoop loop;
    QObject::connect(window->Browser, &PageView::DownloadComplete, &loop, [&] {
        loaded = true;
        if (titled)
            loop.quit();
    });
    QObject::connect(window->Browser, &PageView::TitleChange, &loop, [&](const QString& title) {
        titled = title.contains(QLatin1String("Varlo news"));
        if (titled && loaded)
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    window->Acces_Click();
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return loaded && titled ? ms : -1;
}

// One GET of a small file on a connection kept open by the manager, in milliseconds.
double roundTrip(QNetworkAccessManager& manager, const QUrl& url) {
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    reply->deleteLater();
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    // A profile of its own, made before anything reads the standard folders.
    QTemporaryDir profile;
    const QProcessEnvironment env = freshProfile(profile);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_CACHE_HOME",
                             "QT_QPA_PLATFORM", "QTWEBENGINE_DISABLE_SANDBOX"})
        if (env.contains(name))
            qputenv(name, env.value(name).toLocal8Bit());
    QDir(profile.path()).mkpath("data");
    QDir::setCurrent(profile.path() + "/data"); // the navigation history file is written here
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlo"));
    QApplication::setOrganizationName(QStringLiteral("Varlo"));
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 9;

    SiteServer site;
    if (!site.listen()) {
        std::fprintf(stderr, "cannot start the stand-in site\n");
        return 1;
    }
    presetSetting(profile, "proxy", ShiftText(site.proxyPrefix(), ProxyShiftKey, 0));
    AppContext context;
    context.site = SiteAddress(QUrl(site.root()));
    context.onlineProbe = QUrl(site.root());
    {
        chargement_a loading(context);
        loading.Form_Load(QString());
    }
    auto* window = new Navigator(context);
    context.firstWindow = window;
    window->show();
    {
        QEventLoop loop;
        QObject::connect(window->Browser, &PageView::DownloadComplete, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QUrl small(site.root() + "/browser/eng/version.txt");
    roundTrip(manager, small); // opens the connection
    const QString page = site.root() + "/browser/eng/message.html";
    // Both roads once before measuring, so that neither pays for the engine's first use of a host.
    timeGo(window, page + "?warm", false);
    timeGo(window, page + "?warm", true);
    Sample direct, anonymous, trip;
    for (int i = 0; i < runs; ++i) {
        // A query of its own each time, so that no answer comes from the engine's cache.
        const QString address = page + QStringLiteral("?run=%1").arg(i);
        direct.add(timeGo(window, address + "d", false));
        const int before = int(site.requests().size());
        anonymous.add(timeGo(window, address + "a", true));
        // The anonymous road must really have taken the redirect and the proxy.
        bool redirected = false, proxied = false;
        for (const SiteServer::Request& request : site.requests().mid(before)) {
            redirected = redirected || request.path.contains(QLatin1String("go_on_eng_free"));
            proxied = proxied || request.path.contains(QLatin1String("nph-proxy.cgi"));
        }
        if (!redirected || !proxied) {
            std::fprintf(stderr, "run %d: the anonymous GO did not go through the redirect and the proxy\n",
                         i + 1);
            return 1;
        }
        for (int k = 0; k < 5; ++k)
            trip.add(roundTrip(manager, small));
        std::fprintf(stderr, "run %d: direct %.1f ms, anonymous %.1f ms\n", i + 1, direct.values.last(),
                     anonymous.values.last());
        if (direct.values.last() < 0 || anonymous.values.last() < 0)
            return 1;
    }
    window->close();
    std::printf("GO to a page of the site until it is shown, %d runs each (median, min..max):\n", runs);
    printLine("normal (direct)", direct, "ms");
    printLine("anonymous (redirect + proxy)", anonymous, "ms");
    printLine("loopback round trip (HTTP GET)", trip, "ms");
    const double extra = anonymous.median() - direct.median();
    std::printf("  extra %.1f ms = %.1f round trips (goal: at most 2)\n", extra, extra / trip.median());
    return 0;
}
