#include "browser/pagequestions.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSet>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <csignal>

#include "browser/pageanswers.h"
#include "browser/pagenotice.h"

Q_LOGGING_CATEGORY(lcPageQuestions, "varlo.page.questions")

using namespace PageAnswers;

PageQuestions::PageQuestions(QWebEngineView* view, std::function<bool()> isGuarded)
    : QObject(view), m_view(view), m_isGuarded(std::move(isGuarded)),
      m_questionBar(new PageNotice(PageNotice::Shape::Bar, QStringLiteral("permissionBar"), view)),
      m_noticeBar(new PageNotice(PageNotice::Shape::Bar, QStringLiteral("noticeBar"), view)),
      m_cover(new PageNotice(PageNotice::Shape::Cover, QStringLiteral("pageCover"), view)) {
    m_answerWatch.setInterval(askEveryMs);
    connect(&m_answerWatch, &QTimer::timeout, this, &PageQuestions::checkAnswering);
    // The page is watched while the user uses it (and while it loads): an idle window costs nothing.
    view->installEventFilter(this);
    // An input widget that is already there sends no ChildAdded any more, so it gets the filter
    // here. Clicks and keys for the page go to that widget, not to the view.
    if (QWidget* input = view->focusProxy())
        input->installEventFilter(this);
}

// Only observes: it returns false in every case, so the page still gets its input.
bool PageQuestions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        // The engine gives the view a new input widget with each page.
        if (watched == m_view)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        watchAWhile();
        break;
    default:
        break;
    }
    return false;
}

// Extends the watch but never shortens it. After a click (15000 ms), a load starting 2000 ms later
// asks for 5000, but 13000 are still left, so the end stays where it was.
void PageQuestions::watchAWhile(int ms) {
    if (m_watchUntil.hasExpired() || m_watchUntil.remainingTime() < ms)
        m_watchUntil.setRemainingTime(ms);
    // A running timer is left alone. Starting it again on each key would put off its next tick for
    // as long as the user types faster than the interval.
    if (!m_answerWatch.isActive())
        m_answerWatch.start();
}

PageQuestions::~PageQuestions() {
    *m_alive = false;
    // The notices may lie beside the view, in its window: they go with the page they answer for.
    delete m_questionBar;
    delete m_noticeBar;
    delete m_cover;
}

void PageQuestions::attach(QWebEnginePage* page) {
    m_permissions.clear();
    m_questionBar->hide();
    m_cover->hide();
    m_ended = false;
    m_askedSince.invalidate();
    ++m_question;
    if (m_fullScreen)
        fullScreen(false);
    // The engine's PDF viewer shows PDF files in the page (its download button still saves them).
    page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    page->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // Logins are answered while the engine waits: a direct call.
    connect(
        page, &QWebEnginePage::authenticationRequired, this,
        [this](const QUrl& url, QAuthenticator* authenticator) { askLogin(url, authenticator, QString()); });
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                askLogin(url, authenticator, proxyHost);
            });
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            [this, page](const QUrl& origin, QWebEnginePage::Feature feature) {
                askPermission(page, origin, feature);
            });
    connect(page, &QWebEnginePage::featurePermissionRequestCanceled, this,
            &PageQuestions::withdrawPermission);
    connect(page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
        request.accept();
        fullScreen(request.toggleOn());
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &PageQuestions::onRenderProcessTerminated);
    connect(page, &QWebEnginePage::certificateError, this, &PageQuestions::onCertificateError);
    connect(page, &QWebEnginePage::printRequested, this, [this] { emit printAsked(); });
    // What this browser does not offer is refused, and the user told.
    connect(page, &QWebEnginePage::fileSystemAccessRequested, this,
            [this](QWebEngineFileSystemAccessRequest request) {
                request.reject();
                notify(
                    tr("%1 asked to use files or folders of this computer.").arg(siteName(request.origin())),
                    tr("This browser does not give pages access to your files."));
            });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [this](QWebEngineRegisterProtocolHandlerRequest request) {
                request.reject();
                notify(tr("%1 asked to open %2: links.").arg(siteName(request.origin()), request.scheme()),
                       tr("This browser keeps opening such links as before."));
            });
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [this](QWebEngineClientCertificateSelection selection) {
                const QString host = siteName(selection.host());
                selection.selectNone();
                notify(tr("%1 asked for a certificate of yours.").arg(host),
                       tr("This browser sends none; the site may refuse the page."));
            });
}

void PageQuestions::pageLoadStarted() {
    watchAWhile(watchAfterLoadMs);
    m_cover->hide();
    // Left true, this would make checkAnswering stop its timer at the first tick, and the new
    // document would not be watched.
    m_ended = false;
    // A question put to the document being left may go unanswered: ask the new one afresh.
    m_askedSince.invalidate();
    ++m_question;
}

