// What a site can read of an anonymous window, through the built program itself: the fingerprinting
// library (FingerprintJS, from npm) and a page that reads the usual attributes in the page, a frame
// and a worker, in programs started as two different users' computers would start them (time zone,
// language, screen, scale, cores, window size). Every value that stays put on one computer must be the
// same on both; the library's visitor id must be new after "Forget anonymous visits" and never that of
// Normal Surf on the same computer.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "ownnetwork.h"
#include "remote/shifttext.h"
#include "settings/settings.h"
#include "siteserver.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
const QString siteAddress = QStringLiteral("192.0.2.10");
const QString visitedAddress = QStringLiteral("198.51.100.20");
QString g_whyNoNetwork = QStringLiteral("not set up");

// The probe: every value goes back to the site as a request of its own, /report/NAME/VALUE (short
// requests through the proxy), and /report/done/ ends the report.
const char probePage[] = R"HTML(<!doctype html><title>probe</title><body>
<script src="ROOT/fp.js"></script>
<script>
(async function () {
    var out = {};
    function note(name, value) { out[name] = typeof value === "string" ? value : JSON.stringify(value); }
    try {
        var agent = await FingerprintJS.load({ monitoring: false });
        var result = await agent.get();
        note("visitorId", result.visitorId);
        for (var name in result.components) {
            var one = {};
            one[name] = result.components[name];
            note("fp." + name, FingerprintJS.hashComponents(one));
        }
    } catch (e) { note("fp.error", String(e)); }
    var summer = new Date(2020, 6, 1, 12, 0, 0);
    note("timeZone", Intl.DateTimeFormat().resolvedOptions().timeZone);
    note("dateLocale", Intl.DateTimeFormat().resolvedOptions().locale);
    note("numberLocale", new Intl.NumberFormat().resolvedOptions().locale);
    note("offset", summer.getTimezoneOffset());
    note("dateText", summer.toString());
    note("localeText", summer.toLocaleString());
    note("epochHours", new Date(0).getHours());
    note("parsedLocal", Date.parse("2020-07-01T12:00"));
    note("number", (1234.5).toLocaleString());
    note("languages", navigator.languages);
    note("language", navigator.language);
    note("userAgent", navigator.userAgent);
    note("appVersion", navigator.appVersion);
    note("platform", navigator.platform);
    note("brands", navigator.userAgentData ? navigator.userAgentData.brands : null);
    note("cores", navigator.hardwareConcurrency);
    note("memory", navigator.deviceMemory);
    note("screen", [screen.width, screen.height, screen.availWidth, screen.availHeight, screen.colorDepth]);
    note("inner", [innerWidth, innerHeight]);
    note("outer", [outerWidth, outerHeight]);
    note("dpr", devicePixelRatio);
    note("webgl", !!document.createElement("canvas").getContext("webgl"));
    var frame = document.createElement("iframe");
    document.body.appendChild(frame);
    var inFrame = frame.contentWindow;
    note("frame", [inFrame.Intl.DateTimeFormat().resolvedOptions().timeZone, inFrame.navigator.hardwareConcurrency,
                   inFrame.navigator.userAgent, new inFrame.Date(2020, 6, 1, 12).toString(), inFrame.screen.width]);
    var worker = await new Promise(function (resolve) {
        var source = "postMessage([Intl.DateTimeFormat().resolvedOptions().timeZone," +
            "Intl.DateTimeFormat().resolvedOptions().locale, navigator.userAgent, navigator.hardwareConcurrency," +
            "navigator.languages, new Date(2020, 6, 1, 12).toString(), navigator.platform])";
        try {
            var w = new Worker(URL.createObjectURL(new Blob([source])));
            w.onmessage = function (e) { resolve(e.data); };
            w.onerror = function () { resolve("worker failed"); };
        } catch (e) { resolve("no worker: " + e); }
        setTimeout(function () { resolve("no answer"); }, 10000);
    });
    note("worker", worker);
    var names = Object.keys(out);
    await Promise.all(names.map(function (name) {
        return fetch("ROOT/report/" + encodeURIComponent(name) + "/" + encodeURIComponent(out[name]),
                     { mode: "no-cors" }).catch(function () {});
    }));
    fetch("ROOT/report/done/", { mode: "no-cors" });
})();
</script>)HTML";

// One computer as the test stands it up: its zone, language, screen, scale, cores and window.
struct Computer {
    QString timeZone, language;
    QSize screen;
    QString scale;
    QString cpus;
    QSize window;
};

using Report = QMap<QString, QString>;

