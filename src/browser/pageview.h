#pragma once

#include <QVariant>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "browser/documentinfo.h"

class AnonymousGuard;
class PageQuestions;
class QWebEngineProfile;
class PageView;
class RequestGuard;
class RequestTally;

// Filled by the newWindowRequested handler: a view to receive the requested page, or cancel.
struct NewWindowRequest {
    PageView* target = nullptr;
    bool cancel = false;
    // The user asked for it (a command of the page's context menu), not the page.
    bool byUser = false;
    // A link the user opens in a tab (a middle click, "Open link in new tab"), not a window.
    bool asTab = false;
};

// The one class that wraps the web engine. Every page of the program is shown by a PageView; the
// windows use only the operations and signals below.
class PageView : public QWebEngineView {
    Q_OBJECT
public:
    // The commands of runCommand: the editing ones act on the page, the others open a dialog.
    enum class Command {
        SaveAs,
        Print,
        PrintPreview,
        PageSetup,
        Properties,
        Cut,
        Copy,
        Paste,
        SelectAll,
    };

    using Profile = std::shared_ptr<QWebEngineProfile>;
    // The profile a page at target belongs to; an empty target stands for a site not seen yet.
    using ProfileSource = std::function<Profile(const QUrl& target)>;

    // A view whose first page belongs to profile (the engine's default profile when null). The view
    // holds its page's profile, so a profile lives as long as a page of it does.
    explicit PageView(Profile profile, QWidget* parent = nullptr);
    ~PageView() override;

    // Where the profile of the view's pages comes from, asked at each navigation of the main frame:
    // opened here (Navigate), or by the page or the person (a link, back, forward, reload). When the
    // page on view belongs to another profile, the navigation starts a page of the new one in its
    // place; until then the page on view stays as it is. A redirect of the main frame to an address
    // of another profile is opened again in a page of that profile (a guarded page's only). A form
    // sent by the page stays in it (its data would be lost), as does the first navigation of a page
    // that shows nothing yet, which is how the engine fills a window a page opened. A view that has
    // shown nothing changes at once. Back and Forward go on across the pages of other profiles the
    // view showed before (each page's own list as it was), as long as that profile lives; a new
    // source forgets them.
    void setProfileSource(ProfileSource source);
    // For a window that opener's page opens: the engine hands the new window only to a page of the
    // opener's profile, so the view takes an empty page of that profile.
    void takePageProfileOf(const PageView& opener);
    // The profiles the source gave were given up (their visits forgotten): the pages kept blank for a
    // return to them go now, and the page made ahead for a new site is made again in the new one.
    void profilesGivenUp();

    // Opens address and returns at once. Text without a scheme opens as http, a local path as a file.
    // A javascript: or data: address is never opened: the program builds addresses from outside texts
    // (the site's answers, bookmark files), and those must not run script in the page on view.
    void navigate(const QString& address);
    // What Navigate makes of a typed text.
    static QUrl addressToUrl(const QString& address);

    // Anonymous surfing: with a guard every request of this page, from now on, is decided by it and
    // WebRTC is taken away from its documents; without one (nullptr) the page is left alone, at no
    // cost. The document on view is not reloaded.
    void setRequestGuard(std::shared_ptr<const RequestGuard> guard);
    bool isGuarded() const { return m_guardRule != nullptr; }
    // The zoom at which the page shows at its natural size (Ctrl+0).
    double naturalZoom() const;
    // The guard's rule; only while isGuarded().
    const RequestGuard& guard() const { return *m_guardRule; }
    // What the guard did with the requests of the page on view since its main frame last navigated,
    // and the sessions the page was refused: filled while the page is guarded (the profiles count the
    // requests, see WebProfiles::countRequestsOf), cleared at each navigation of the main frame.
    const RequestTally& requestTally() const { return *m_requestTally; }
    std::weak_ptr<RequestTally> requestTallyToFill() const { return m_requestTally; }

    // Give false when there is no page in that direction (nothing happens then).
    bool goBack();
    bool goForward();
    void stopLoading();
    void refresh();

    // Runs an engine command; gives false when the command is unknown or has no handler. The dialog
    // commands (save as, print, preview, page set-up, properties) go to the handler set below.
    bool runCommand(Command command);
    using DialogHandler = std::function<bool(PageView*, Command command)>;
    void setDialogHandler(DialogHandler handler) { m_dialogHandler = std::move(handler); }

    // The page's find bar: shown with the keyboard focus in it, beside the "n of m" count, previous and
    // next buttons and "Match case"; Enter looks for the next match, Shift+Enter for the previous
    // one, Escape closes it. findBar() is the text field.
    void showFind();
    // Closes the find bar when it has the focus (its Escape key); false when it has not.
    bool closeFindIfFocused();
    QWidget* findBar() const;

    // What the engine asks about the page on view (logins, permissions, full screen, ended pages,
    // certificates) and the notices that answer it.
    PageQuestions* questions() const { return m_questions; }

    // A form with a filled password field that the page was sending is held back (passwordFormHeld):
    // it goes now, or never.
    void sendHeldForm(bool send);

    // The address of the current page, as text.
    QString currentAddress() const;
    // A page is loading in the view.
    bool isLoading() const { return m_loading; }
    // Whether the last load that ended showed its page (not the engine's error page).
    bool lastLoadSucceeded() const { return m_lastLoadSucceeded; }

