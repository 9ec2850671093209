#include "browser/pageview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariantMap>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "anonymity/anonymousface.h"
#include "anonymity/requestguard.h"
#include "anonymity/requesttally.h"
#include "browser/anonymousguard.h"
#include "browser/pagequestions.h"
#include "browser/pagescripts.h"
#include "browser/webprofiles.h"

namespace {
const QString noDirectSessionsScriptName = QStringLiteral("varlo-anonymous-no-direct-sessions");
// What that script says, in a console message, when an anonymous page reaches for a session.
const QString refusedSessionMark = QStringLiteral("varlo:refused-session:");
// How long after a guarded page's load a page is made ready for the next new site.
constexpr int standbyDelayMs = 300;
// What the password-forms script says when it holds a form back.
const QString passwordFormMark = QStringLiteral("varlo:password-form-held");
// The tally is shown at most this often.
constexpr int tallyShownMs = 250;
// Read in the isolated world, so that nothing a page defines can change what we read.
const char* const documentScript = R"JS((function () {
    var d = document, cookie = "";
    try { cookie = d.cookie; } catch (e) { cookie = null; }
    var protocols = { "http:": "HyperText Transfer Protocol",
                      "https:": "HyperText Transfer Protocol with Privacy",
                      "file:": "File Protocol" };
    var p = location.protocol;
    return { url: location.href, title: d.title, cookie: cookie,
             charset: d.characterSet || "", domain: d.domain || "",
             protocol: protocols[p] || p, referrer: d.referrer || "",
             security: (p === "https:")
                 ? "This document was received over a secure connection."
                 : "This type of document does not have a security certificate." };
})())JS";

// Run by a page made ahead, on its blank document, in the isolated world: lays out text in the
// default fonts and, in a new anonymous profile, asks the proxy for the warm-up that the relay
// answers itself (RedirectRelay::warmUpPath), so that the page process and the profile's network
// side (the proxy script, the connection to the relay) have done their first steps before the page
// they are for. Nothing of it leaves this machine.
const char* const warmUpScript = R"JS((function (address) {
    var root = document.documentElement, made = [];
    [["p", "Varlo news 0123 \u00e9"], ["h1", "Varlo news"], ["code", "Varlo"]].forEach(function (e) {
        var element = document.createElement(e[0]);
        element.textContent = e[1];
        root.appendChild(element);
        made.push(element);
    });
    void root.offsetWidth;
    made.forEach(function (element) { element.remove(); });
    if (address)
        fetch(address, { mode: "no-cors", cache: "no-store" }).catch(function () {});
})(%1))JS";

// The page-information texts the script gives, in the user's language (the script's words are the
// source texts; anything else, a scheme the script does not name, is shown as it is).
const char* const documentTexts[] = {
    QT_TRANSLATE_NOOP("PageView", "HyperText Transfer Protocol"),
    QT_TRANSLATE_NOOP("PageView", "HyperText Transfer Protocol with Privacy"),
    QT_TRANSLATE_NOOP("PageView", "File Protocol"),
    QT_TRANSLATE_NOOP("PageView", "This document was received over a secure connection."),
    QT_TRANSLATE_NOOP("PageView", "This type of document does not have a security certificate."),
};

QString inUsersLanguage(const QString& text) {
    for (const char* known : documentTexts)
        if (text == QLatin1String(known))
            return QCoreApplication::translate("PageView", known);
    return text;
}

DocumentInfo toDocument(const QVariant& answer) {
    DocumentInfo info;
    const QVariantMap map = answer.toMap();
    if (map.isEmpty())
        return info;
    info.valid = true;
    info.url = map.value(QStringLiteral("url")).toString();
    info.title = map.value(QStringLiteral("title")).toString();
    info.cookie = map.value(QStringLiteral("cookie")).toString();
    info.defaultCharset = map.value(QStringLiteral("charset")).toString();
    info.domain = map.value(QStringLiteral("domain")).toString();
    info.protocol = inUsersLanguage(map.value(QStringLiteral("protocol")).toString());
    info.referrer = map.value(QStringLiteral("referrer")).toString();
    info.security = inUsersLanguage(map.value(QStringLiteral("security")).toString());
    return info;
}
} // namespace

