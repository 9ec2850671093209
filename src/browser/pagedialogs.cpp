#include "browser/pagedialogs.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <malloc.h>

#include "browser/pagepropertiesdialog.h"
#include "browser/pageview.h"
#include "core/appcontext.h"
#include "core/filechooser.h"

namespace {
// Set on a view while the engine prints it: the engine takes one print job per page at a time.
const char* const printingProperty = "varloPrinting";

// Runs a modal dialog and deletes it, also when its parent went away meanwhile.
template <typename Dialog> int execAndDelete(Dialog* dialog) {
    // A parent that is destroyed during exec() deletes the dialog as its child. The guard is then
    // null and the delete does nothing; a plain pointer would be deleted twice.
    QPointer<Dialog> guard(dialog);
    const int result = dialog->exec();
    delete guard.data();
    return result;
}

QWidget* parentOf(PageView* view) {
    return view ? view->window() : nullptr;
}
} // namespace

// False covers both a command without a step here and a step that did not go through, such as a
// cancelled save.
bool PageDialogs::run(PageView* view, PageView::Command command) {
    switch (command) {
    case PageView::Command::SaveAs:
        return saveAs(view);
    case PageView::Command::PageSetup:
        return pageSetup(view);
    case PageView::Command::PrintPreview:
        return printPreview(view);
    case PageView::Command::Print:
        return print(view);
    case PageView::Command::Properties:
        return properties(view);
    default:
        return false;
    }
}

WidgetPageDialogs::WidgetPageDialogs(const AppContext& context) : m_context(context) {}

WidgetPageDialogs::~WidgetPageDialogs() = default;

QPrinter* WidgetPageDialogs::printer() {
    // Made on first use: looking for the system's printers is not free.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

QString WidgetPageDialogs::saveFilter() {
    return QStringLiteral("Web page, complete (*.htm *.html);;Web archive, single file (*.mht *.mhtml);;"
                          "All files (*)");
}

// The suffix of the chosen path decides, in any letter case: "PAGE.MHT" becomes a single archive,
// while "notes.txt" or a name without a suffix is saved as HTML alone.
WidgetPageDialogs::SaveFormat WidgetPageDialogs::saveFormatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mht") || suffix == QLatin1String("mhtml"))
        return SaveFormat::MimeHtml;
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return SaveFormat::CompleteHtml;
    return SaveFormat::SingleHtml;
}

QString WidgetPageDialogs::suggestedSavePath(const QString& title, const QString& folder) {
    // A title is the page's text: keep it to characters that are safe in one file name.
    QString name;
    // simplified() first turns line breaks and runs of spaces into single spaces, which would
    // otherwise become underscores or stay long. "a/b: c?" ends as "a_b_ c_". Half of a surrogate
    // pair is not printable, so an emoji gives two underscores and the cut below cannot split a
    // pair.
    for (const QChar c : title.simplified()) {
        if (c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c))
            name += c;
        else
            name += QLatin1Char('_');
    }
    // Trimmed after the cut, which may leave a space at the end. Leading dots go because they
    // would hide the file on Unix; a title of dots alone becomes "page.htm".
    name = name.left(100).trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("page");
    return QDir(folder).filePath(name + QStringLiteral(".htm"));
}

bool WidgetPageDialogs::saveAs(PageView* view) {
    if (!view || view->url().isEmpty())
        return false;
    FileChooser::Options options;
    options.title = tr("Save as");
    options.defaultSuffix = QStringLiteral("htm");
    options.filter = saveFilter();
    // A desktop without a download folder starts in the home folder, not wherever we were started.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    options.directory = suggestedSavePath(view->title(), folder);
    const QString path = m_context.fileChooser().saveFileName(parentOf(view), options);
    if (path.isEmpty())
        return false;
    QWebEngineDownloadRequest::SavePageFormat format = QWebEngineDownloadRequest::SingleHtmlSaveFormat;
    switch (saveFormatFor(path)) {
    case SaveFormat::MimeHtml:
        format = QWebEngineDownloadRequest::MimeHtmlSaveFormat;
        break;
    case SaveFormat::CompleteHtml:
        format = QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
        break;
    case SaveFormat::SingleHtml:
        break;
    }
    view->page()->save(path, format);
    return true;
}

// The view serves only to find a parent window, so a null view still gets the dialog. Cancelling
// returns true as well.
bool WidgetPageDialogs::pageSetup(PageView* view) {
    execAndDelete(new QPageSetupDialog(printer(), parentOf(view)));
    return true;
}