    // The document at the last title change (valid is false until the first one). Its address and
    // title are always there; the rest only when the document had to be read for its title.
    const DocumentInfo& document() const { return m_document; }
    // Whether title, as the engine gives it for a page at url, may be the engine's own name for a page
    // without a title rather than the document's (those are read from the document).
    static bool mayBeAddressTitle(const QString& title, const QUrl& url);
    // Reads the current document now, waiting at most timeoutMs (user input held back meanwhile).
    // Gives an invalid DocumentInfo when the page does not answer in time.
    DocumentInfo readDocument(int timeoutMs = 3000);
    // Runs script in the isolated world and gives its value, waiting at most timeoutMs (user input
    // held back meanwhile); an invalid QVariant when the page does not answer in time.
    QVariant evaluateNow(const QString& script, int timeoutMs = 3000);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

signals:
    void pageLoadStarted();
    void pageLoadFinished();
    // The document's title changed; document() already holds the new document.
    void documentTitled(const QString& title);
    // A page asks for a new window. Connect with a direct connection and fill the request.
    void newWindowRequested(NewWindowRequest* request);
    // The page is sending a form with a filled password field: it waits for sendHeldForm.
    void passwordFormHeld();
    // The request tally changed: a few times a second at most, and at once when a navigation
    // cleared it.
    void requestTallyChanged();

private:
    class Page;
    // Puts an empty page of profile in place of the one on view, guarded as the view is. keepLeft: the
    // page on view belongs where the source puts its address (pageOnViewInItsOwnProfile), so in an
    // anonymous window it is kept for a return there (keepLeftPage).
    void replacePage(Profile profile, bool keepLeft = false);
    bool pageOnViewInItsOwnProfile() const;
    // The profile a page at target is to belong to, when it is not the page's own; else null.
    Profile otherWantedProfile(const QUrl& target) const;
    void openInWantedProfile(const QUrl& url);
    // A page of the profile a navigation to a site not seen yet wants, made ahead of it (or none
    // needed: dropped).
    void prepareStandby();
    // The page of another profile shown before (or after) this one, its list as it was.
    struct EarlierPage {
        std::weak_ptr<QWebEngineProfile> profile;
        QUrl address; // of the page when it was left
        QByteArray history;
    };
    // Puts a page of wanted in place of the one on view for a navigation, keeping the one left for
    // Back when it belongs where the profile source puts its address.
    void leaveFor(Profile wanted);
    // Leaves the page on view for a kept one of another profile: Back (or Forward) across profiles.
    bool returnTo(QList<EarlierPage>& from, QList<EarlierPage>& keepIn);
    EarlierPage pageOnView() const;
    void dropStandby();
    // The pages left last for a page of another profile, blank now, each with its page process: a
    // navigation back to such a profile (GO to a site visited before, Back across sites) takes one
    // instead of starting a process. A few at most, the latest left last.
    struct KeptPage {
        Profile profile; // lives as long as its page
        Page* page;      // owned
    };
    void keepLeftPage(Page* page, Profile profile);
    // The kept page of profile, blank and ready, taken out of the list; or null.
    Page* takeKeptPage(const Profile& profile);
    void releaseKeptPage(const KeptPage& kept);
    void dropKeptPages();
    QList<KeptPage> m_keptPages;
    static constexpr int keptPagesAtMost = 2;
    static constexpr int keptPageEmptiedMs = 300;
    // Installs the guard (m_guardRule) on the page on view, or takes it away; treatDocument also
    // treats the document on view.
    void applyGuard(bool treatDocument);
    // The page script of an anonymous page: the sessions script, with the anonymous face put in.
    static QString anonymousPageScript(QWebEnginePage* page);
    // Gives page that script (once), to run at the creation of each of its documents; returns it.
    static QString giveAnonymousPageScript(QWebEnginePage* page);
    void takeTitle();
    void readDocumentSoon();
    void requestDocument(std::function<void(const DocumentInfo&)> done);

    void findNext(bool backward);
    // The page reached for a network session of that family ("WebRTC") that anonymous pages lack.
    void countRefusedSession(const QString& family);

    DocumentInfo m_document;
    std::shared_ptr<RequestTally> m_requestTally;
    class QTimer* m_tallyShown = nullptr; // runs from a change of the tally to the next signal
    PageQuestions* m_questions = nullptr;
    Page* m_standby = nullptr; // owned; see prepareStandby()
    Profile m_standbyProfile;
    Profile m_pageProfile; // the page's, held as long as the page lives
    ProfileSource m_profileSource;
    QList<EarlierPage> m_earlierPages, m_laterPages; // the last is the nearest
    static constexpr int earlierPagesKept = 30;
    std::shared_ptr<const RequestGuard> m_guardRule;
    AnonymousGuard* m_guard = nullptr; // owned by the page on view
    void placeFindPanel();
    class QFrame* m_findPanel = nullptr;
    class QLineEdit* m_find = nullptr;
    class QLabel* m_findCount = nullptr;
    class QCheckBox* m_findMatchCase = nullptr;
    DialogHandler m_dialogHandler;
    bool m_loading = false;
    bool m_lastLoadSucceeded = false;
    QUrl m_titledAddress; // the address whose own title this load has shown already
    quint64 m_generation = 0;
    // False from the start of the destructor on; script answers check it before they touch us.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