class PageView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, PageView* view) : QWebEnginePage(profile, view), m_view(view) {
        // Every request for a new window, scripted or not, goes to newWindowRequested: the user's pop-up
        // switch decides, not the engine's own blocker.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        QWebEngineScript passwordForms;
        passwordForms.setName(QStringLiteral("varlo-password-forms"));
        passwordForms.setSourceCode(programPageScript(QStringLiteral("password-forms.js")));
        passwordForms.setInjectionPoint(QWebEngineScript::DocumentCreation);
        passwordForms.setWorldId(QWebEngineScript::ApplicationWorld);
        passwordForms.setRunsOnSubFrames(false);
        scripts().insert(passwordForms);
        connect(this, &QWebEnginePage::loadFinished, this,
                [this](bool ok) { m_blank = ok && url() == QUrl(QStringLiteral("about:blank")); });
    }

    // Kept off the view, the page has loaded a blank document and nothing else since: its list starts
    // afresh with that document when it is taken.
    bool isBlank() const { return m_blank; }
    bool isOnView() const { return m_view->page() == this; }
    // Run on the blank document of a page made ahead (see warmUpScript).
    void warmUp() {
        QString address = QStringLiteral("null");
        const QUrl target = WebProfiles::warmUpTargetOf(profile());
        if (!target.isEmpty() && m_view->m_guardRule) {
            // Through the relay, as the first page will go; only a proxy of plain http goes there.
            const QUrl proxy = m_view->m_guardRule->proxyServer();
            if (proxy.scheme() == QLatin1String("http"))
                address =
                    QLatin1Char('"') + proxy.resolved(target).toString(QUrl::FullyEncoded) + QLatin1Char('"');
        }
        runJavaScript(QString::fromLatin1(warmUpScript).arg(address), QWebEngineScript::ApplicationWorld);
    }

    // The user's own commands for a new window (the context menu's entries are the page's actions, and
    // come here) are told from the page's pop-ups: they are never blocked. The engine asks for the
    // window during the command or a moment after it.
    void triggerAction(WebAction action, bool checked = false) override {
        if (action == OpenLinkInNewWindow || action == OpenLinkInNewTab ||
            action == OpenLinkInNewBackgroundTab || action == ViewSource)
            m_userCommand.start();
        QWebEnginePage::triggerAction(action, checked);
    }

