#pragma once

#include <QFrame>
#include <QFutureWatcher>
#include <QList>
#include <QTimer>
#include <functional>

#include "core/visithistory.h"

class QAction;
class QComboBox;
class QCompleter;
class QStandardItemModel;
class QLabel;
struct ConnectionRoad;
class QPushButton;

// The address row of a main window: "Url:", the address box with its drop-down list of opened
// addresses, and GO, which flashes while the user types until the address is opened. What the typed
// text opens is decided elsewhere (whatTypedTextOpens); the bar only holds and shows the text.
class AddressBar : public QFrame {
    Q_OBJECT
public:
    // The most addresses the drop-down list keeps.
    static constexpr int mostListedAddresses = 100;

    explicit AddressBar(QWidget* parent);

    QComboBox* box() const { return m_box; }
    QPushButton* goButton() const { return m_go; }
    QLabel* label() const { return m_label; }

    QString text() const;
    void setText(const QString& text);
    // The page's address: shown at once unless the user is typing, else kept for giveUpTyping.
    void showPageAddress(const QString& text);
    // The user is no longer typing (a command of the window, or a bookmark, opened something else):
    // the box follows the page again.
    void stopTyping();
    // Escape: what was typed goes and the page's address is back; false when nothing was typed.
    bool giveUpTyping();
    // Text was opened: typing and flashing end, the box shows it and the drop-down list keeps it
    // (the latest mostListedAddresses, never one twice in a row).
    void opened(const QString& text);
    // The list as it starts: addresses opened before, oldest first.
    void setListed(const QStringList& addresses);
    // Ctrl+L and the like: the focus to the box, its text selected.
    void focusForTyping();
    bool isFlashing() const { return m_flashTimer.isActive(); }
    // Whether Enter in the box does what GO does (off: GO alone opens the address).
    void setEnterOpens(bool opens) { m_enterOpens = opens; }
    // Whether GO is in its flashing colour now.
    bool goIsLit() const { return m_goLit; }

    // The road of the page on view, at the start of the address box: its sign, named for screen
    // readers by the road's summary, the whole explanation in its tool tip and at a click.
    void showConnection(const ConnectionRoad& road);
    QAction* connectionIndicator() const { return m_connection; }

    // What the box offers under it while one types (visits, addresses typed before), each as its
    // title and address; a choice (arrow keys, a click) fills the box, GO alone opens. The source
    // works off the window's thread; what it finds shows if the box still holds the text it was for.
    using Suggestions = QList<AddressSuggestion>;
    using SuggestionSource = std::function<QFuture<Suggestions>(const QString& typed)>;
    void setSuggestionSource(SuggestionSource source);
    QCompleter* suggestions() const { return m_completer; }

    // Places the row's controls for a window of that width: GO at the right edge, the address box
    // taking the width up to it.
    void layOutFor(int windowWidth);

signals:
    void goClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void flash();
    void setGoColour(const QString& colour);

    QLabel* m_label = nullptr;
    QComboBox* m_box = nullptr;
    QPushButton* m_go = nullptr;
    QTimer m_flashTimer; // 250 ms while the user types
    bool m_goLit = false;
    bool m_userTyping = false;
    bool m_enterOpens = false;
    QString m_pageAddress;
    QAction* m_connection = nullptr;
    void offerSuggestions(const QString& typed);
    void showSuggestions(const Suggestions& found);
    QFutureWatcher<Suggestions> m_finding;
    QString m_findingFor;
    SuggestionSource m_suggestionSource;
    QCompleter* m_completer = nullptr;
    QStandardItemModel* m_suggested = nullptr;
};
