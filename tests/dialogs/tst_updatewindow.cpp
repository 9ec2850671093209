#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QtTest>

#include "browser/downloadmanager.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/downloadjournal.h"
#include "dialogs/updatewindow.h"
#include "recordingmessages.h"
#include "testprofile.h"

namespace {
const QString listPath = QStringLiteral("/browser/eng/fonctions.txt");
const QString zipPath = QStringLiteral("/browser/Varlo_eng.zip");

// Reads the expected bytes from the test's Qt resources, where the site's files lie under "/site".
// A file that cannot be opened gives an empty array.
QByteArray siteFile(const QString& path) {
    QFile file(":/site" + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives null when the command opened no update window, which noNewVersionShowsAMessageOnly relies
// on.
UpdateWindow* chooseVersion(BrowserFixture& f, Navigator* from) {
    from->action(Navigator::Command::Version)->trigger();
    return qobject_cast<UpdateWindow*>(f.context.updateWindow.data());
}

// Records the addresses each page of a window starts loading.
struct LoadWatch {
    // Sees only loads that begin after it is made, so create it once the start page has finished
    // and before the click that should load something.
    explicit LoadWatch(Navigator* window) {
        QObject::connect(window->pageView()->page(), &QWebEnginePage::loadingChanged, window,
                         [this](const QWebEngineLoadingInfo& info) {
                             // The signal also fires when a load ends, stops or fails; without
                             // this test one load would be listed more than once. Only the path is
                             // kept, so host and port play no part in the comparisons.
                             if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                                 started.append(info.url().path());
                         });
    }
    QStringList started;
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The update file sent one byte a second, so a download is still running while a test looks at it.
SiteServer::Answer trickledZip(const QByteArray& bytes) {
    SiteServer::Answer slow;
    slow.contentType = "application/zip";
    slow.body = bytes;
    slow.trickle = true;
    return slow;
}
} // namespace

// Stands in for the desktop's file opener.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in the order of the calls, because the test compares the whole list.
    QList<QUrl> urls;
public slots:
    // Has to remain a slot with this name: QDesktopServices calls it by the name "open" given to
    // setUrlHandler.
    void open(const QUrl& url) { urls << url; }
};

// Looks at visible windows only and gives null when there is no match, so it can be polled until
// the window appears.
QWidget* findTopLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

class TestUpdateWindow : public QObject {
    Q_OBJECT
private slots:
    void noNewVersionShowsAMessageOnly() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(!chooseVersion(f, w));
        QCOMPARE(f.messages->texts(), QStringList{"no new version available"});
        QCOMPARE(f.messages->shown.first().title, QString("Update..."));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Information);
        // Without a new version the list must not even be asked for.
        QVERIFY(f.site.requestsFor(listPath).isEmpty());
    }