protected:
    // The anonymous windows' page script tells of a refused session through the console; any other
    // message goes to the log as usual. A page can only add to its own list with it.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (!isOnView())
            return; // a page kept or made ahead, blank
        if (message == passwordFormMark) {
            // Only the script of our own world holds a form; a page that says the same holds none.
            emit m_view->passwordFormHeld();
            return;
        }
        if (m_view->m_guardRule && message.startsWith(refusedSessionMark)) {
            const QString family = message.mid(refusedSessionMark.size());
            if (family == QLatin1String("WebRTC") || family == QLatin1String("WebTransport")) {
                m_view->countRefusedSession(family);
                return;
            }
        }
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    // The engine asks the request guard about a redirected address only once it has followed the
    // redirect, so a site the guard trusts could send a guarded page straight to another site. The
    // navigation is asked about here first: a redirect that the guard would send through the proxy or
    // block is refused, and a main frame is opened again at the proxied address.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isOnView())
            return true; // only we navigate a page off the view (to a blank document)
        if (isMainFrame && type != NavigationTypeRedirect && type != NavigationTypeFormSubmitted &&
            !this->url().isEmpty() && m_view->otherWantedProfile(url)) {
            // The window changed its mode (or forgot its anonymous visits) since this page came: the
            // navigation goes to a page of the profile it wants now. Queued, as the engine is still
            // deciding; the view being its context, nothing runs once it is gone.
            QTimer::singleShot(0, m_view, [view = m_view, url] { view->openInWantedProfile(url); });
            return false;
        }
        if (type != NavigationTypeRedirect || !m_view->m_guardRule)
            return true;
        if (isMainFrame && m_view->otherWantedProfile(url)) {
            // A redirect to another site's partition: that site's page opens in its own.
            QTimer::singleShot(0, m_view, [view = m_view, url] { view->openInWantedProfile(url); });
            return false;
        }
        const RequestGuard::Decision decision = m_view->m_guardRule->decide(url);
        if (decision.verdict == RequestGuard::Verdict::Pass)
            return true;
        if (decision.verdict == RequestGuard::Verdict::ThroughProxy && isMainFrame) {
            // Queued, as the engine is still deciding; the view being its context, nothing runs once it is
            // gone.
            QTimer::singleShot(0, m_view,
                               [view = m_view, proxied = decision.proxied] { view->load(proxied); });
        }
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType type) override {
        if (!isOnView())
            return nullptr;
        NewWindowRequest request;
        request.byUser = m_userCommand.isValid() && m_userCommand.elapsed() < userCommandMs;
        // A tab in the background is the user's (a middle click): the engine gives pages no such tab.
        request.asTab = type == WebBrowserBackgroundTab || (type == WebBrowserTab && request.byUser);
        request.byUser = request.byUser || type == WebBrowserBackgroundTab;
        m_userCommand.invalidate();
        emit m_view->newWindowRequested(&request);
        if (request.cancel || !request.target)
            return nullptr;
        return request.target->page();
    }

private:
    static constexpr int userCommandMs = 2000;
    PageView* m_view;
    bool m_blank = false;
    QElapsedTimer m_userCommand; // since the user's last command for a new window
};

PageView::PageView(Profile profile, QWidget* parent)
    : QWebEngineView(parent), m_requestTally(std::make_shared<RequestTally>()) {
    m_tallyShown = new QTimer(this);
    m_tallyShown->setSingleShot(true);
    m_tallyShown->setInterval(tallyShownMs);
    connect(m_tallyShown, &QTimer::timeout, this, [this] {
        m_requestTally->markSeen();
        emit requestTallyChanged();
    });
    m_requestTally->setChangeNotifier([this] {
        if (!m_tallyShown->isActive())
            m_tallyShown->start();
    });
    m_pageProfile = profile ? std::move(profile) : WebProfiles::normal();
    setPage(new Page(m_pageProfile.get(), this));
    m_questions = new PageQuestions(this, [this] { return isGuarded(); });
    connect(m_questions, &PageQuestions::printAsked, this, [this] { runCommand(Command::Print); });
    m_questions->attach(page());
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_questions->pageLoadStarted();
        // A page that the engine filled with a window a page opened has taken over the engine's side
        // of that window, which knows nothing of our guard yet: give it again before any request.
        if (m_guard)
            page()->setUrlRequestInterceptor(m_guard);
        m_loading = true;
        m_titledAddress.clear();
        // A new page: its requests count from zero, shown at once.
        m_requestTally->clear();
        m_requestTally->markSeen();
        m_tallyShown->stop();
        emit requestTallyChanged();
        ++m_generation; // an answer still to come is about the page being left: it no longer counts
        emit pageLoadStarted();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        m_lastLoadSucceeded = ok;
        emit pageLoadFinished();
        // A page that got no title of its own during the load (it keeps the title of the page before
        // it, has none, or one like its address) is asked at its load event: the engine's title may
        // still be the last page's. One that was titled during the load is not asked again.
        // A load that replaces one still running gets no loadStarted of its own, so the title taken
        // counts only for the address it was taken at.
        if (m_titledAddress != url())
            readDocumentSoon();
        // A guarded page on view keeps a page ready for the next site not visited yet (that site's
        // partition is new, so the page ready in it has nothing of any site): made once this load is
        // done, not during it.
        if (m_guardRule && !m_standby && isVisible())
            QTimer::singleShot(standbyDelayMs, this, [this] {
                if (m_guardRule && !m_standby && isVisible() && !m_loading)
                    prepareStandby();
            });
    });
    connect(this, &QWebEngineView::titleChanged, this, [this] { takeTitle(); });
}