// A run of the built program on computer, showing the probe page, in the mode given. before is
// called once the program runs (with a way to send it a command); the reports come back in order,
// one for each time the probe was shown (after forgetCount "forget" commands, each followed by the
// probe shown again).
class ProbeRun {
public:
    ProbeRun(SiteServer& site, VisitedSite& visited) : m_site(site), m_visited(visited) {}

    QList<Report> run(const Computer& computer, bool anonymous, int forgets, QString* problem) {
        TestProfile::forgetStoredState();
        writeSetting("op", "proxy", shiftText(m_site.proxyPrefix(), proxyShiftKey, 0));
        writeSetting("op", "surf", anonymous ? "True" : "False");
        writeSetting("op", "paub", "False");
        const QString probe = m_visited.root() + QStringLiteral("/probe.html");

        QTemporaryDir screens;
        QFile config(screens.filePath(QStringLiteral("screens.json")));
        if (!config.open(QIODevice::WriteOnly)) {
            *problem = QStringLiteral("no screen file");
            return {};
        }
        config.write(
            QJsonDocument(QJsonObject{{"screens", QJsonArray{QJsonObject{{"name", "screen"},
                                                                         {"x", 0},
                                                                         {"y", 0},
                                                                         {"width", computer.screen.width()},
                                                                         {"height", computer.screen.height()},
                                                                         {"logicalDpi", 96},
                                                                         {"logicalBaseDpi", 96},
                                                                         {"dpr", 1}}}}})
                .toJson());
        config.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANGUAGE", "QT_SCALE_FACTOR"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("TZ"), computer.timeZone);
        environment.insert(QStringLiteral("LANG"), computer.language);
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), computer.scale);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config.fileName());
        environment.insert(QStringLiteral("VARLO_BENCH_NEW_WINDOWS"), QStringLiteral("1"));
        QProcess varlo;
        varlo.setProcessEnvironment(environment);
        varlo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        varlo.start(QStringLiteral("taskset"), {"-c", computer.cpus, TestProfile::buildDir() + "/varlo",
                                                "--site", m_site.root(), "--online-probe", m_site.root()});
        if (!varlo.waitForStarted(10000)) {
            *problem = varlo.errorString();
            return {};
        }
        auto end = qScopeGuard([&varlo] {
            ::kill(pid_t(varlo.processId()), SIGTERM);
            if (!varlo.waitForFinished(20000))
                varlo.kill();
        });
        auto send = [&varlo](const QString& line) {
            varlo.write(line.toUtf8() + '\n');
            varlo.waitForBytesWritten(1000);
        };
        QTest::qWait(1500); // the first window, at its start page
        send(QStringLiteral("size %1 %2").arg(computer.window.width()).arg(computer.window.height()));
        QTest::qWait(1000); // the page area follows the window's size a moment later
        QList<Report> reports;
        for (int shown = 0; shown <= forgets; ++shown) {
            if (shown > 0)
                send(QStringLiteral("forget"));
            const int before = int(m_visited.visits().size());
            send(QStringLiteral("go ") + probe);
            Report report;
            const bool done = QTest::qWaitFor(
                [&] {
                    report = reportSince(before);
                    return report.contains(QStringLiteral("done"));
                },
                90000);
            if (!done) {
                *problem = QStringLiteral("no whole report (%1 values, %2 straight to the site)")
                               .arg(report.size())
                               .arg(m_visited.directVisits().join("; "));
                return reports;
            }
            report.remove(QStringLiteral("done"));
            if (anonymous && !m_visited.directVisits().isEmpty()) {
                *problem = QStringLiteral("straight to the site: ") + m_visited.directVisits().join("; ");
                return reports;
            }
            reports.append(report);
        }
        return reports;
    }

private:
    Report reportSince(int from) const {
        Report report;
        const QList<VisitedSite::Visit> visits = m_visited.visits().mid(from);
        for (const VisitedSite::Visit& visit : visits) {
            const QString& path = visit.path;
            if (!path.startsWith(QLatin1String("/report/")))
                continue;
            const QString rest = path.mid(8);
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            if (slash < 0)
                continue;
            report.insert(QUrl::fromPercentEncoding(rest.left(slash).toUtf8()),
                          QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8()));
        }
        return report;
    }

    SiteServer& m_site;
    VisitedSite& m_visited;
};

// The read-outs that are randomised per site and per Forget, and what is built on them.
bool isRandomised(const QString& name) {
    return name == QLatin1String("fp.canvas") || name == QLatin1String("fp.audio") ||
           name == QLatin1String("visitorId");
}
} // namespace

