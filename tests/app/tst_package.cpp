// The Debian package: scripts/package turns a build into a .deb whose contents and control fields
// are what an installation needs, and which lintian passes without an error.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "testprofile.h"

namespace {
// Runs a program to its end; its standard output, or a failed test when it fails.
QByteArray output(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                  QByteArray* errors = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        process.kill();
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}
} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_out.isValid());
        if (QStandardPaths::findExecutable("dpkg-deb").isEmpty())
            QSKIP("not a Debian system");
        int code = 0;
        QByteArray said;
        const QByteArray printed =
            output(qEnvironmentVariable("VARLO_SOURCE_DIR") + "/scripts/package",
                   {"--build-dir", TestProfile::buildDir(), "--out", m_out.path()}, &code, &said);
        QVERIFY2(code == 0, said.constData()); // lintian's errors among what it said
        m_deb = QString::fromLocal8Bit(printed).trimmed().split('\n').last();
        QVERIFY2(QFileInfo(m_deb).isFile(), qPrintable(m_deb));
        m_files = QString::fromUtf8(output("dpkg-deb", {"--contents", m_deb}));
    }

    void nameSaysVersionAndArchitecture() {
        const QString arch = QString::fromLocal8Bit(output("dpkg", {"--print-architecture"})).trimmed();
        QCOMPARE(QFileInfo(m_deb).fileName(), QString("varlo_%1_%2.deb").arg(VARLO_VERSION, arch));
        QCOMPARE(field("Package"), QString("varlo"));
        QCOMPARE(field("Version"), QString(VARLO_VERSION));
        QCOMPARE(field("Architecture"), arch);
        QVERIFY(!field("Maintainer").isEmpty());
        QVERIFY(!field("Description").isEmpty());
    }

    // Computed from the binaries: the libraries they link, with versions, and the engine's helper.
    void dependsComeFromTheBinaries() {
        const QStringList depends = field("Depends").split(QStringLiteral(", "));
        for (const char* package :
             {"libc6", "libqt6core6", "libqt6widgets6", "libqt6webenginecore6", "libqt6webenginewidgets6",
              "libqt6httpserver6", "libqt6webenginecore6-bin"})
            QVERIFY2(!depends.filter(QRegularExpression(QString("^%1( \\(|$)").arg(package))).isEmpty(),
                     package);
        QVERIFY(depends.filter(QRegularExpression(R"(^libqt6core6 \(>= 6\.\d+)")).size() == 1);
    }

    void filesInTheirPlaces_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mode");
        // clang-format off
        QTest::newRow("program")              << "./usr/bin/varlo" << "-rwxr-xr-x";
        QTest::newRow("browser")              << "./usr/bin/varlo-browser" << "-rwxr-xr-x";
        QTest::newRow("stand-in site")        << "./usr/bin/varlo-site" << "-rwxr-xr-x";
        QTest::newRow("button picture")       << "./usr/bin/Icon.ico" << "-rw-r--r--";
        QTest::newRow("menu entry")           << "./usr/share/applications/io.varlo.Navigator.desktop" << "-rw-r--r--";
        QTest::newRow("software description") << "./usr/share/metainfo/io.varlo.Navigator.metainfo.xml" << "-rw-r--r--";
        QTest::newRow("manual page")          << "./usr/share/man/man1/varlo.1.gz" << "-rw-r--r--";
        QTest::newRow("browser's manual page") << "./usr/share/man/man1/varlo-browser.1.gz" << "-rw-r--r--";
        QTest::newRow("site's manual page")   << "./usr/share/man/man1/varlo-site.1.gz" << "-rw-r--r--";
        QTest::newRow("copyright")            << "./usr/share/doc/varlo/copyright" << "-rw-r--r--";
        QTest::newRow("changelog")            << "./usr/share/doc/varlo/changelog.gz" << "-rw-r--r--";
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString("icon %1").arg(size)))
                << QString("./usr/share/icons/hicolor/%1x%1/apps/varlo.png").arg(size) << "-rw-r--r--";
        // clang-format on
    }
    void filesInTheirPlaces() {
        QFETCH(QString, path);
        QFETCH(QString, mode);
        const QRegularExpression line(
            QString("^%1 root/root +\\d+ \\S+ \\S+ %2$")
                .arg(QRegularExpression::escape(mode), QRegularExpression::escape(path)),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(m_files).hasMatch(), qPrintable(path + "\n" + m_files));
    }

    // Only /usr: nothing under /usr/local, /opt or /etc, no build folder paths.
    void nothingOutsideUsr() {
        const QStringList lines = m_files.split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString path = line.section(' ', -1);
            QVERIFY2(path == "./" || path.startsWith("./usr/"), qPrintable(path));
            QVERIFY2(!path.startsWith("./usr/local"), qPrintable(path));
        }
    }

    // The manual page is the program's own --help.
    void manualPageFromHelp() {
        QTemporaryDir unpacked;
        QCOMPARE(QProcess::execute("dpkg-deb", {"--extract", m_deb, unpacked.path()}), 0);
        const QByteArray page =
            output("sh", {"-c", "zcat " + unpacked.filePath("usr/share/man/man1/varlo.1.gz")});
        QVERIFY(page.contains(".TH VARLO \"1\""));
        QVERIFY(page.contains("new\\-instance"));
        QVERIFY(page.contains("anonymous surfing"));
    }

private:
    QString field(const QString& name) {
        return QString::fromUtf8(output("dpkg-deb", {"--field", m_deb, name})).trimmed();
    }

    QTemporaryDir m_out;
    QString m_deb;
    QString m_files;
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