    // One window and one fetch while it stays open; a new window fetches again.
    void oneWindowOneFetchWhileOpen() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        Navigator* w = f.openWindow();
        QPointer<UpdateWindow> window = chooseVersion(f, w);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("A new version is available"));
        // The list arrives some time after the window is shown, so the text is polled. Both sides
        // are compared as UTF-8 text.
        QTRY_COMPARE(window->functionsList->toPlainText(), QString::fromUtf8(siteFile(listPath)));
        QCOMPARE(chooseVersion(f, w), window.data());
        QCOMPARE(f.site.requestsFor(listPath).size(), 1);
        QVERIFY(f.messages->shown.isEmpty());

        window->declineButton->click(); // "Non merci"
        QTRY_VERIFY(!window);
        QVERIFY(chooseVersion(f, w));
        // The site's log covers the whole test: one request from the first window and one from the
        // new window make two.
        QTRY_COMPARE(f.site.requestsFor(listPath).size(), 2);
    }

    void failedListLeavesTheBoxEmpty() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        SiteServer::Answer broken;
        broken.status = 500;
        broken.body = "Internal error";
        f.site.setAnswer(listPath, broken);
        Navigator* w = f.openWindow();
        UpdateWindow* window = chooseVersion(f, w);
        QVERIFY(window);
        // Waits until the site has been asked, because the box is empty before that anyway and the
        // check would prove nothing.
        QTRY_COMPARE(f.site.requestsFor(listPath).size(), 1);
        // Gives the error reply time to arrive, so that its "Internal error" body would be in the
        // box if it were wrongly shown.
        QTest::qWait(200);
        QVERIFY(window->functionsList->toPlainText().isEmpty());
    }

    // "Télécharger" opens the file in the first main window, whichever window showed the offer, and
    // the download lands where the user chose.
    void downloadLandsInTheChosenFolder() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Both the folder and the file name differ from what the site offers, so the file can only
        // land here if the chooser's answer is used.
        const QString target = folder.filePath("saved/Varlo-new.zip");
        QVERIFY(QDir().mkpath(folder.filePath("saved")));
        f.fileChooser->answers << target;

        Navigator* first = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(first));
        Navigator* second = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(second));
        // Both watches start after the start pages have loaded, so they record what the click
        // causes and nothing older.
        LoadWatch firstLoads(first);
        LoadWatch secondLoads(second);
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);

        // The offer is opened from the second window on purpose; the checks below expect the load
        // in the first.
        QPointer<UpdateWindow> window = chooseVersion(f, second);
        window->downloadButton->click();
        QTRY_VERIFY(!window);
        QVERIFY(finished.wait(20000));
        // The signal carries the saved path first and whether the download succeeded second.
        QCOMPARE(finished.first().at(0).toString(), target);
        QVERIFY(finished.first().at(1).toBool());
        QCOMPARE(readFile(target), siteFile(zipPath));
        QCOMPARE(f.site.requestsFor(zipPath).size(), 1);
        QCOMPARE(f.fileChooser->asked.size(), 1);
        // The chooser is offered the file name from the site, although the answer replaces it.
        QVERIFY(f.fileChooser->asked.first().directory.endsWith("Varlo_eng.zip"));
        QVERIFY(firstLoads.started.contains(zipPath));
        QVERIFY(!secondLoads.started.contains(zipPath));
        QTRY_VERIFY(f.context.downloads().progressWindows().isEmpty());
        QVERIFY(f.messages->shown.isEmpty());

        // The notice names the file; "Open" and "Open folder" hand them to the desktop.
        QMessageBox* notice = nullptr;
        // The assignment inside the check keeps the pointer for use below; the macro repeats it
        // until the notice is on screen.
        QTRY_VERIFY((notice = qobject_cast<QMessageBox*>(findTopLevel("downloadNotice"))));
        QVERIFY(notice->text().contains(target));
        UrlRecorder opened;
        // Sends "file" addresses to the recorder, so the test starts no file manager or other
        // program.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        notice->findChild<QPushButton*>("openFolder")->click();
        notice->findChild<QPushButton*>("openFile")->click();
        // The handler has to be taken off before the recorder goes out of scope, as
        // QDesktopServices keeps pointing at it.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(opened.urls,
                 (QList<QUrl>{QUrl::fromLocalFile(folder.filePath("saved")), QUrl::fromLocalFile(target)}));
        notice->close();
    }

    // While the file arrives a progress bar follows it, and goes when the file is complete.
    void progressBarWhileTheFileArrives() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        const QByteArray bytes("PK\x05\x06zip", 7);
        f.site.setAnswer(zipPath, trickledZip(bytes));
        QTemporaryDir folder;
        const QString target = folder.filePath("Varlo_eng.zip");
        f.fileChooser->answers << target;
        Navigator* w = f.openWindow();
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);

        chooseVersion(f, w)->downloadButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.context.downloads().progressWindows().size(), 1, 20000);
        QPointer<QProgressDialog> progress = f.context.downloads().progressWindows().first();
        QVERIFY(progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(progress && progress->maximum() == 1000 && progress->value() > 0 &&
                                     progress->value() < 1000,
                                 20000);
        // Under way, it is in this program's download journal (the user's alone), and leaves it whole.
        const QString journal = DownloadJournal(AppContext::dataFolder()).journalPath();
        QVERIFY(QString::fromUtf8(readFile(journal)).contains(target));
        QCOMPARE(QFileInfo(journal).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().at(1).toBool());
        QTRY_VERIFY(!progress);
        QCOMPARE(readFile(target), bytes);
        QVERIFY(!QFile::exists(journal));
    }

    void emptyChoiceCancels() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        QTemporaryDir folder;
        Navigator* w = f.openWindow();
        // No answer prepared: the chooser gives "", as a person pressing Cancel does.
        chooseVersion(f, w)->downloadButton->click();
        // The chooser is asked only once the engine has met the file, so this is polled. An empty
        // answer then leaves neither a progress window nor a message.
        QTRY_COMPARE_WITH_TIMEOUT(f.fileChooser->asked.size(), 1, 20000);
        QVERIFY(f.context.downloads().progressWindows().isEmpty());
        QVERIFY(f.messages->shown.isEmpty());
    }

    void cancellingTheProgressStopsTheDownload() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        // Sixty bytes at one a second take about a minute, so the download is still running when
        // Cancel is clicked.
        f.site.setAnswer(zipPath, trickledZip(QByteArray(60, 'z')));
        QTemporaryDir folder;
        const QString target = folder.filePath("Varlo_eng.zip");
        f.fileChooser->answers << target;
        Navigator* w = f.openWindow();
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);
        chooseVersion(f, w)->downloadButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.context.downloads().progressWindows().size(), 1, 20000);
        QProgressDialog* progress = f.context.downloads().progressWindows().first();
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Cancel"));
        cancel->click();
        // The wait counts only signals that arrive after it begins, so the end of the download has
        // to be reported from the event loop and not within the click itself.
        QVERIFY(finished.wait(20000));
        QVERIFY(!finished.first().at(1).toBool());
        QVERIFY(!QFile::exists(target));
        // Nothing half-written stays (the engine may drop its own part file a moment later).
        QTRY_VERIFY2(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(),
                     qPrintable(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(", ")));
        // A cancelled download is still reported, with the full target path in the text.
        QCOMPARE(f.messages->texts(), QStringList{QString("The download of %1 was cancelled.").arg(target)});
    }

    // What a program killed during downloads left: at the next start the part files go, and so does
    // a target that was not there before the download; a file that was there before stays, and so
    // does the journal of a program that still runs.
    void aKilledDownloadIsTakenAwayAtTheNextStart() {
        QTemporaryDir folder;
        auto put = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const QString cut = folder.filePath("cut.zip");
        const QString kept = folder.filePath("kept.zip");
        for (const QString& path : {cut, cut + ".crdownload", kept, kept + ".crdownload"})
            QVERIFY(put(path, "part"));
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished(10000));
        const QString data = AppContext::dataFolder();
        QDir().mkpath(data);
        const QString deadJournal = data + QStringLiteral("/downloads-%1.json").arg(gone.processId());
        QVERIFY(
            put(deadJournal, QJsonDocument(QJsonArray{QJsonObject{{"path", cut}, {"targetExisted", false}},
                                                      QJsonObject{{"path", kept}, {"targetExisted", true}}})
                                 .toJson()));
        DownloadJournal running(data); // this program's own, still running
        const QString other = folder.filePath("other.zip");
        QVERIFY(put(other + ".crdownload", "part"));
        running.add(other, false);

        BrowserFixture f;
        f.context.onlineProbe = TestProfile::closedPort();
        f.runStartup();
        QVERIFY(!QFile::exists(cut));
        QVERIFY(!QFile::exists(cut + ".crdownload"));
        QVERIFY(!QFile::exists(kept + ".crdownload"));
        QCOMPARE(readFile(kept), QByteArray("part"));
        QVERIFY(!QFile::exists(deadJournal));
        QVERIFY(QFile::exists(running.journalPath()));
        QVERIFY(QFile::exists(other + ".crdownload"));
    }

    // A transfer that breaks off is reported, and its progress window goes.
    void brokenTransferIsReported() {
        BrowserFixture f;
        // A bare socket server is used because the reply has to break off in the middle.
        QTcpServer peer;
        // No port is named, so the system picks a free one; the address further down reads it from
        // serverPort().
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        // Handles each connection alike, so when the engine tries again by itself, that attempt
        // breaks off too.
        QObject::connect(&peer, &QTcpServer::newConnection, &peer, [&peer] {
            QTcpSocket* socket = peer.nextPendingConnection();
            // The header promises 1000 bytes but only 14 follow, so the engine cannot take the
            // file for complete.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 1000\r\n\r\n"
                    "PK\x03\x04 only part");
                // Half a second lets the header and the first bytes through, so a download has
                // begun before the connection is cut.
                QTimer::singleShot(500, socket, [socket] { socket->abort(); });
            });
        });
        QTemporaryDir folder;
        const QString target = folder.filePath("broken.zip");
        f.fileChooser->answers << target;
        Navigator* w = f.openWindow();
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);
        // Goes straight to the file without the update window, as every download passes through
        // the same manager.
        w->pageView()->navigate(QStringLiteral("http://127.0.0.1:%1/broken.zip").arg(peer.serverPort()));
        QVERIFY(finished.wait(30000));
        QVERIFY(!finished.first().at(1).toBool());
        // Even with the engine's own new attempts, the failure must be reported only once.
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown.first().text, "The download of " + target + " failed.");
        // The engine tries a broken transfer again by itself; the user is asked once.
        QCOMPARE(f.fileChooser->asked.size(), 1);
        QCOMPARE(f.messages->shown.first().title, QString("erreur..."));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Critical);
        QTRY_VERIFY(f.context.downloads().progressWindows().isEmpty());
    }

    // With the first window closed, the oldest one still open downloads.
    void firstWindowClosedDownloadsInTheOldestOpen() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        QTemporaryDir folder;
        f.fileChooser->answers << folder.filePath("Varlo_eng.zip");
        // A navigation made while the start page still loads is not reported on its own: let them load.
        Navigator* first = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(first));
        Navigator* second = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(second));
        Navigator* third = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(third));
        first->close();
        // Makes sure the closed window is really deleted before the offer is opened, so it can no
        // longer be picked for the download.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoadWatch secondLoads(second);
        LoadWatch thirdLoads(third);
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);
        // The offer comes from the third window, so a load in the second shows that age decides
        // and not the menu used.
        chooseVersion(f, third)->downloadButton->click();
        QVERIFY(finished.wait(20000));
        QVERIFY(secondLoads.started.contains(zipPath));
        QVERIFY(!thirdLoads.started.contains(zipPath));
        // Comparing the bytes shows that the download was completed and not only started in the
        // right window.
        QCOMPARE(readFile(folder.filePath("Varlo_eng.zip")), siteFile(zipPath));
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
