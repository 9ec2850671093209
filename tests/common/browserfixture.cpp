/*
 * The fixture hands recorders to its context and, once the loopback site listens, points the
 * context's addresses at it. Tests usually call runStartup first, then openWindow, typeAndGo and
 * waitForPage; the waits turn the event loop, so page events are handled inside them.
 */
#include "browserfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/loadingwindow.h"
#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "recordingmessages.h"
#include "recordingpagedialogs.h"

BrowserFixture::BrowserFixture() {
    // The plain pointer is taken before the move, which leaves the unique_ptr null.
    auto recorder = std::make_unique<RecordingMessages>();
    messages = recorder.get();
    context.setMessages(std::move(recorder));
    auto chooser = std::make_unique<ScriptedFileChooser>();
    fileChooser = chooser.get();
    context.setFileChooser(std::move(chooser));
    auto dialogs = std::make_unique<RecordingPageDialogs>();
    pageDialogs = dialogs.get();
    context.setPageDialogs(std::move(dialogs));
    if (site.listen()) {
        context.site = SiteAddress(QUrl(site.root()));
        context.onlineProbe = QUrl(site.root());
    }
}

BrowserFixture::~BrowserFixture() {
    // The body runs before the members are destroyed, so windows close while context and site
    // still exist.
    closeAll();
}

void BrowserFixture::runStartup(const QString& argumentText) {
    LoadingWindow loading(context);
    QSignalSpy done(&loading, &LoadingWindow::finished);
    loading.start(argumentText);
    // If start already emitted finished, waiting would look for a second signal and run to the
    // timeout.
    if (done.isEmpty())
        done.wait(LoadingWindow::startupBudgetMs + 20000);
}

Navigator* BrowserFixture::openWindow() {
    auto* window = new Navigator(context);
    if (!context.firstWindow)
        context.firstWindow = window;
    window->show();
    return window;
}

Navigator* BrowserFixture::openSettledWindow(int timeoutMs) {
    Navigator* window = openWindow(); // its load cannot end before the spy is there: no events ran
    QSignalSpy loaded(window->pageView(), &PageView::pageLoadFinished);
    return QTest::qWaitFor([&] { return loaded.count() > 0; }, timeoutMs) ? window : nullptr;
}

void BrowserFixture::typeAndGo(Navigator* window, const QString& text) {
    window->addressBar()->box()->setEditText(text);
    window->addressBar()->goButton()->click();
}

bool BrowserFixture::waitForPage(Navigator* window, int timeoutMs) {
    // The spies count only signals from here on, so call this before the event loop runs again
    // after navigating.
    QSignalSpy titled(window->pageView(), &PageView::documentTitled);
    QSignalSpy loaded(window->pageView(), &PageView::pageLoadFinished);
    return QTest::qWaitFor([&] { return loaded.count() > 0 && titled.count() > 0; }, timeoutMs);
}

void BrowserFixture::closeAll() {
    for (Navigator* window : context.windows())
        window->close();
    // Deletions posted by closing happen now, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
