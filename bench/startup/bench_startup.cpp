// Start-up benchmark: process start to the first page's load event, for the browser (loading window,
// the eight start-up fetches, first main window, welcome page) and for a bare viewer loading the same
// welcome page, alternated in one run against the same loopback stand-in of the site.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "remote/shifttext.h"
#include "siteserver.h"

namespace {
struct Sample {
    QList<double> ms;
    double median() const {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        const int n = int(s.size());
        return n == 0 ? 0 : (n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2);
    }
    double min() const { return ms.isEmpty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double max() const { return ms.isEmpty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs program until it prints marker; gives the milliseconds it took, or -1.
double timeToMarker(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                    const QByteArray& marker) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray out, errors;
    double result = -1;
    while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        // The stand-in site lives in this process: its event loop turns while we wait for output.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        out += process.readAllStandardOutput();
        errors += process.readAllStandardError();
        if (out.contains(marker)) {
            result = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (result < 0)
        std::fprintf(stderr, "%s gave no %s:\n%s\n", qPrintable(program), marker.constData(),
                     errors.right(2000).constData());
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return result;
}

QProcessEnvironment freshProfile(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString top = dir.path();
    env.insert("HOME", top + "/home");
    env.insert("XDG_CONFIG_HOME", top + "/config");
    env.insert("XDG_DATA_HOME", top + "/data");
    env.insert("XDG_CONFIG_DIRS", top + "/xdg");
    env.insert("XDG_CACHE_HOME", top + "/cache");
    if (geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!env.contains("QT_QPA_PLATFORM"))
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 9;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString varlo = dir + "/../varlo";
    const QString viewer = dir + "/bench-viewer";

    SiteServer site;
    if (!site.listen()) {
        std::fprintf(stderr, "cannot start the stand-in site\n");
        return 1;
    }
    const QString welcome = site.root() + "/browser/eng/pub.html";
    Sample browserTimes, viewerTimes;
    for (int i = 0; i < runs; ++i) {
        {
            QTemporaryDir profile;
            viewerTimes.ms << timeToMarker(viewer, {welcome}, freshProfile(profile), "LOADED");
        }
        {
            QTemporaryDir profile;
            QProcessEnvironment env = freshProfile(profile);
            env.insert("VARLO_BENCH_REPORT", "1");
            // A first run with the site's proxy already known: no message box waits for a person.
            QSettings settings(profile.path() + "/config/Varlo/Varlo.ini", QSettings::IniFormat);
            settings.setValue("op/proxy", ShiftText(site.proxyPrefix(), ProxyShiftKey, 0));
            settings.sync();
            browserTimes.ms << timeToMarker(varlo, {"--site", site.root(), "--online-probe", site.root()}, env,
                                            "VARLO_LOADED");
        }
        std::fprintf(stderr, "run %d: viewer %.0f ms, browser %.0f ms\n", i + 1, viewerTimes.ms.last(),
                     browserTimes.ms.last());
    }
    std::printf("start-up to first load event, %d runs each (median, min..max):\n", runs);
    std::printf("  viewer  %7.0f ms  (%.0f..%.0f)\n", viewerTimes.median(), viewerTimes.min(), viewerTimes.max());
    std::printf("  browser %7.0f ms  (%.0f..%.0f)\n", browserTimes.median(), browserTimes.min(),
                browserTimes.max());
    std::printf("  ratio   %7.2f\n", browserTimes.median() / viewerTimes.median());
    return 0;
}
