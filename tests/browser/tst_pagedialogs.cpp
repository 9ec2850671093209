// The page's own dialogs as the program ships them: save as through the file chooser and the engine,
// printing through Qt Print Support, the preview, page set-up, print and properties dialogs. Modal
// dialogs are closed by a watcher as soon as they are up, so nothing waits for a person.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "browser/pagedialogs.h"
#include "browser/pagepropertiesdialog.h"
#include "browser/pageview.h"
#include "core/appcontext.h"
#include "recordingmessages.h"
#include "siteserver.h"

namespace {
// Several tests lean on this exact text: the title yields the suggested file name and the
// properties title, the body sentence is searched for in saved files, and the byte count must
// equal the reported page size.
const QByteArray printedPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Printed page</title></head>
<body><h1>Printed page</h1><p>Some words to print, save and describe.</p></body></html>
)";

// Closes each modal dialog once it is up and notes what it was. A preview is left open until it
// shows the page. Bounded: after maxTicks it closes whatever is modal at once.
class ModalCloser : public QObject {
public:
    // The watcher works from a timer because a modal dialog blocks its caller but still runs an
    // event loop. Construct it before the call that opens the dialog, or nothing will close that
    // dialog.
    ModalCloser() {
        connect(&m_timer, &QTimer::timeout, this, &ModalCloser::tick);
        m_timer.start(50);
    }
    QStringList classes;
    QStringList labels;
    // Stays -1 unless the modal window contains a preview widget, so "no preview seen" differs
    // from a preview with 0 pages.
    int previewPages = -1;

private:
    static constexpr int maxTicks = 600; // 30 s
    void tick() {
        // Ticks count even while no dialog is up, so the limit runs from construction of the
        // watcher, not from the moment a dialog appears.
        ++m_ticks;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* preview = modal->findChild<QPrintPreviewWidget*>()) {
            // Zero pages means the preview has not been drawn yet. Returning leaves the dialog
            // open and the next tick, 50 ms later, looks again.
            if (preview->pageCount() == 0 && m_ticks < maxTicks)
                return;
            previewPages = preview->pageCount();
        }
        // The class name and label texts are copied before closing, since the dialog may be gone
        // once the blocked caller resumes.
        classes << QString::fromLatin1(modal->metaObject()->className());
        for (const QLabel* label : modal->findChildren<QLabel*>())
            labels << label->text();
        // Rejecting ends a dialog the way Cancel does, so callers see the cancelled result. A
        // modal widget that is not a QDialog can only be closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    QTimer m_timer;
    int m_ticks = 0;
};

// A file that is missing or cannot be opened reads as empty, which lets a test poll for content
// before the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The spy is attached before navigation starts so the signal cannot slip past. The wait gives up
// after 20 seconds, and the && keeps constFirst() from running on an empty spy. The signal's bool
// argument then tells whether the load succeeded.
bool loadPage(PageView& view, const QString& address) {
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.navigate(address);
    return finished.wait(20000) && finished.constFirst().constFirst().toBool();
}
} // namespace

class TestPageDialogs : public QObject {
    Q_OBJECT
private:
    SiteServer m_site;
    std::unique_ptr<PageView> m_view;

