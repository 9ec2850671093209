#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>

#include "browser/pagequestions.h"
#include "browser/pageview.h"

class AppContext;
class PageView;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// The page's own dialogs behind the engine commands save as, page set-up, print preview, print and
// properties. Production shows Qt's print dialogs and our properties dialog; tests install a
// recorder so that nothing modal ever blocks them.
class PageDialogs {
public:
    virtual ~PageDialogs() = default;

    // Each gives false when it did nothing (no page, cancelled, already busy).
    virtual bool saveAs(PageView* view) = 0;
    virtual bool pageSetup(PageView* view) = 0;
    virtual bool printPreview(PageView* view) = 0;
    virtual bool print(PageView* view) = 0;
    virtual bool properties(PageView* view) = 0;
    // The login a site or a proxy asks for; nothing when the user cancels.
    virtual std::optional<Login> askLogin(PageView* view, const LoginQuestion& question) = 0;

    // Runs the dialog of an engine command number (PageView::Command); false for any other number.
    bool run(PageView* view, PageView::Command command);
};

class WidgetPageDialogs : public PageDialogs {
    Q_DECLARE_TR_FUNCTIONS(WidgetPageDialogs)

public:
    // The file chooser for "save as" is taken from context each time, so a replaced one is used.
    explicit WidgetPageDialogs(const AppContext& context);
    ~WidgetPageDialogs() override;

    bool saveAs(PageView* view) override;
    bool pageSetup(PageView* view) override;
    bool printPreview(PageView* view) override;
    bool print(PageView* view) override;
    bool properties(PageView* view) override;
    std::optional<Login> askLogin(PageView* view, const LoginQuestion& question) override;

    // The one printer of the process: what page set-up chooses holds for every later print.
    QPrinter* printer();

    // A preview of view's page on printer's page layout at the screen's resolution, not yet shown;
    // every repaint prints the page again. Its Print ends it with printFromPreview.
    static QPrintPreviewDialog* makePrintPreview(PageView* view, QPrinter* printer, QWidget* parent);
    static constexpr int printFromPreview = 2; // beside QDialog's Rejected (0) and Accepted (1)

    // Prints view's page on printer and waits until the engine is done, at most timeoutMs, with user
    // input held back. False when the page is already being printed, the view goes away, the wait
    // ends first, or the engine fails.
    static bool printPage(PageView* view, QPrinter* printer, int timeoutMs = 120000);

    // Where "save as" starts: the download folder and a file name made of the page's title.
    static QString suggestedSavePath(const QString& title, const QString& folder);
    // The engine's save format for a chosen path: a web archive for .mht/.mhtml, the page with its
    // resources for .htm/.html, the page alone otherwise.
    enum class SaveFormat { SingleHtml, CompleteHtml, MimeHtml };
    static SaveFormat saveFormatFor(const QString& path);
    static QString saveFilter();

private:
    const AppContext& m_context;
    std::unique_ptr<QPrinter> m_printer;
};