bool PageView::mayBeAddressTitle(const QString& title, const QUrl& url) {
    if (title.trimmed().isEmpty())
        return true;
    // The engine's name for an untitled page is its address as shown to people: without http://,
    // user name or password, partly unescaped, the host perhaps in Unicode; a file by its name. Each
    // keeps the host whole, so any title with the host in it, or that is a piece of the address in
    // one of its spellings, may be such a name.
    const QString folded = title.toCaseFolded();
    const QByteArray aceHost = QUrl::toAce(url.host(QUrl::FullyDecoded));
    if (!aceHost.isEmpty()) {
        return folded.contains(QString::fromLatin1(aceHost).toCaseFolded()) ||
               folded.contains(QUrl::fromAce(aceHost, QUrl::IgnoreIDNWhitelist).toCaseFolded());
    }
    const QString encoded = url.toString(QUrl::FullyEncoded);
    const QString forms[] = {QUrl::fromPercentEncoding(encoded.toUtf8()), encoded,
                             url.fileName(QUrl::FullyDecoded)};
    for (const QString& form : forms) {
        if (!form.isEmpty() && form.toCaseFolded().contains(folded))
            return true;
    }
    return false;
}

void PageView::takeTitle() {
    // A title the engine can only have from the document is taken as it is; reading the document
    // costs the page a script run per navigation. One that may be the engine's own name for an untitled
    // page is asked of the document, and while the page loads, only at its load event.
    const QString title = this->title();
    const QUrl address = url();
    if (mayBeAddressTitle(title, address)) {
        if (!m_loading)
            readDocumentSoon();
        return;
    }
    ++m_generation; // an answer still to come is older than this title
    if (m_loading)
        m_titledAddress = address;
    DocumentInfo info;
    info.valid = true;
    info.url = address.toString();
    info.title = title;
    m_document = info;
    emit documentTitled(title);
}

PageView::~PageView() {
    m_questions->viewClosing();
    dropStandby();
    dropKeptPages();
    // The page dies after this body, with the base classes, and answers its pending scripts (empty)
    // as it goes; by then this object is no longer a PageView, so those answers must not reach it.
    *m_alive = false;
}

QUrl PageView::addressToUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    // A path of this machine opens as a file; everything else is what a user types in a browser.
    if (QDir::isAbsolutePath(text) && QFileInfo::exists(text))
        return QUrl::fromLocalFile(text);
    return QUrl::fromUserInput(text);
}

void PageView::navigate(const QString& address) {
    const QUrl url = addressToUrl(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme == QLatin1String("javascript") || scheme == QLatin1String("data"))
        return;
    if (Profile wanted = otherWantedProfile(url))
        leaveFor(std::move(wanted));
    load(url);
}

void PageView::setProfileSource(ProfileSource source) {
    m_profileSource = std::move(source);
    // Pages kept for Back and Forward belong to the mode left.
    m_earlierPages.clear();
    m_laterPages.clear();
    dropKeptPages();
    if (!page()->url().isEmpty() || m_loading) {
        prepareStandby();
        return;
    }
    if (Profile wanted = otherWantedProfile(QUrl()))
        replacePage(std::move(wanted));
}

void PageView::prepareStandby() {
    Profile wanted = otherWantedProfile(QUrl());
    if (m_standby && m_standbyProfile == wanted)
        return;
    dropStandby();
    if (!wanted)
        return;
    // The page the next navigation will need, made now: a page of another profile starts a process
    // of its own, which takes a good tenth of a second the user would otherwise wait for at GO.
    m_standbyProfile = std::move(wanted);
    m_standby = new Page(m_standbyProfile.get(), this);
    // Its page process runs the anonymous page script and lays text out once before it is needed.
    if (m_guardRule)
        giveAnonymousPageScript(m_standby);
    Page* standby = m_standby;
    connect(
        standby, &QWebEnginePage::loadFinished, standby, [standby] { standby->warmUp(); },
        Qt::SingleShotConnection);
    m_standby->load(QUrl(QStringLiteral("about:blank")));
}

