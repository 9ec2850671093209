// Start-up when things around the program go wrong: a settings file that cannot be written, is
// garbled or is a folder; a site that answers one byte a second; a first run in an empty home and a
// run with no network at all. Each must reach a window with no error box and lose no stored value.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

#include "testprofile.h"
#include <unistd.h>

#include "app/startup.h"
#include "browser/navigator.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/siteaddress.h"
#include "recordingmessages.h"
#include "settings/settings.h"

namespace {
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Only the informative box of a newly adopted proxy prefix may appear; anything else is an error box.
QStringList errorBoxes(const RecordingMessages& messages) {
    QStringList errors;
    for (const auto& box : messages.shown)
        if (box.icon == Messages::Icon::Critical || box.text != QLatin1String("update complete!"))
            errors << box.text;
    return errors;
}

// A whole session: start-up, the first main window shown, closed again; no error box on the way.
void runSession() {
    BrowserFixture f;
    f.runStartup();
    Navigator* window = f.openWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(errorBoxes(*f.messages), QStringList());
    f.closeAll();
}

// Makes a file unwritable for this process, root included: the immutable attribute when running as
// root (file modes do not bind root), the file mode otherwise. Undone by the destructor.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : m_path(path) {
        if (::geteuid() == 0)
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            m_immutable = QFile::setPermissions(path, QFile::ReadOwner);
    }
    ~ReadOnlyFile() {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool holds() const { return m_immutable; }

private:
    QString m_path;
    bool m_immutable = false;
};

const QByteArray storedValues = "[op]\npaub=False\nsurf=True\npopup=False\n";
} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(settingsFilePath());
        QDir(settingsFilePath()).removeRecursively();
    }

    // A settings file the program may not write: reads still work, writes are dropped quietly, the
    // file stays as it was, and start-up goes on.
    void readOnlySettings() {
        writeFile(settingsFilePath(), storedValues);
        ReadOnlyFile guard(settingsFilePath());
        if (!guard.holds())
            QSKIP("cannot make the settings file read-only here (chattr +i needs CAP_LINUX_IMMUTABLE "
                  "and a file system with attributes)");
        QCOMPARE(readSetting("op", "surf", "x"), QString("True"));
        writeSetting("op", "surf", "False");
        writeSetting("op", "newkey", "1");
        // The failed write is not held back in memory either: what is read is what the file says.
        QCOMPARE(readSetting("op", "surf", "x"), QString("True"));
        QCOMPARE(readSetting("op", "newkey", "x"), QString("x"));
        QCOMPARE(fileBytes(settingsFilePath()), storedValues);

        BrowserFixture f;
        f.runStartup();
        QVERIFY(f.context.values().proxyPrefix.startsWith(f.site.root()));
        QCOMPARE(errorBoxes(*f.messages), QStringList());
        QCOMPARE(fileBytes(settingsFilePath()), storedValues);
    }

    // A damaged settings file: no crash, no error box. What can be read is read; what cannot be read
    // gives the defaults, and is never overwritten, so a value hidden in it is not lost by a write.
    void garbledSettings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QByteArray junk;
        for (int i = 0; i < 512; ++i)
            junk.append(char((i * 37 + 11) % 256));
        // clang-format off
        QTest::newRow("binary junk") << junk << false;
        QTest::newRow("broken lines") << QByteArray("[op]\nsurf=True\nno equals sign here\n[unclosed\n=x\n" "popup=False\n\\\\\\\n\"open quote=1\n") << false;
        QTest::newRow("huge line") << QByteArray("[op]\nsurf=True\nmessage=") + QByteArray(4 << 20, 'm') + "\n" << true;
        // clang-format on
    }
    void garbledSettings() {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        writeFile(settingsFilePath(), content);
        QCOMPARE(readSetting("op", "surf", "<default>"), readable ? QString("True") : QString("<default>"));
        writeSetting("op", "paub", "False");
        // Read a second time: QSettings's own cache must not change the answer.
        QCOMPARE(readSetting("op", "surf", "<default>"), readable ? QString("True") : QString("<default>"));
        QCOMPARE(readSetting("op", "paub", "<default>"), readable ? QString("False") : QString("<default>"));
        if (!readable)
            QCOMPARE(fileBytes(settingsFilePath()), content);

        runSession();
        if (QTest::currentTestFailed())
            return;
        if (readable)
            QCOMPARE(readSetting("op", "surf", "<default>"), QString("True"));
        else
            QCOMPARE(fileBytes(settingsFilePath()), content);
    }

    // A folder where the settings file should be: defaults are used, and the folder and what it
    // holds are left alone.
    void settingsReplacedByFolder() {
        QVERIFY(QDir().mkpath(settingsFilePath()));
        writeFile(settingsFilePath() + "/keep.txt", "mine");
        QCOMPARE(readSetting("op", "surf", "<default>"), QString("<default>"));
        writeSetting("op", "surf", "True");
        QCOMPARE(readSetting("op", "surf", "<default>"), QString("<default>"));

        runSession();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(settingsFilePath()).isDir());
        QCOMPARE(fileBytes(settingsFilePath() + "/keep.txt"), QByteArray("mine"));
    }

    // A site that answers one byte a second: start-up waits for the whole text (each fetch is bounded
    // by its own limit, tested with HttpFetcher) and then goes on with it.
    void tricklingSite() {
        BrowserFixture f;
        SiteServer::Answer slow = SiteServer::text("Hi!");
        slow.trickle = true;
        f.site.setAnswer("/browser/eng/message.txt", slow);
        QElapsedTimer clock;
        clock.start();
        f.runStartup();
        QVERIFY(clock.elapsed() >= 2000);
        QVERIFY(clock.elapsed() < 20000);
        QCOMPARE(f.context.values().messageText, QString("Hi!"));
        QCOMPARE(f.site.requests().size(), 8);
        QCOMPARE(errorBoxes(*f.messages), QStringList());
    }

    // A first run (nothing stored, no history) and a run where neither the site nor the Internet can
    // be reached: both end with a window showing a page, and no box at all waits for the user.
    void firstRunAndNoNetwork_data() {
        QTest::addColumn<bool>("network");
        // clang-format off
        QTest::newRow("first run, site up") << true;
        QTest::newRow("no network at all") << false;
        // clang-format on
    }
    void firstRunAndNoNetwork() {
        QFETCH(bool, network);
        QFile::remove(AppContext::historyFileName());
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Varlo")
            .removeRecursively();
        BrowserFixture f;
        if (!network) {
            f.context.site = SiteAddress(TestProfile::closedPort());
            f.context.onlineProbe = TestProfile::closedPort();
        }
        QElapsedTimer clock;
        clock.start();
        f.runStartup();
        QVERIFY(clock.elapsed() < 15000);
        Navigator* window = f.openWindow();
        QVERIFY(window->isVisible());
        QVERIFY(BrowserFixture::waitForPage(window, 30000) || !network);
        if (network)
            QCOMPARE(f.messages->texts(), QStringList{"update complete!"}); // the site's prefix is new
        else
            QCOMPARE(f.messages->texts(), QStringList());
        QCOMPARE(errorBoxes(*f.messages), QStringList());
        QVERIFY(QFile::exists(AppContext::historyFileName()));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
