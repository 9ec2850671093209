// The user's files on a disk that fills up: settings, history, bookmarks and generated pages keep
// what they held, the user is told once, nothing half-written is left, and the next save after space
// came back works. The disk is a small tmpfs in this test's own mount namespace; and a navigation is
// in the history file within seconds, without any window closing.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "bookmarks/bookmarkfile.h"
#include "browser/navigator.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/historylist.h"
#include "core/wholefile.h"
#include "recordingmessages.h"
#include "settings/settings.h"
#include "testprofile.h"

namespace {
QString g_whyNoMountNamespace = QStringLiteral("not set up");

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A tmpfs of 256 KiB mounted over a fresh folder, and taken away again.
struct SmallDisk {
    QTemporaryDir folder;
    bool mounted = false;
    SmallDisk() {
        mounted = folder.isValid() &&
                  mount("tmpfs", qPrintable(folder.path()), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted)
            umount2(qPrintable(folder.path()), MNT_DETACH);
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // Fills what is left with one file; gives its path.
    QString fill() const {
        const QString filler = path(QStringLiteral("filler"));
        QFile file(filler);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'x');
            for (int i = 0; i < 1000 && file.write(block) == block.size(); ++i) {
            }
        }
        return filler;
    }
    // Names in the folder other than expected (scratch files left behind).
    QStringList others(const QStringList& expected) const {
        QStringList found;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (!expected.contains(name) && name != QLatin1String("filler"))
                found.append(name);
        }
        return found;
    }
};
} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    void init() { TestProfile::forgetStoredState(); }

    void savesKeepTheOldFile() {
        if (!g_whyNoMountNamespace.isEmpty())
            QSKIP(qPrintable(g_whyNoMountNamespace));
        SmallDisk disk;
        QVERIFY(disk.mounted);
        qputenv("XDG_CONFIG_HOME", disk.path("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", disk.path("data").toLocal8Bit());
        const QString settings = settingsFilePath();
        const QString historyPath = AppContext::historyFileName();
        QVERIFY(historyPath.startsWith(disk.folder.path()));
        QVERIFY(settings.startsWith(disk.folder.path()));
        QVERIFY(writeSetting("op", "userproxy", "http://own.example/proxy/"));
        HistoryList history;
        history.load(historyPath);
        history.beginRecord();
        history.finishRecord("http://kept.example/");
        QVERIFY(history.save(historyPath));
        QCOMPARE(BookmarkFile::append(disk.path("bookmarks"), "kept", "http://kept.example/"), QString());
        const QString bookmark = disk.path("bookmarks/kept.url");
        const QByteArray settingsBefore = contents(settings), historyBefore = contents(historyPath),
                         bookmarkBefore = contents(bookmark);

        const QString filler = disk.fill();
        QString why;
        QVERIFY(!writeSetting("op", "surf", "True", &why));
        QCOMPARE(why, QString("the disk is full"));
        history.beginRecord();
        history.finishRecord("http://new.example/" + QString(8000, 'p'));
        QVERIFY(!history.save(historyPath));
        QCOMPARE(history.lastSaveProblem(), QString("the disk is full"));
        QVERIFY(
            BookmarkFile::append(disk.path("bookmarks"), "kept", "http://new.example/" + QString(8000, 'p'))
                .contains("the disk is full"));
        QVERIFY(!HistoryList::writePage(disk.path("page.html"), QString(8000, 'p')));

        QCOMPARE(contents(settings), settingsBefore);
        QCOMPARE(contents(historyPath), historyBefore);
        QCOMPARE(contents(bookmark), bookmarkBefore);
        QVERIFY(!QFile::exists(disk.path("page.html")));
        const QStringList left = disk.others({"Varlo.ini", "historique.his", "kept.url"});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));

        // Told once in the session, however many saves fail.
        AppContext context;
        auto* messages = new RecordingMessages;
        context.setMessages(std::unique_ptr<Messages>(messages));
        QVERIFY(!context.saveHistoryNow());
        context.reportSaveProblem("your settings (Varlo.ini)", why);
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().first().contains("could not save the history (" + historyPath +
                                                   "): the disk is full"));

        // Room again: the next saves work.
        QVERIFY(QFile::remove(filler));
        QVERIFY(writeSetting("op", "surf", "True"));
        QCOMPARE(readSetting("op", "userproxy", QString()), QString("http://own.example/proxy/"));
        QVERIFY(history.save(historyPath));
        QVERIFY(contents(historyPath).contains("new.example"));
    }

    // Scratch files of a save a killed run interrupted go at the next start, unless they are recent
    // (another instance may be saving).
    void leftoversAreRemoved() {
        QTemporaryDir folder;
        const QString path = folder.filePath("Varlo.ini");
        for (const char* name : {"Varlo.ini.AbC123", "Varlo.ini.XyZ789"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile old(folder.filePath("Varlo.ini.AbC123"));
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(
            old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        old.close();
        removeLeftoverScratchFiles(path);
        QVERIFY(!QFile::exists(folder.filePath("Varlo.ini.AbC123")));
        QVERIFY(QFile::exists(folder.filePath("Varlo.ini.XyZ789")));
    }

    // A navigation is in the history file a few seconds later, with no window closed (a killed
    // program keeps it).
    void historyIsSavedSoon() {
        BrowserFixture f;
        f.runStartup();
        Navigator* w = f.openWindow();
        BrowserFixture::typeAndGo(w, f.site.root() + "/saved-soon.html");
        QTRY_VERIFY_WITH_TIMEOUT(contents(AppContext::historyFileName()).contains("saved-soon.html"),
                                 AppContext::historySaveDelayMs + 3000);
    }
};

int main(int argc, char** argv) {
    // A mount namespace of this test's own, for its small disks, made before any thread exists.
    if (geteuid() != 0)
        g_whyNoMountNamespace = QStringLiteral("needs root for a mount namespace");
    else if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_whyNoMountNamespace = QStringLiteral("no mount namespace of its own");
    else
        g_whyNoMountNamespace.clear();
    QApplication app(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