void PageView::dropStandby() {
    delete std::exchange(m_standby, nullptr);
    m_standbyProfile.reset(); // after its page
}

void PageView::profilesGivenUp() {
    dropKeptPages();
    if (m_standby)
        prepareStandby();
}

void PageView::keepLeftPage(Page* page, Profile profile) {
    // Nothing of the page left may reach the view: its questions, its notices, a page process that
    // ends. Its document goes once the navigation that left it is under way (loading or deleting a
    // page takes the window's thread a millisecond or two, which GO would wait for); its page
    // process stays, in its profile, for a return there.
    QObject::disconnect(page, nullptr, m_questions, nullptr);
    m_keptPages.append({std::move(profile), page});
    QTimer::singleShot(keptPageEmptiedMs, page, [this, page] {
        page->load(QUrl(QStringLiteral("about:blank")));
        while (m_keptPages.size() > keptPagesAtMost)
            releaseKeptPage(m_keptPages.takeFirst());
    });
}

void PageView::releaseKeptPage(const KeptPage& kept) {
    // Its profile lives until the page is gone.
    connect(kept.page, &QObject::destroyed, [profile = kept.profile] {});
    kept.page->deleteLater();
}

PageView::Page* PageView::takeKeptPage(const Profile& profile) {
    for (qsizetype i = 0; i < m_keptPages.size(); ++i) {
        if (m_keptPages.at(i).profile != profile)
            continue;
        const KeptPage kept = m_keptPages.takeAt(i);
        if (!kept.page->isBlank()) {
            // Left a moment ago: its list still ends with the document left, which would come back
            // at Back. A new page instead.
            releaseKeptPage(kept);
            return nullptr;
        }
        // The blank document stays as the list's only entry, which Back passes over.
        kept.page->history()->clear();
        return kept.page;
    }
    return nullptr;
}

void PageView::dropKeptPages() {
    while (!m_keptPages.isEmpty())
        releaseKeptPage(m_keptPages.takeLast());
}

void PageView::takePageProfileOf(const PageView& opener) {
    if (opener.m_pageProfile.get() != page()->profile())
        replacePage(opener.m_pageProfile);
}

PageView::Profile PageView::otherWantedProfile(const QUrl& target) const {
    if (!m_profileSource)
        return nullptr;
    Profile wanted = m_profileSource(target);
    return wanted && wanted.get() != page()->profile() ? wanted : nullptr;
}

void PageView::openInWantedProfile(const QUrl& url) {
    if (Profile wanted = otherWantedProfile(url))
        leaveFor(std::move(wanted));
    load(url);
}

void PageView::leaveFor(Profile wanted) {
    // The page left stays reachable by Back, in its own profile: a page of another site's partition,
    // not one of the mode the window left (its source puts that address elsewhere now).
    const bool inItsOwn = pageOnViewInItsOwnProfile();
    if (inItsOwn) {
        m_earlierPages.append(pageOnView());
        while (m_earlierPages.size() > earlierPagesKept)
            m_earlierPages.removeFirst();
        m_laterPages.clear();
    }
    replacePage(std::move(wanted), inItsOwn);
}

bool PageView::pageOnViewInItsOwnProfile() const {
    const QUrl address = page()->url();
    return !address.isEmpty() && m_profileSource && m_profileSource(address).get() == page()->profile();
}

PageView::EarlierPage PageView::pageOnView() const {
    EarlierPage kept{m_pageProfile, page()->url(), {}};
    QDataStream out(&kept.history, QIODevice::WriteOnly);
    out << *history();
    return kept;
}