QPrintPreviewDialog* WidgetPageDialogs::makePrintPreview(PageView* view, QPrinter* printer, QWidget* parent) {
    // The preview is drawn at the screen's resolution, on the printer's page layout: at the printer's
    // own (1200 dpi) every page is half a gigabyte of pixels, held until the preview closes.
    auto screen = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    screen->setPageLayout(printer->pageLayout());
    auto* dialog = new QPrintPreviewDialog(screen.get(), parent);
    dialog->setObjectName(QStringLiteral("printPreview"));
    QPointer<PageView> page(view);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [page](QPrinter* target) {
        if (page)
            printPage(page, target);
    });
    // Print in the preview ends it with printFromPreview, the real printer taking the layout the
    // preview ended with: the caller then prints as Print does, at the printer's resolution.
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() != QLatin1String("Print"))
            continue;
        action->disconnect();
        QObject::connect(action, &QAction::triggered, dialog, [dialog, printer, screen] {
            printer->setPageLayout(screen->pageLayout());
            dialog->done(printFromPreview);
        });
    }
    QObject::connect(dialog, &QObject::destroyed, [screen] {}); // the screen's printer lives as long
    return dialog;
}

bool WidgetPageDialogs::printPreview(PageView* view) {
    if (!view)
        return false;
    QPointer<PageView> page(view);
    const int result = execAndDelete(makePrintPreview(view, printer(), parentOf(view)));
    // The preview's pages are gone: give their memory back to the system, not only to the heap.
    malloc_trim(0);
    return result == printFromPreview && page ? print(page) : true;
}

bool WidgetPageDialogs::print(PageView* view) {
    if (!view)
        return false;
    QPointer<PageView> page(view);
    // The page is tested after the dialog has closed, since it may have gone while the dialog was
    // open.
    if (execAndDelete(new QPrintDialog(printer(), parentOf(view))) != QDialog::Accepted || !page)
        return false;
    return printPage(page, printer());
}

bool WidgetPageDialogs::properties(PageView* view) {
    if (!view)
        return false;
    const PageProperties properties = PagePropertiesDialog::read(view);
    execAndDelete(new PagePropertiesDialog(properties, parentOf(view)));
    return true;
}

std::optional<Login> WidgetPageDialogs::askLogin(PageView* view, const LoginQuestion& question) {
    auto* dialog = new QDialog(parentOf(view));
    dialog->setObjectName(QStringLiteral("loginDialog"));
    dialog->setWindowTitle(tr("Log in"));
    auto* form = new QFormLayout(dialog);
    auto* asks = new QLabel(dialog);
    asks->setTextFormat(Qt::PlainText);
    asks->setWordWrap(true);
    QString text = question.proxy ? tr("The proxy %1 asks for a user name and a password.")
                                  : tr("%1 asks for a user name and a password.");
    text = text.arg(question.host);
    if (!question.realm.isEmpty())
        text += tr("\nIt says: \u201c%1\u201d").arg(question.realm);
    asks->setText(text);
    form->addRow(asks);
    auto* user = new QLineEdit(dialog);
    auto* password = new QLineEdit(dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("&User name:"), user);
    form->addRow(tr("&Password:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
    QPointer<QDialog> alive(dialog);
    const bool accepted = dialog->exec() == QDialog::Accepted && alive;
    std::optional<Login> login;
    if (accepted)
        login = Login{user->text(), password->text()};
    delete alive.data();
    return login;
}

// Returns true only when the engine reports success within timeoutMs. A null argument, or a view
// whose last job is still running, gives false at once.
bool WidgetPageDialogs::printPage(PageView* view, QPrinter* printer, int timeoutMs) {
    if (!view || !printer || view->property(printingProperty).toBool())
        return false;
    // The flag stays until the engine is really done, even when we stop waiting before that.
    view->setProperty(printingProperty, true);
    // Bound to the view and not to the loop below, so it still clears the flag when the job ends
    // after this function has returned.
    QObject::connect(
        view, &QWebEngineView::printFinished, view, [view] { view->setProperty(printingProperty, false); },
        Qt::SingleShotConnection);

    bool finished = false;
    bool success = false;
    QEventLoop loop;
    // Bound to the loop, so the connection ends with it and a late signal cannot write to locals
    // that are gone.
    QObject::connect(view, &QWebEngineView::printFinished, &loop, [&](bool ok) {
        finished = true;
        success = ok;
        loop.quit();
    });
    // A view destroyed during the wait never reports an end; this leaves the loop with finished
    // still false, and the view is not touched again.
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Started only after the connections are made, so that no signal is missed. If the end is
    // reported before the loop runs, quit() has no effect on it, hence the test of finished before
    // waiting.
    view->print(printer);
    // Input waits meanwhile: nothing may start another job on the same printer before this one ends.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // After a timeout this is false although the job may still succeed; the view refuses further
    // jobs until that one ends.
    return finished && success;
}