class TestAnonymousFace : public QObject {
    Q_OBJECT
private slots:
    void oneCrowd() {
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        QFile library(qEnvironmentVariable("VARLO_SOURCE_DIR") +
                      "/build-deps/npm/node_modules/@fingerprintjs/fingerprintjs/dist/fp.min.js");
        QVERIFY2(library.open(QIODevice::ReadOnly), "the fingerprinting library is not installed "
                                                    "(scripts/deps.sh: varlo_ensure_node_packages)");
        SiteServer site;
        QVERIFY(site.listen(QHostAddress(siteAddress)));
        VisitedSite visited;
        QVERIFY(visited.listen(QHostAddress(visitedAddress)));
        visited.setPage(QStringLiteral("/fp.js"), library.readAll());
        visited.setPage(QStringLiteral("/probe.html"),
                        QByteArray(probePage).replace("ROOT", visited.root().toUtf8()));

        const Computer paris{QStringLiteral("Europe/Paris"),
                             QStringLiteral("fr_FR.UTF-8"),
                             QSize(1920, 1080),
                             QStringLiteral("1"),
                             QStringLiteral("0,1"),
                             QSize(1080, 760)};
        const Computer newYork{QStringLiteral("America/New_York"),
                               QStringLiteral("en_US.UTF-8"),
                               QSize(1366, 768),
                               QStringLiteral("1.25"),
                               QStringLiteral("0"),
                               QSize(930, 640)};
        ProbeRun probe(site, visited);
        QString problem;
        const QList<Report> inParis = probe.run(paris, true, 1, &problem);
        QVERIFY2(inParis.size() == 2, qPrintable(problem));
        const QList<Report> inNewYork = probe.run(newYork, true, 0, &problem);
        QVERIFY2(inNewYork.size() == 1, qPrintable(problem));
        const QList<Report> normalInParis = probe.run(paris, false, 0, &problem);
        QVERIFY2(normalInParis.size() == 1, qPrintable(problem));

        const Report& a = inParis.first();
        const Report& b = inNewYork.first();
        QVERIFY2(!a.contains("fp.error"), qPrintable(a.value("fp.error")));
        QVERIFY2(a.size() > 40, qPrintable(QStringList(a.keys()).join(' ')));
        QStringList differing;
        for (auto value = a.cbegin(); value != a.cend(); ++value)
            if (!isRandomised(value.key()) && b.value(value.key()) != value.value())
                differing.append(value.key() + ": " + value.value() + " | " + b.value(value.key()));
        if (!differing.isEmpty())
            qInfo().noquote() << differing.join('\n'); // whole: a failure message is cut short
        QVERIFY(differing.isEmpty());

        // The values themselves: the common ones, not the computer's.
        QCOMPARE(a.value("timeZone"), QStringLiteral("UTC"));
        QCOMPARE(a.value("dateLocale"), QStringLiteral("en-US"));
        QCOMPARE(a.value("offset"), QStringLiteral("0"));
        QCOMPARE(a.value("dateText"),
                 QStringLiteral("Wed Jul 01 2020 12:00:00 GMT+0000 (Coordinated Universal Time)"));
        QCOMPARE(a.value("languages"), QStringLiteral(R"(["en-US","en"])"));
        QVERIFY2(!a.value("userAgent").contains("QtWebEngine"), qPrintable(a.value("userAgent")));
        QVERIFY2(a.value("userAgent").contains(" Chrome/"), qPrintable(a.value("userAgent")));
        QCOMPARE(a.value("dpr"), QStringLiteral("1"));
        const QJsonArray inner = QJsonDocument::fromJson(a.value("inner").toUtf8()).array();
        QCOMPARE(inner.at(0).toInt() % 200, 0);
        QCOMPARE(inner.at(1).toInt() % 100, 0);
        QCOMPARE(a.value("outer"), a.value("inner"));
        QVERIFY2(a.value("worker").contains("\"UTC\""), qPrintable(a.value("worker")));
        QVERIFY2(!a.value("worker").contains("QtWebEngine"), qPrintable(a.value("worker")));

        // The visitor id: new after Forget, and never Normal Surf's on the same computer, whose
        // own values are the computer's.
        const QString anonymousId = a.value("visitorId");
        QVERIFY(!anonymousId.isEmpty());
        QVERIFY(inParis.at(1).value("visitorId") != anonymousId);
        const Report& normal = normalInParis.first();
        QVERIFY(normal.value("visitorId") != anonymousId);
        QVERIFY(normal.value("visitorId") != inParis.at(1).value("visitorId"));
        QCOMPARE(normal.value("timeZone"), QStringLiteral("Europe/Paris"));
        QVERIFY(normal.value("userAgent").contains("QtWebEngine"));
    }
};

int main(int argc, char** argv) {
    // Before any thread: the programs started here inherit this network.
    g_whyNoNetwork = enterOwnNetwork(siteAddress, {visitedAddress});
    QCoreApplication app(argc, argv);
    TestAnonymousFace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_anonymousface.moc"