bool PageView::returnTo(QList<EarlierPage>& from, QList<EarlierPage>& keepIn) {
    while (!from.isEmpty()) {
        const EarlierPage earlier = from.takeLast();
        Profile profile = earlier.profile.lock();
        // Gone with its visits (forgotten, or its mode left): not to come back.
        if (!profile || !m_profileSource || m_profileSource(earlier.address) != profile)
            continue;
        keepIn.append(pageOnView());
        replacePage(std::move(profile), pageOnViewInItsOwnProfile());
        QDataStream in(earlier.history);
        in >> *history();
        return true;
    }
    return false;
}

void PageView::replacePage(Profile profile, bool keepLeft) {
    QPointer<QWebEnginePage> old = page();
    auto* const oldPage = dynamic_cast<Page*>(old.data());
    const bool keepOld = keepLeft && oldPage && m_guardRule && profile.get() != old->profile();
    m_guard = nullptr; // goes with the old page
    // The old profile is let go only after its page: this handle lives to the end of the function.
    Profile oldProfile = std::exchange(m_pageProfile, std::move(profile));
    m_loading = false;
    m_titledAddress.clear();
    Page* next = takeKeptPage(m_pageProfile);
    if (!next && m_standby && m_standbyProfile == m_pageProfile) {
        next = std::exchange(m_standby, nullptr);
        m_standbyProfile.reset();
    }
    // One made ahead in a profile no longer wanted (its visits forgotten) goes now.
    if (m_standby && (!m_profileSource || m_profileSource(QUrl()) != m_standbyProfile))
        dropStandby();
    setPage(next ? next : new Page(m_pageProfile.get(), this));
    m_questions->attach(page());
    if (keepOld)
        keepLeftPage(oldPage, std::move(oldProfile));
    else
        delete old.data();
    applyGuard(false);
}

void PageView::setRequestGuard(std::shared_ptr<const RequestGuard> guard) {
    m_guardRule = std::move(guard);
    applyGuard(true);
}

QString PageView::anonymousPageScript(QWebEnginePage* page) {
    const QString sessions = AnonymousGuard::noDirectSessionsScript();
    if (!AnonymousFace::enabled())
        return sessions;
    return AnonymousFace::pageScript(sessions, programPageScript(QStringLiteral("anonymous-face.js")),
                                     AnonymousFace::readoutKeyOf(page->profile()));
}

QString PageView::giveAnonymousPageScript(QWebEnginePage* page) {
    const QString source = anonymousPageScript(page);
    QWebEngineScriptCollection& scripts = page->scripts();
    const QList<QWebEngineScript> given = scripts.find(noDirectSessionsScriptName);
    if (given.size() == 1 && given.first().sourceCode() == source)
        return source; // a page made ahead has it already
    for (const QWebEngineScript& script : given)
        scripts.remove(script);
    QWebEngineScript noDirectSessions;
    noDirectSessions.setName(noDirectSessionsScriptName);
    noDirectSessions.setSourceCode(source);
    noDirectSessions.setInjectionPoint(QWebEngineScript::DocumentCreation);
    noDirectSessions.setWorldId(QWebEngineScript::MainWorld);
    noDirectSessions.setRunsOnSubFrames(true);
    scripts.insert(noDirectSessions);
    return source;
}

void PageView::applyGuard(bool treatDocument) {
    m_guard = nullptr;
    if (m_guardRule) {
        m_guard = new AnonymousGuard(m_guardRule, page());
        const QString script = giveAnonymousPageScript(page());
        // The document on view loses WebRTC now as well; the next ones lose it before their scripts.
        if (treatDocument)
            page()->runJavaScript(script, QWebEngineScript::MainWorld);
    } else {
        QWebEngineScriptCollection& scripts = page()->scripts();
        for (const QWebEngineScript& script : scripts.find(noDirectSessionsScriptName))
            scripts.remove(script);
    }
    page()->setUrlRequestInterceptor(m_guard);
    // The guard the page had before (a kept page comes back with its own) goes.
    for (AnonymousGuard* earlier : page()->findChildren<AnonymousGuard*>(Qt::FindDirectChildrenOnly))
        if (earlier != m_guard)
            delete earlier;
    page()->setZoomFactor(naturalZoom());
}