    QString pageAddress() const { return m_site.root() + QStringLiteral("/printed.html"); }

private slots:
    void initTestCase() {
        // Sizes and dates are formatted for display, and propertyRows expects C locale text, so
        // the machine's own locale must not leak in.
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_site.listen());
        m_site.setAnswer("/printed.html", SiteServer::html(printedPage));
        m_view = std::make_unique<PageView>(nullptr);
        m_view->resize(800, 600);
        m_view->show();
        QVERIFY(loadPage(*m_view, pageAddress()));
        // The title is polled because it can reach the view separately from the load signal, and
        // later tests build file names from it.
        QTRY_COMPARE(m_view->title(), QString("Printed page"));
    }
    // Releases the view here, while the application object and the site it loaded from still
    // exist.
    void cleanupTestCase() { m_view.reset(); }

    void saveFormatFollowsTheSuffix_data() {
        QTest::addColumn<QString>("path");
        // The enum travels as an int, so it needs no metatype registration to be a test column.
        QTest::addColumn<int>("format");
        using F = WidgetPageDialogs::SaveFormat;
        // clang-format off
        QTest::newRow("htm") << "/a/page.htm" << int(F::CompleteHtml);
        // Suffix matching must ignore case: .HTML selects the same format as .htm.
        QTest::newRow("HTML in capitals") << "/a/page.HTML" << int(F::CompleteHtml);
        QTest::newRow("mht") << "/a/page.mht" << int(F::MimeHtml);
        QTest::newRow("mhtml") << "/a/page.mhtml" << int(F::MimeHtml);
        QTest::newRow("other suffix") << "/a/page.txt" << int(F::SingleHtml);
        QTest::newRow("no suffix") << "/a/page" << int(F::SingleHtml);
        // clang-format on
    }
    void saveFormatFollowsTheSuffix() {
        QFETCH(QString, path);
        QFETCH(int, format);
        QCOMPARE(int(WidgetPageDialogs::saveFormatFor(path)), format);
    }

    void suggestedNameIsSafe_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("plain") << "Printed page" << "Printed page.htm";
        // The C++ literal holds a/b\c: d. Slash, backslash and colon each turn into an underscore
        // while the space stays, giving "a_b_c_ d".
        QTest::newRow("slashes and colons") << "a/b\\c: d" << "a_b_c_ d.htm";
        // With each slash replaced the title would read ".._.._etc_passwd". The expected name also
        // lacks the two leading dots, but keeps the inner pair, which is harmless without a
        // separator.
        QTest::newRow("climbing out") << "../../etc/passwd" << "_.._etc_passwd.htm";
        QTest::newRow("empty") << "" << "page.htm";
        // Dropping the leading dots leaves nothing, so the same fallback name applies as for an
        // empty title.
        QTest::newRow("only dots") << "..." << "page.htm";
        // The tab becomes a space and the 0x01 character an underscore. The literal is split
        // because "\x01c" would be read as one longer hex escape.
        QTest::newRow("control characters") << QString("a\tb\x01" "c") << "a b_c.htm";
        // The title is cut to 100 characters before the suffix is added, so the whole file name
        // has 104.
        QTest::newRow("long") << QString(300, 'x') << QString(100, 'x') + ".htm";
        // clang-format on
    }
    void suggestedNameIsSafe() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        const QString path = WidgetPageDialogs::suggestedSavePath(title, "/downloads");
        QCOMPARE(path, "/downloads/" + name);
    }

    // Before any save: the engine makes the download folder when it saves a page.
    void saveAsStartsInTheDownloadFolder_data() {
        QTest::addColumn<bool>("downloadFolder");
        // clang-format off
        QTest::newRow("download folder") << true;
        QTest::newRow("no download folder: home") << false;
        // clang-format on
    }
    void saveAsStartsInTheDownloadFolder() {
        QFETCH(bool, downloadFolder);
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (downloadFolder)
            QVERIFY(QDir().mkpath(downloads));
        else
            QVERIFY(QDir(downloads).removeRecursively());
        AppContext context;
        auto chooser = std::make_unique<ScriptedFileChooser>();
        // Ownership moves to the context below, so this plain pointer is kept to inspect the
        // chooser afterwards. It is usable only while the context lives.
        ScriptedFileChooser* asked = chooser.get();
        context.setFileChooser(std::move(chooser));
        WidgetPageDialogs dialogs(context);
        QVERIFY(!dialogs.saveAs(m_view.get())); // cancelled
        QCOMPARE(asked->asked.size(), 1);
        // The chooser receives a full path, start folder plus suggested name, in its directory
        // option.
        QCOMPARE(asked->asked.constFirst().directory,
                 (downloadFolder ? downloads : QDir::homePath()) + "/Printed page.htm");
    }

    // Save as asks the chooser, then the engine writes the page in the form the suffix names.
    void saveAsWritesThePage_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("mustContain");
        // clang-format off
        QTest::newRow("complete page") << "saved page.htm" << QByteArray("Some words to print");
        QTest::newRow("web archive") << "saved page.mht" << QByteArray("multipart/related");
        QTest::newRow("page alone") << "saved page.txt" << QByteArray("Some words to print");
        // clang-format on
    }
    void saveAsWritesThePage() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, mustContain);
        AppContext context;
        auto chooser = std::make_unique<ScriptedFileChooser>();
        ScriptedFileChooser* asked = chooser.get();
        context.setFileChooser(std::move(chooser));
        const QString path = QDir::current().absoluteFilePath(fileName);
        // A file left by an earlier run would satisfy the content check at once, without anything
        // being saved.
        QFile::remove(path);
        asked->answers = QStringList{path};

        WidgetPageDialogs dialogs(context);
        QVERIFY(dialogs.saveAs(m_view.get()));
        QCOMPARE(asked->asked.size(), 1);
        const FileChooser::Options& options = asked->asked.constFirst();
        QCOMPARE(options.defaultSuffix, QString("htm"));
        QCOMPARE(options.filter, WidgetPageDialogs::saveFilter());
        // Only the end is compared, because the folder part depends on whether the download folder
        // exists at this point.
        QVERIFY(options.directory.endsWith("/Printed page.htm"));
        // The engine writes in the background; the file is whole once it holds what it must.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(path).contains(mustContain), 20000);
    }

    void saveAsCancelledWritesNothing() {
        AppContext context;
        auto chooser = std::make_unique<ScriptedFileChooser>();
        ScriptedFileChooser* asked = chooser.get();
        context.setFileChooser(std::move(chooser));
        // Comparing listings before and after ignores files that earlier tests left in the working
        // folder.
        const QStringList before = QDir::current().entryList(QDir::Files);
        WidgetPageDialogs dialogs(context);
        QVERIFY(!dialogs.saveAs(m_view.get()));
        QCOMPARE(asked->asked.size(), 1);
        m_view->evaluateNow("1");
        QCOMPARE(QDir::current().entryList(QDir::Files), before);
    }

    // The real printing path: the engine lays the page out and Qt writes it to a PDF file.
    void printsThePageToPdf() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = QDir::current().absoluteFilePath("printed.pdf");
        printer.setOutputFileName(path);
        // The file is opened straight after this call without polling, so printPage must not
        // return before the PDF is written.
        QVERIFY(WidgetPageDialogs::printPage(m_view.get(), &printer));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray content = pdf.readAll();
        QVERIFY(content.startsWith("%PDF-"));
        // The header alone would also match a nearly empty file, hence the size floor. On failure
        // the message shows the actual size.
        QVERIFY2(content.size() > 1000, qPrintable(QString::number(content.size())));
        // The engine is free again for the next job.
        QVERIFY(WidgetPageDialogs::printPage(m_view.get(), &printer));
    }

    // Either missing argument must give false rather than a crash, so both are tried in turn with
    // the other one valid.
    void printWithoutAViewFails() {
        QPrinter printer;
        QVERIFY(!WidgetPageDialogs::printPage(nullptr, &printer));
        QVERIFY(!WidgetPageDialogs::printPage(m_view.get(), nullptr));
    }

    // The preview draws the page itself, through the same printing path, on the printer's page
    // layout but at the screen's resolution (a 1200-dpi page is half a gigabyte of pixels); its
    // Print goes to the real printer.
    void previewShowsThePage() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPointer<QPrintPreviewDialog> dialog =
            WidgetPageDialogs::makePrintPreview(m_view.get(), &printer, nullptr);
        QVERIFY(dialog->printer() != &printer);
        QVERIFY2(dialog->printer()->resolution() <= 150,
                 qPrintable(QString::number(dialog->printer()->resolution())));
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer.resolution(), 1200);
        QList<QAction*> printActions;
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->text() == QLatin1String("Print"))
                printActions.append(action);
        QCOMPARE(printActions.size(), 1);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(preview->pageCount() >= 1, 20000);
        // Print in the preview hands the printing to the real printer, on the preview's layout.
        dialog->printer()->setPageOrientation(QPageLayout::Portrait);
        printActions.first()->trigger();
        QCOMPARE(dialog->result(), WidgetPageDialogs::printFromPreview);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(printer.resolution(), 1200);
        delete dialog.data();
    }

    // The dialogs the menu opens are the real ones, each on the process's one printer.
    void menuDialogsAreRealAndModal_data() {
        QTest::addColumn<int>("commandNumber");
        QTest::addColumn<QString>("dialogClass");
        // The watcher rejects each of these dialogs, yet only Print reports false. For the other
        // three, closing the dialog still counts as the command having been carried out.
        QTest::addColumn<bool>("result");
        // clang-format off
        QTest::newRow("page set-up") << int(PageView::Command::PageSetup) << "QPageSetupDialog" << true;
        QTest::newRow("print preview") << int(PageView::Command::PrintPreview) << "QPrintPreviewDialog" << true;
        QTest::newRow("print, cancelled") << int(PageView::Command::Print) << "QPrintDialog" << false;
        QTest::newRow("properties") << int(PageView::Command::Properties) << "PagePropertiesDialog" << true;
        // clang-format on
    }
    void menuDialogsAreRealAndModal() {
        QFETCH(int, commandNumber);
        const auto command = PageView::Command(commandNumber);
        QFETCH(QString, dialogClass);
        QFETCH(bool, result);
        AppContext context;
        WidgetPageDialogs dialogs(context);
        QPrinter* printer = dialogs.printer();
        // Asking twice must give the same object, otherwise choices made in page set-up would not
        // reach the print dialog.
        QCOMPARE(dialogs.printer(), printer);
        // Must exist before run(), which blocks inside the modal dialog until the watcher closes
        // it.
        ModalCloser closer;
        QCOMPARE(dialogs.run(m_view.get(), command), result);
        // Comparing the whole list also proves that exactly one dialog was closed, not merely that
        // the expected one was among them.
        QCOMPARE(closer.classes, QStringList{dialogClass});
        if (command == PageView::Command::PrintPreview)
            QVERIFY(closer.previewPages >= 1);
        if (command == PageView::Command::Properties) {
            QVERIFY(closer.labels.contains("Printed page"));
            QVERIFY(closer.labels.contains(pageAddress()));
        }
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The login dialog names the host and the realm; what the user types comes back, Cancel gives
    // nothing. The user types into the first field, then the password field.
    void loginDialog_data() {
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<bool>("accept");
        QTest::newRow("site, OK") << false << true;
        QTest::newRow("proxy, cancelled") << true << false;
    }
    void loginDialog() {
        QFETCH(bool, proxy);
        QFETCH(bool, accept);
        AppContext context;
        WidgetPageDialogs dialogs(context);
        QString shown;
        QTimer typist;
        // askLogin blocks in its own event loop, so the typing has to come from a timer started
        // beforehand. Until the dialog with the right object name is up, each tick returns and the
        // next tries again.
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "loginDialog")
                return;
            // Stopped before any typing, so a further tick cannot enter the handler again and type
            // the text twice.
            typist.stop();
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                shown += label->text() + '\n';
            // Fields come back in the order of the object tree, so the user field must precede the
            // password field there.
            const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
            QTest::keyClicks(fields.value(0), "ann");
            QTest::keyClicks(fields.value(1), "secret words");
            accept ? dialog->accept() : dialog->reject();
        });
        typist.start(20);
        const LoginQuestion question{QStringLiteral("members.test"), QStringLiteral("Members"), proxy};
        const std::optional<Login> login = dialogs.askLogin(m_view.get(), question);
        QVERIFY(shown.contains(proxy ? "The proxy members.test asks" : "members.test asks"));
        // The search is case-sensitive, so the lower-case host name cannot satisfy it; only the
        // realm can.
        QVERIFY(shown.contains("Members"));
        // Text is typed in both rows, so the cancelled row shows that Cancel discards what was
        // entered.
        QCOMPARE(login.has_value(), accept);
        if (accept) {
            QCOMPARE(login->user, QString("ann"));
            QCOMPARE(login->password, QString("secret words"));
        }
    }

    // No watcher runs here, so a dialog opened by mistake would block the test instead of passing
    // unnoticed.
    void editingCommandOpensNoDialog() {
        AppContext context;
        WidgetPageDialogs dialogs(context);
        QVERIFY(!dialogs.run(m_view.get(), PageView::Command::Copy));
    }

    void propertiesAreReadFromThePage() {
        const PageProperties p = PagePropertiesDialog::read(m_view.get());
        QVERIFY(p.valid);
        QCOMPARE(p.title, QString("Printed page"));
        QCOMPARE(p.address, pageAddress());
        QCOMPARE(p.mimeType, QString("text/html"));
        QCOMPARE(p.size, qint64(printedPage.size()));
        // The time itself varies, so only its form is checked: month first, as a page's
        // lastModified gives it in script.
        QVERIFY(QDateTime::fromString(p.lastModified, "MM/dd/yyyy HH:mm:ss").isValid());
        QCOMPARE(p.protocol, QString("HyperText Transfer Protocol"));
        QCOMPARE(p.security, QString("This type of document does not have a security certificate."));
    }

    void propertyRows_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("modifiedText");
        const QString none = QStringLiteral("Not available");
        // clang-format off
        QTest::newRow("known html page") << "text/html" << qint64(1234) << "12/13/2024 10:20:30" << "HTML document (text/html)" << "1234 bytes" << QLocale::c().toString(QDateTime(QDate(2024, 12, 13), QTime(10, 20, 30)), QLocale::LongFormat);
        // A size of -1 stands for unknown, whereas 0 in the next row is a real size and is shown
        // as "0 bytes".
        QTest::newRow("nothing known") << "" << qint64(-1) << "" << none << none << none;
        // A type without a known description is shown bare, and a date that cannot be parsed is
        // passed through unchanged.
        QTest::newRow("unknown type, odd date") << "application/x-varlo-unknown" << qint64(0) << "yesterday" << "application/x-varlo-unknown" << "0 bytes" << "yesterday";
        // clang-format on
    }
    void propertyRows() {
        QFETCH(QString, mimeType);
        QFETCH(qint64, size);
        QFETCH(QString, modified);
        QFETCH(QString, type);
        QFETCH(QString, sizeText);
        QFETCH(QString, modifiedText);
        PageProperties p;
        p.mimeType = mimeType;
        p.size = size;
        p.lastModified = modified;
        const auto rows = PagePropertiesDialog::rows(p);
        QStringList labels;
        for (const auto& row : rows)
            labels << row.first;
        // This fixes the row order first, since the checks below pick rows by position.
        QCOMPARE(labels, (QStringList{
                             "Title:", "Address:", "Type:", "Size:", "Modified:", "Protocol:", "Security:"}));
        // The title was never set, so an empty value has to be shown as not available.
        QCOMPARE(rows.at(0).second, QString("Not available"));
        QCOMPARE(rows.at(2).second, type);
        QCOMPARE(rows.at(3).second, sizeText);
        QCOMPARE(rows.at(4).second, modifiedText);
    }

    // A page's title is shown as text, never as markup.
    void propertiesShowTheTitleAsText() {
        PageProperties p;
        p.title = "<b>bold</b>";
        PagePropertiesDialog dialog(p);
        bool found = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->text() == p.title) {
                // A QLabel's default format guesses from the text and would render these tags as
                // bold, so plain text must be set explicitly.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                found = true;
            }
        // Without this the test would pass when no label carries the title at all.
        QVERIFY(found);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestPageDialogs)
#include "tst_pagedialogs.moc"