void PageQuestions::place() {
    // Hidden notices need nothing here, since showMessage places a notice each time before showing
    // it.
    for (PageNotice* notice : {m_questionBar, m_noticeBar, m_cover})
        if (notice->isVisible())
            notice->place();
}

// ---------------------------------------------------------------------------------------------
// Logins

void PageQuestions::askLogin(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
    LoginQuestion question;
    question.proxy = !proxyHost.isEmpty();
    question.host = question.proxy ? proxyHost : siteName(url);
    question.realm = authenticator->realm();
    // The handler must have the answer when it returns, because the engine reads the authenticator
    // right after this call. With no handler set, the request is treated as cancelled.
    const std::optional<Login> login = m_login ? m_login(question) : std::nullopt;
    if (!login) {
        // Cancelled: the engine shows the server's own answer to the request without a login.
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(login->user);
    authenticator->setPassword(login->password);
}

// ---------------------------------------------------------------------------------------------
// Permissions

void PageQuestions::askPermission(QWebEnginePage* page, const QUrl& origin, QWebEnginePage::Feature feature) {
    const QString site = siteName(origin);
    if (m_isGuarded() && refusedWhenAnonymous(feature)) {
        page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        notify(tr("%1 asked to %2: refused.").arg(site, permissionText(feature)),
               tr("In Anonymous Surf no site may %1.").arg(permissionText(feature)));
        return;
    }
    PermissionChoices* choices = PermissionChoices::of(page->profile());
    if (const std::optional<bool> chosen = choices->choice(origin, feature)) {
        page->setFeaturePermission(origin, feature,
                                   *chosen ? QWebEnginePage::PermissionGrantedByUser
                                           : QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    m_permissions.append({page, origin, feature});
    if (m_permissions.size() == 1)
        showNextPermission();
}

void PageQuestions::withdrawPermission(const QUrl& origin, QWebEnginePage::Feature feature) {
    for (qsizetype i = 0; i < m_permissions.size(); ++i) {
        if (m_permissions.at(i).origin != origin || m_permissions.at(i).feature != feature)
            continue;
        m_permissions.removeAt(i);
        // Only the first entry is on the bar; removing a later one changes nothing on screen. The
        // bar is hidden first because showNextPermission leaves it as it is when the queue is
        // empty.
        if (i == 0) {
            m_questionBar->hide();
            showNextPermission();
        }
        return;
    }
}

void PageQuestions::showNextPermission() {
    while (!m_permissions.isEmpty() && !m_permissions.first().page)
        m_permissions.removeFirst();
    if (m_permissions.isEmpty())
        return;
    const Permission& asked = m_permissions.first();
    m_questionBar->showMessage(
        tr("%1 wants to %2.").arg(siteName(asked.origin), permissionText(asked.feature)),
        tr("Your answer holds for this site until the program ends."),
        {{tr("Allow"), QStringLiteral("permissionAllow"), [this] { answerPermission(true); }},
         {tr("Deny"), QStringLiteral("permissionDeny"), [this] { answerPermission(false); }}});
}

void PageQuestions::answerPermission(bool allowed) {
    if (m_permissions.isEmpty())
        return;
    // A copy, since the entry leaves the list here. The button has already hidden the bar, so
    // showNextPermission can use it again for the next question.
    const Permission asked = m_permissions.takeFirst();
    if (asked.page) {
        PermissionChoices::of(asked.page->profile())->remember(asked.origin, asked.feature, allowed);
        asked.page->setFeaturePermission(asked.origin, asked.feature,
                                         allowed ? QWebEnginePage::PermissionGrantedByUser
                                                 : QWebEnginePage::PermissionDeniedByUser);
    }
    showNextPermission();
}

// ---------------------------------------------------------------------------------------------
// Full screen

void PageQuestions::fullScreen(bool on) {
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    emit fullScreenChanged(on);
    if (on) {
        notify(tr("Full screen"), tr("Press Esc to leave full screen."));
        QTimer::singleShot(3000, m_noticeBar, [bar = m_noticeBar] {
            if (bar->text().startsWith(tr("Full screen")))
                bar->hide();
        });
    } else if (m_noticeBar->text().startsWith(tr("Full screen"))) {
        m_noticeBar->hide();
    }
}

// Only asks the engine to leave. m_fullScreen changes when the engine's own request to leave comes
// back through fullScreenRequested.
void PageQuestions::leaveFullScreen() {
    if (m_fullScreen)
        m_view->page()->triggerAction(QWebEnginePage::ExitFullScreen);
}

// ---------------------------------------------------------------------------------------------
// Pages that end or stop answering

void PageQuestions::onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                              int exitCode) {
    qCInfo(lcPageQuestions) << "page process ended:" << status << exitCode << m_view->url();
    m_ended = true;
    m_askedSince.invalidate();
    ++m_question;
    m_silenceShown = false;
    m_noticeBar->hide();
    fullScreen(false);
    m_cover->showMessage(tr("This page could not be shown"),
                         endedText(status, exitCode) + QStringLiteral("\n\n") +
                             m_view->url().toDisplayString(),
                         {{tr("Reload"), QStringLiteral("pageReload"), [this] {
                               m_ended = false;
                               m_view->reload();
                           }}});
    emit pageEnded(endedStatus(status));
}

void PageQuestions::checkAnswering() {
    if (m_ended || !m_view->isVisible()) {
        m_answerWatch.stop();
        return;
    }
    if (m_askedSince.isValid()) {
        if (!m_silenceShown && m_askedSince.elapsed() >= silenceMs + m_waitedMs) {
            m_silenceShown = true;
            m_noticeBar->showMessage(
                tr("This page is not answering."),
                tr("It may be busy, or stuck. You can wait for it, or stop it."),
                {{tr("Stop the page"), QStringLiteral("stopPage"), [this] { stopPage(); }},
                 {tr("Wait"), QStringLiteral("waitForPage"), [this] {
                      m_silenceShown = false;
                      m_waitedMs = int(m_askedSince.elapsed());
                  }}});
        }
        return;
    }
    if (m_watchUntil.hasExpired()) {
        m_answerWatch.stop(); // nobody has used the page for a while and it answers: rest
        return;
    }
    m_askedSince.start();
    const quint64 question = ++m_question;
    m_view->page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                  [this, alive = m_alive, question](const QVariant&) {
                                      if (!*alive || question != m_question)
                                          return;
                                      m_askedSince.invalidate();
                                      m_waitedMs = 0;
                                      if (m_silenceShown) {
                                          m_silenceShown = false;
                                          m_noticeBar->hide();
                                      }
                                  });
}

void PageQuestions::stopPage() {
    // A pid of 0 means there is no process, and kill with 0 would signal this program's whole
    // process group. SIGKILL also works on a process that is stuck, since it cannot be caught. The
    // engine then reports the end, and onRenderProcessTerminated shows the cover.
    const qint64 pid = m_view->page()->renderProcessPid();
    // Never this process (a single-process engine runs its pages here).
    if (pid > 0 && pid != QCoreApplication::applicationPid())
        ::kill(pid_t(pid), SIGKILL);
}

// Goes only by a question already out: a page that was not being watched is left to the engine.
// Time granted with Wait does not count here, so such a page is ended too.
void PageQuestions::viewClosing() {
    // As long without an answer as the notice waits for: a page that is only busy a moment is left to
    // end as the engine ends it (a window it opened may share its process).
    if (!m_ended && m_askedSince.isValid() && m_askedSince.elapsed() >= silenceMs) {
        qCInfo(lcPageQuestions) << "closing a page that does not answer: its process is ended";
        stopPage();
    }
}

// ---------------------------------------------------------------------------------------------
// Certificates

namespace {
// Where the engine keeps a choice to go on past a certificate problem: host and port, for this run.
QString placeOf(const QUrl& address) {
    return address.host().toLower() + QLatin1Char(':') + QString::number(address.port(443));
}
QSet<QString>& wentOnPast() {
    static QSet<QString> places;
    return places;
}
} // namespace

bool PageQuestions::wentOnPastCertificateProblem(const QUrl& address) {
    return address.scheme() == QLatin1String("https") && wentOnPast().contains(placeOf(address));
}

void PageQuestions::onCertificateError(QWebEngineCertificateError error) {
    const QString host = siteName(error.url());
    const QString problem = certificateProblem(error.type());
    // In Anonymous Surf the certificate that counts is the proxy's: no page goes on without one.
    const bool mayGoOn = !m_isGuarded() && error.isOverridable();
    QList<PageNotice::Choice> choices;
    if (mayGoOn) {
        error.defer();
        choices.append({tr("Back"), QStringLiteral("certificateBack"), [this, error]() mutable {
                            error.rejectCertificate();
                            m_view->back();
                        }});
        choices.append(
            {tr("Go on to %1 anyway").arg(host), QStringLiteral("certificateGoOn"), [error]() mutable {
                 wentOnPast().insert(placeOf(error.url()));
                 error.acceptCertificate();
             }});
    } else {
        error.rejectCertificate();
        choices.append({tr("Back"), QStringLiteral("certificateBack"), [this] { m_view->back(); }});
    }
    QString text = tr("The connection to %1 is not safe: %2.\n\n").arg(host, problem);
    text += mayGoOn
                ? QStringLiteral("Someone may be pretending to be %1. Go on only if you know why its "
                                 "certificate is not valid; the choice holds for %1 until the program ends.")
                      .arg(host)
                : tr("The page was not opened.");
    text += QStringLiteral("\n\n") + error.description();
    m_cover->showMessage(tr("The certificate of %1 is not valid").arg(host), text, choices);
}

void PageQuestions::notify(const QString& heading, const QString& text) {
    m_noticeBar->showMessage(heading, text, {{tr("OK"), QStringLiteral("noticeOk"), {}}});
}