double PageView::naturalZoom() const {
    // An anonymous page is laid out at one of its pixels to one of the screen's, whatever the
    // desktop's scale: text measures as it does on every other computer.
    return m_guardRule && AnonymousFace::enabled() ? 1.0 / devicePixelRatioF() : 1.0;
}

void PageView::sendHeldForm(bool send) {
    page()->runJavaScript(send ? QStringLiteral("window.__varloSendHeldForm && window.__varloSendHeldForm()")
                               : QStringLiteral("window.__varloDropHeldForm && window.__varloDropHeldForm()"),
                          QWebEngineScript::ApplicationWorld);
}

void PageView::countRefusedSession(const QString& family) {
    m_requestTally->countStopped(
        {url().toString(), family,
         QStringLiteral("its sessions would leave without the proxy: none is offered")});
}

bool PageView::goBack() {
    // A page made ahead of a navigation starts its list with the blank page it was made on.
    QWebEngineHistory* list = history();
    const bool onlyTheBlankStart =
        list->currentItemIndex() == 1 && list->itemAt(0).url() == QUrl(QStringLiteral("about:blank"));
    if (!list->canGoBack() || onlyTheBlankStart)
        return returnTo(m_earlierPages, m_laterPages);
    back();
    return true;
}

bool PageView::goForward() {
    if (!history()->canGoForward())
        return returnTo(m_laterPages, m_earlierPages);
    forward();
    return true;
}

void PageView::stopLoading() {
    stop();
}

void PageView::refresh() {
    reload();
}

bool PageView::runCommand(Command command) {
    switch (command) {
    case Command::Cut:
        triggerPageAction(QWebEnginePage::Cut);
        return true;
    case Command::Copy:
        triggerPageAction(QWebEnginePage::Copy);
        return true;
    case Command::Paste:
        triggerPageAction(QWebEnginePage::Paste);
        return true;
    case Command::SelectAll:
        triggerPageAction(QWebEnginePage::SelectAll);
        return true;
    case Command::SaveAs:
    case Command::Print:
    case Command::PrintPreview:
    case Command::PageSetup:
    case Command::Properties:
        return m_dialogHandler && m_dialogHandler(this, command);
    }
    return false;
}

bool PageView::closeFindIfFocused() {
    if (!m_findPanel || !m_findPanel->isVisible() || !m_findPanel->isAncestorOf(QApplication::focusWidget()))
        return false;
    findText(QString());
    m_findPanel->hide();
    setFocus();
    return true;
}

