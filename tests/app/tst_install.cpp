// The installed program: "cmake --install" puts every file in its usual place, and the program started
// from another folder finds its own files (the button pictures beside the executable).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "core/appcontext.h"
#include "core/historylist.h"
#include "settings/browserbutton.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "testprofile.h"

namespace {
QString registryValue(const QString& name) {
    QSettings registry(Registry::registryFilePath(), QSettings::IniFormat);
    QString group = BrowserButton::browserButtonKeyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    registry.beginGroup(group);
    return registry.value(name).toString();
}
} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral("cmake"),
                      {"--install", TestProfile::buildDir(), "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void filesInTheirPlaces_data() {
        QTest::addColumn<QString>("path");
        // clang-format off
        QTest::newRow("program") << "bin/varlo";
        QTest::newRow("browser") << "bin/varlo-browser";
        QTest::newRow("button picture") << "bin/Icon.ico";
        QTest::newRow("hot button picture") << "bin/hoticon.ico";
        QTest::newRow("menu entry") << "share/applications/io.varlo.Navigator.desktop";
        QTest::newRow("software description") << "share/metainfo/io.varlo.Navigator.metainfo.xml";
        QTest::newRow("application icon") << "share/icons/hicolor/128x128/apps/varlo.png";
        QTest::newRow("small icon") << "share/icons/hicolor/16x16/apps/varlo.png";
        QTest::newRow("large icon") << "share/icons/hicolor/256x256/apps/varlo.png";
        // clang-format on
    }
    void filesInTheirPlaces() {
        QFETCH(QString, path);
        const QFileInfo file(m_prefix.filePath(path));
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        if (path.startsWith(QLatin1String("bin/varlo")))
            QVERIFY(file.isExecutable());
    }

    // Each icon theme folder holds the picture at its own size.
    void iconsAtTheUsualSizes() {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage icon(
                m_prefix.filePath(QString("share/icons/hicolor/%1x%1/apps/varlo.png").arg(size)));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    // The menu entry passes the desktop-entry checker, and its name is the software description's id.
    void menuEntryIsValid() {
        const QString checker = QStandardPaths::findExecutable("desktop-file-validate");
        if (checker.isEmpty())
            QSKIP("desktop-file-validate (package desktop-file-utils) is not installed");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(checker, {m_prefix.filePath("share/applications/io.varlo.Navigator.desktop")});
        QVERIFY(validate.waitForFinished(60000));
        const QByteArray said = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && !said.contains("error"), said.constData());
        QFile description(m_prefix.filePath("share/metainfo/io.varlo.Navigator.metainfo.xml"));
        QVERIFY(description.open(QIODevice::ReadOnly));
        QVERIFY(description.readAll().contains(
            "<launchable type=\"desktop-id\">io.varlo.Navigator.desktop</launchable>"));
    }

    // Read as lines: QSettings would take the ";" of the lists for the start of a comment.
    void menuEntryNamesTheProgram() {
        QFile file(m_prefix.filePath("share/applications/io.varlo.Navigator.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.first(), QString("[Desktop Entry]"));
        for (const char* line : {"Name=Varlo Navigator", "Exec=varlo %U", "Icon=varlo", "Type=Application",
                                 "Categories=Network;WebBrowser;"})
            QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
        const QStringList types = lines.filter(QRegularExpression("^MimeType=")).value(0).mid(9).split(';');
        for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https", "text/html"})
            QVERIFY2(types.contains(QString::fromLatin1(type)), type);
    }

    // The description must pass the AppStream checker (offline: it fetches nothing).
    void descriptionIsValid() {
        const QString checker = QStandardPaths::findExecutable("appstreamcli");
        if (checker.isEmpty())
            QSKIP("appstreamcli (package appstream) is not installed");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(checker, {"validate", "--no-net",
                                 m_prefix.filePath("share/metainfo/io.varlo.Navigator.metainfo.xml")});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }

    void versionFromAnotherFolder() {
        QProcess version;
        version.setWorkingDirectory(QDir::tempPath());
        version.start(m_prefix.filePath("bin/varlo"), {"--version"});
        QVERIFY(version.waitForFinished(20000));
        QCOMPARE(version.exitCode(), 0);
        QVERIFY(QString::fromUtf8(version.readAllStandardOutput()).contains(QStringLiteral(VARLO_VERSION)));
    }

    // A short start of the installed program from another, empty folder, with no site to reach:
    // start-up completes, the button it registers points at the pictures installed beside it, the
    // history kept in the data folder is there after it, and the folder stays empty.
    void startsFromAnotherFolder() {
        QFile::remove(settingsFilePath());
        QFile::remove(Registry::registryFilePath());
        HistoryList history;
        QVERIFY(history.load(AppContext::historyFileName()));
        history.beginRecord();
        history.finishRecord("http://kept.example/");
        QVERIFY(history.save(AppContext::historyFileName()));
        const QTemporaryDir elsewhere;
        const QString nowhere = TestProfile::closedPort().toString();
        QProcess varlo;
        varlo.setWorkingDirectory(elsewhere.path());
        varlo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        varlo.start(m_prefix.filePath("bin/varlo"), {"--site", nowhere, "--online-probe", nowhere});
        QVERIFY(varlo.waitForStarted(10000));
        QTRY_COMPARE_WITH_TIMEOUT(readSetting("op", "paub", ""), QString("False"), 20000);
        const QString icon = registryValue("Icon");
        QCOMPARE(icon, m_prefix.filePath("bin/Icon.ico"));
        QVERIFY(QFileInfo(icon).isFile());
        QVERIFY(QFileInfo(registryValue("HotIcon")).isFile());
        QCOMPARE(registryValue("Exec"), m_prefix.filePath("bin/varlo"));
        ::kill(pid_t(varlo.processId()), SIGTERM);
        QVERIFY(varlo.waitForFinished(20000));
        QCOMPARE(varlo.exitCode(), 0);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QFile kept(AppContext::historyFileName());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains("http://kept.example/"));
    }

private:
    QTemporaryDir m_prefix;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
