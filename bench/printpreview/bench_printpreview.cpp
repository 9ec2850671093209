// Print preview benchmark, in one process with the real engine (offscreen) and the loopback stand-in:
// - a 40-section article and a 300-page document, each previewed as the program does it
//   (WidgetPageDialogs::makePrintPreview: the screen's resolution on the printer's layout) and, for
//   the 40-section article once, last, as it was drawn before (a preview straight on the 1200-dpi
//   printer: many gigabytes);
// - for each: the process's resident memory (RSS) above what it held with the page loaded, once every
//   page of the preview is drawn, and again after the preview is closed and its memory given back.
//
// bench-printpreview [runs]
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <cstdio>
#include <malloc.h>

#include "../common/benchtools.h"
#include "browser/pagedialogs.h"
#include "browser/pageview.h"
#include "siteserver.h"

using namespace bench;

namespace {
QByteArray article(int sections) {
    QByteArray page = "<title>article</title><style>body{font:12pt serif;margin:2cm}</style>";
    for (int s = 1; s <= sections; ++s) {
        page += "<h2>Section " + QByteArray::number(s) + "</h2>";
        for (int p = 0; p < 6; ++p)
            page += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                    "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
                    "exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat.</p>";
    }
    return page;
}

// One page a block, 300 blocks.
QByteArray longDocument(int pages) {
    QByteArray page = "<title>long</title><style>div{page-break-after:always;font:14pt serif}</style>";
    for (int p = 1; p <= pages; ++p)
        page += "<div>Page " + QByteArray::number(p) + "</div>";
    return page;
}

bool load(PageView& view, const QString& address) {
    int result = -1;
    QObject::connect(
        &view, &QWebEngineView::loadFinished, &view, [&result](bool ok) { result = ok; },
        Qt::SingleShotConnection);
    view.navigate(address);
    QElapsedTimer clock;
    clock.start();
    while (result < 0 && clock.elapsed() < 30000)
        pause(50);
    return result == 1;
}

struct Reading {
    double drawnMiB = 0, afterMiB = 0;
    int pages = 0;
};

// The preview of view's page: as the program makes it, or straight on printer (the old way).
Reading preview(PageView& view, QPrinter& printer, bool asTheProgramDoes) {
    malloc_trim(0);
    const qint64 before = rssKiB(QCoreApplication::applicationPid());
    QPrintPreviewDialog* dialog = nullptr;
    if (asTheProgramDoes) {
        dialog = WidgetPageDialogs::makePrintPreview(&view, &printer, nullptr);
    } else {
        dialog = new QPrintPreviewDialog(&printer);
        QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                         [&view](QPrinter* target) { WidgetPageDialogs::printPage(&view, target); });
    }
    auto* widget = dialog->findChild<QPrintPreviewWidget*>();
    dialog->resize(900, 700);
    dialog->show();
    Reading reading;
    // Drawn once the page count stops growing (the engine prints the whole document in one go).
    QElapsedTimer clock;
    clock.start();
    int last = -1;
    while (clock.elapsed() < 300000) {
        pause(500);
        if (widget->pageCount() > 0 && widget->pageCount() == last)
            break;
        last = widget->pageCount();
    }
    reading.pages = widget->pageCount();
    reading.drawnMiB = double(rssKiB(QCoreApplication::applicationPid()) - before) / 1024.0;
    delete dialog;
    malloc_trim(0);
    pause(200);
    reading.afterMiB = double(rssKiB(QCoreApplication::applicationPid()) - before) / 1024.0;
    return reading;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    SiteServer site;
    if (!startSite(site))
        return 1;
    site.setAnswer("/article.html", SiteServer::html(article(40)));
    site.setAnswer("/long.html", SiteServer::html(longDocument(300)));
    PageView view(nullptr);
    view.resize(800, 600);
    view.show();
    QPrinter printer(QPrinter::HighResolution);

    Sample articleNow, articleNowAfter, articleBefore, articleBeforeAfter, longNow, longNowAfter;
    int articlePages = 0, longPages = 0;
    for (int run = 0; run < runs; ++run) {
        if (!load(view, site.root() + "/article.html"))
            return 1;
        pause(1000);
        const Reading now = preview(view, printer, true);
        articleNow.add(now.drawnMiB);
        articleNowAfter.add(now.afterMiB);
        articlePages = now.pages;
        if (!load(view, site.root() + "/long.html"))
            return 1;
        pause(1000);
        const Reading long300 = preview(view, printer, true);
        longNow.add(long300.drawnMiB);
        longNowAfter.add(long300.afterMiB);
        longPages = long300.pages;
        std::fprintf(
            stderr,
            "run %d: article %d pages: %.0f MiB (after closing %.0f); %d pages: %.0f MiB (after %.0f)\n",
            run + 1, now.pages, now.drawnMiB, now.afterMiB, long300.pages, long300.drawnMiB,
            long300.afterMiB);
    }
    // The old way once, last: it takes many gigabytes, and this process does not get them back.
    if (!load(view, site.root() + "/article.html"))
        return 1;
    pause(1000);
    const Reading before = preview(view, printer, false);
    articleBefore.add(before.drawnMiB);
    articleBeforeAfter.add(before.afterMiB);
    std::printf("print preview, %d runs (RSS of the window's process above the page alone, MiB)\n", runs);
    std::printf("  article of 40 sections (%d pages):\n", articlePages);
    printLine("    preview drawn, screen resolution", articleNow, "MiB");
    printLine("    after closing it", articleNowAfter, "MiB");
    printLine("    drawn at 1200 dpi (before; one run)", articleBefore, "MiB");
    printLine("    after closing it (before)", articleBeforeAfter, "MiB");
    std::printf("  document of 300 pages (%d pages in the preview):\n", longPages);
    printLine("    preview drawn, screen resolution", longNow, "MiB");
    printLine("    after closing it", longNowAfter, "MiB");
    std::printf("  goal: the article's preview <= 300 MiB above the window; 300 pages previewable\n");
    return 0;
}