void PageView::showFind() {
    if (!m_findPanel) {
        // The panel over the page's top right corner: the text, "n of m", previous, next, match case.
        m_findPanel = new QFrame(this);
        m_findPanel->setObjectName(QStringLiteral("findPanel"));
        m_findPanel->setFrameShape(QFrame::StyledPanel);
        m_findPanel->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(m_findPanel);
        row->setContentsMargins(4, 2, 4, 2);
        m_find = new QLineEdit(m_findPanel);
        m_find->setObjectName(QStringLiteral("findBar"));
        m_find->setPlaceholderText(tr("Find on this page"));
        m_find->setAccessibleName(tr("Find on this page"));
        m_find->setClearButtonEnabled(true);
        m_find->setFixedWidth(200);
        m_findCount = new QLabel(m_findPanel);
        m_findCount->setObjectName(QStringLiteral("findCount"));
        m_findCount->setMinimumWidth(
            m_findCount->fontMetrics().horizontalAdvance(QStringLiteral("000 of 000")));
        auto* previous = new QToolButton(m_findPanel);
        previous->setObjectName(QStringLiteral("findPrevious"));
        previous->setArrowType(Qt::UpArrow);
        previous->setToolTip(tr("Previous match (Shift+Enter)"));
        previous->setAccessibleName(tr("Previous match"));
        auto* next = new QToolButton(m_findPanel);
        next->setObjectName(QStringLiteral("findNext"));
        next->setArrowType(Qt::DownArrow);
        next->setToolTip(tr("Next match (Enter)"));
        next->setAccessibleName(tr("Next match"));
        m_findMatchCase = new QCheckBox(tr("Match case"), m_findPanel);
        m_findMatchCase->setObjectName(QStringLiteral("findMatchCase"));
        for (QWidget* part :
             std::initializer_list<QWidget*>{m_find, m_findCount, previous, next, m_findMatchCase})
            row->addWidget(part);
        connect(m_find, &QLineEdit::returnPressed, this,
                [this] { findNext(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
        connect(m_find, &QLineEdit::textChanged, this, [this] { findNext(false); });
        connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
        connect(next, &QToolButton::clicked, this, [this] { findNext(false); });
        // The engine keeps the options of a search while its text stays: end it, then search anew.
        connect(m_findMatchCase, &QCheckBox::toggled, this, [this] {
            findText(QString());
            findNext(false);
        });
        // Escape closes it: the window's Escape key asks closeFindIfFocused first.
    }
    placeFindPanel();
    m_findPanel->show();
    m_findPanel->raise();
    m_find->setFocus();
    m_find->selectAll();
}

void PageView::placeFindPanel() {
    m_findPanel->adjustSize();
    m_findPanel->move(qMax(0, width() - m_findPanel->width() - 8), 8);
}

QWidget* PageView::findBar() const {
    return m_find;
}

void PageView::findNext(bool backward) {
    const QString text = m_find->text();
    QPointer<QLineEdit> bar(m_find);
    QPointer<QLabel> count(m_findCount);
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (m_findMatchCase->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    findText(text, flags, [bar, count, text](const QWebEngineFindTextResult& result) {
        // Text that is nowhere on the page turns the bar red, as browsers do.
        if (!bar || !count || bar->text() != text)
            return;
        const bool missing = !text.isEmpty() && result.numberOfMatches() == 0;
        bar->setStyleSheet(missing ? QStringLiteral("QLineEdit { background: #FFC0C0; }") : QString());
        const QString where = text.isEmpty()
                                  ? QString()
                                  : tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches());
        bar->setToolTip(where);
        count->setText(where);
    });
}

void PageView::resizeEvent(QResizeEvent* event) {
    QWebEngineView::resizeEvent(event);
    if (m_findPanel)
        placeFindPanel();
    m_questions->place();
}

void PageView::moveEvent(QMoveEvent* event) {
    QWebEngineView::moveEvent(event);
    m_questions->place(); // the notices lie beside the view, over it
}

QString PageView::currentAddress() const {
    return url().toString();
}

void PageView::requestDocument(std::function<void(const DocumentInfo&)> done) {
    const std::shared_ptr<const bool> alive = m_alive;
    page()->runJavaScript(QString::fromLatin1(documentScript), QWebEngineScript::ApplicationWorld,
                          [alive, done](const QVariant& answer) {
                              if (*alive)
                                  done(toDocument(answer));
                          });
}

void PageView::readDocumentSoon() {
    const quint64 generation = ++m_generation;
    requestDocument([this, generation](const DocumentInfo& info) {
        // Only the latest question counts; an empty title while loading is the engine's placeholder.
        if (generation != m_generation || !info.valid)
            return;
        if (info.title.isEmpty() && m_loading)
            return;
        if (m_loading)
            m_titledAddress = url();
        m_document = info;
        emit documentTitled(info.title);
    });
}

DocumentInfo PageView::readDocument(int timeoutMs) {
    return toDocument(evaluateNow(QString::fromLatin1(documentScript), timeoutMs));
}

QVariant PageView::evaluateNow(const QString& script, int timeoutMs) {
    // The answer may come after we gave up waiting: it then lands in the shared state, not on a
    // stack that is gone.
    struct State {
        QVariant value;
        bool answered = false;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [state](const QVariant& answer) {
        state->value = answer;
        state->answered = true;
        if (state->loop)
            state->loop->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!state->answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    state->loop = nullptr;
    return state->answered ? state->value : QVariant();
}
