// What the anonymous face makes of dates, locales and read-outs, in the real engine: the program runs
// here as on a computer in Paris with a French desktop, and an anonymous page reads UTC and en-US,
// while what a page gives explicitly (a zone, a locale, a date with its offset) is kept and the
// language's own ways of using dates (subclasses, instanceof, Date() as a function) still work.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QtTest>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "settings/settings.h"

namespace {
SiteServer::Answer script(const QByteArray& source) {
    SiteServer::Answer answer = SiteServer::text(source);
    answer.contentType = "text/javascript";
    return answer;
}

// The value of a script in the page's own world, as text.
QString evaluate(Navigator* w, const QString& script) {
    auto answer = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    w->pageView()->page()->runJavaScript(
        QStringLiteral("(function () { try { return String(%1); } catch (e) { return 'threw ' + e; } })()")
            .arg(script),
        QWebEngineScript::MainWorld, [answer, done](const QVariant& value) {
            *answer = value.toString();
            *done = true;
        });
    if (!QTest::qWaitFor([done] { return *done; }, 10000))
        return QStringLiteral("no answer");
    return *answer;
}
} // namespace

class TestFaceValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        writeSetting("op", "paub", "False");
        writeSetting("op", "surf", "True");
        m_fixture.site.setAnswer("/page.html", SiteServer::html("<!doctype html><title>page</title><p>page"));
        m_fixture.site.setAnswer("/worker.js",
                                 script("importScripts('helper.js'); postMessage([self.location.pathname, "
                                        "helped, Intl.DateTimeFormat().resolvedOptions().timeZone, "
                                        "navigator.hardwareConcurrency].join());"));
        m_fixture.site.setAnswer("/helper.js", script("var helped = 'helped';"));
        m_fixture.runStartup();
        m_window = m_fixture.openSettledWindow();
        QVERIFY(m_window);
        BrowserFixture::typeAndGo(m_window, m_fixture.site.root() + "/page.html");
        QTRY_COMPARE_WITH_TIMEOUT(m_window->pageView()->title(), QStringLiteral("page"), 20000);
    }

    void readsAsEveryUser_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        const QString july = QStringLiteral("Date.UTC(2020, 6, 1, 12)");
        QTest::newRow("parts are UTC") << "new Date(2020, 6, 1, 12).getTime() === " + july << "true";
        QTest::newRow("zone-less time is UTC") << "Date.parse('2020-07-01T12:00') === " + july << "true";
        QTest::newRow("date alone is UTC") << "Date.parse('2020-07-01') === Date.UTC(2020, 6, 1)"
                                           << "true";
        QTest::newRow("legacy text is UTC") << "new Date('7/1/2020').getTime() === Date.UTC(2020, 6, 1)"
                                            << "true";
        QTest::newRow("ISO offset kept")
            << "Date.parse('2020-07-01T12:00:00+02:00') === Date.UTC(2020, 6, 1, 10)"
            << "true";
        QTest::newRow("GMT offset kept")
            << "Date.parse('Wed Jul 01 2020 12:00:00 GMT+0200') === Date.UTC(2020, 6, 1, 10)"
            << "true";
        QTest::newRow("text") << "new Date(" + july + ")"
                              << "Wed Jul 01 2020 12:00:00 GMT+0000 (Coordinated Universal Time)";
        QTest::newRow("time text") << "new Date(" + july + ").toTimeString()"
                                   << "12:00:00 GMT+0000 (Coordinated Universal Time)";
        QTest::newRow("offset") << "new Date(" + july + ").getTimezoneOffset()"
                                << "0";
        QTest::newRow("setter") << "(function (d) { d.setHours(5); return d.getUTCHours(); })(new Date(0))"
                                << "5";
        QTest::newRow("invalid date") << "new Date('nonsense')"
                                      << "Invalid Date";
        QTest::newRow("Date() is a text") << "typeof Date()"
                                          << "string";
        QTest::newRow("subclass") << "new (class Later extends Date {})(7).getTime()"
                                  << "7";
        QTest::newRow("instanceof") << "new Date() instanceof Date && Date.prototype.constructor === Date"
                                    << "true";
        QTest::newRow("locale text") << "new Date(" + july + ").toLocaleString()"
                                     << QStringLiteral("7/1/2020, 12:00:00\u202FPM");
        QTest::newRow("Intl zone") << "Intl.DateTimeFormat().resolvedOptions().timeZone"
                                   << "UTC";
        QTest::newRow("Intl locale") << "new Intl.NumberFormat().resolvedOptions().locale"
                                     << "en-US";
        QTest::newRow("zone asked for")
            << "new Intl.DateTimeFormat('de-DE', { timeZone: 'Asia/Tokyo' }).resolvedOptions().timeZone"
            << "Asia/Tokyo";
        QTest::newRow("locale asked for") << "new Intl.DateTimeFormat('de-DE').resolvedOptions().locale"
                                          << "de-DE";
        QTest::newRow("Intl instanceof") << "Intl.DateTimeFormat() instanceof Intl.DateTimeFormat"
                                         << "true";
        QTest::newRow("number") << "(1234.5).toLocaleString()"
                                << "1,234.5";
        QTest::newRow("languages") << "navigator.languages.join()"
                                   << "en-US,en";
        QTest::newRow("cores") << "navigator.hardwareConcurrency"
                               << "4";
        QTest::newRow("screen is the page")
            << "screen.width === innerWidth && screen.height === innerHeight && outerWidth === innerWidth"
            << "true";
        QTest::newRow("page area steps") << "innerWidth % 200 === 0 && innerHeight % 100 === 0"
                                         << "true";
        QTest::newRow("media queries of the screen are the page's")
            << "[matchMedia('(device-width: ' + screen.width + 'px)').matches,"
               " matchMedia('(max-device-width: ' + (screen.width - 1) + 'px)').matches,"
               " matchMedia('(min-device-height: ' + (screen.height / 16) + 'em)').matches,"
               " matchMedia('(device-aspect-ratio: ' + screen.width + '/' + screen.height + ')').matches,"
               " matchMedia('not all and (device-height: 1px)').matches,"
               " matchMedia('(min-width: 1px) and (device-width)').matches].join()"
            << "true,false,true,true,true,true";
        QTest::newRow("a media query keeps its text") << "matchMedia('(MIN-DEVICE-WIDTH:10px)').media"
                                                      << "(min-device-width: 10px)";
        QTest::newRow("a media query calls none of the page's built-ins")
            << "(function () { var called = false, exec = RegExp.prototype.exec,"
               " replace = RegExp.prototype[Symbol.replace], lower = String.prototype.toLowerCase;"
               " RegExp.prototype.exec = function () { called = true; return exec.apply(this, arguments); };"
               " RegExp.prototype[Symbol.replace] = function () { called = true;"
               " return replace.apply(this, arguments); };"
               " String.prototype.toLowerCase = function () { called = true; return lower.apply(this); };"
               " try { return matchMedia('(device-width: ' + screen.width + 'px)').matches + ',' + called; }"
               " finally { RegExp.prototype.exec = exec; RegExp.prototype[Symbol.replace] = replace;"
               " String.prototype.toLowerCase = lower; } })()"
            << "true,false";
        QTest::newRow("canvas read twice reads the same")
            << "(function () { var c = document.createElement('canvas'); c.width = 60; c.height = 20;"
               " var x = c.getContext('2d'); x.fillStyle = '#369'; x.fillRect(0, 0, 60, 20);"
               " x.fillStyle = '#fc0'; x.fillText('Varlo', 2, 14);"
               " return c.toDataURL() === c.toDataURL() && x.getImageData(0, 0, 60, 20).data.join() ==="
               " x.getImageData(0, 0, 60, 20).data.join(); })()"
            << "true";
    }
    void readsAsEveryUser() {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(evaluate(m_window, script), expected);
    }

    // The page's own pixels read back with the partition's noise: not the drawing as the engine
    // made it (which every computer with the same fonts and drawing makes alike, Normal Surf's too).
    void canvasCarriesTheNoise() {
        const QString drawing = QStringLiteral(
            "var c = document.createElement('canvas'); c.width = 64; c.height = 64;"
            " var x = c.getContext('2d'); x.fillStyle = 'rgb(100, 150, 200)'; x.fillRect(0, 0, 64, 64);");
        const QString changed = evaluate(
            m_window, "(function () { " + drawing +
                          " var d = x.getImageData(0, 0, 64, 64).data, n = 0;"
                          " for (var i = 0; i < d.length; i += 4) if (d[i] !== 100 || d[i + 1] !== 150 ||"
                          " d[i + 2] !== 200) ++n; return n; })()");
        QVERIFY2(changed.toInt() > 0 && changed.toInt() < 64 * 64 / 4, qPrintable(changed));
    }

    // A worker runs the face before its own script, and still finds what it imports where its own
    // address says.
    void workersKeepTheirPlace() {
        evaluate(m_window, "(function () { var w = new Worker('/worker.js');"
                           " w.onmessage = function (e) { document.title = 'worker:' + e.data; };"
                           " w.onerror = function () { document.title = 'worker failed'; }; })()");
        QTRY_COMPARE_WITH_TIMEOUT(m_window->pageView()->title(),
                                  QStringLiteral("worker:/worker.js,helped,UTC,4"), 20000);
    }

private:
    BrowserFixture m_fixture;
    Navigator* m_window = nullptr;
};

int main(int argc, char** argv) {
    // A computer in Paris with a French desktop, before the engine starts.
    qputenv("TZ", "Europe/Paris");
    qputenv("LANG", "fr_FR.UTF-8");
    qunsetenv("LC_ALL");
    QApplication app(argc, argv);
    TestFaceValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_facevalues.moc"
