#include "browser/addressbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>

#include "anonymity/connectionroad.h"
#include "core/twips.h"

namespace {
const QString restColour = QStringLiteral("#E0E0E0");
const QString flashColour = QStringLiteral("#C0C0C0");
// The row's own top in the window; the controls' places below are the window's, less this.
constexpr int rowTop = twips(960);
} // namespace

AddressBar::AddressBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("addressRow"));

    m_label = new QLabel(tr("Url:"), this);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    labelFont.setBold(true);
    labelFont.setUnderline(true);
    m_label->setFont(labelFont);

    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("addressBox"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // The list offers what it holds under the box while one types, and fills the box only on a
    // choice: completing in the box itself would make GO open a longer address than the one typed.
    m_box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    QFont boxFont(QStringLiteral("Tahoma"));
    boxFont.setPointSizeF(9.75);
    m_box->setFont(boxFont);
    m_box->setToolTip(tr("Tapez ici l'adresse du site que vous voulez visiter"));
    m_box->setAccessibleName(tr("Address"));
    m_label->setBuddy(m_box);
    m_box->lineEdit()->setAccessibleName(tr("Address"));
    // Opaque in the box's own base colour: a new address repaints the line alone, not the box, the
    // row and the window beneath it as well.
    m_box->lineEdit()->setAutoFillBackground(true);
    // Keys reach the box itself, which hands them to its line; watch both.
    m_box->installEventFilter(this);
    m_box->lineEdit()->installEventFilter(this);
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        m_userTyping = true;
        offerSuggestions(typed);
    });
    // Inside the box, before the address: the box keeps its place and size in the row.
    m_connection = m_box->lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_connection->setObjectName(QStringLiteral("connectionIndicator"));
    m_connection->setVisible(false);
    connect(m_connection, &QAction::triggered, this, [this] {
        for (QToolButton* button : m_box->lineEdit()->findChildren<QToolButton*>())
            if (button->defaultAction() == m_connection)
                QToolTip::showText(button->mapToGlobal(button->rect().bottomLeft()), m_connection->toolTip(),
                                   button);
    });

    m_go = new QPushButton(tr("&GO"), this);
    m_go->setObjectName(QStringLiteral("goButton"));
    QFont goFont(QStringLiteral("Arial"));
    goFont.setPointSizeF(14.25);
    goFont.setBold(true);
    m_go->setFont(goFont);
    m_go->setToolTip(tr("Go!"));
    // Enter in the address box must not press GO.
    m_go->setAutoDefault(false);
    m_go->setDefault(false);
    setGoColour(restColour);
    connect(m_go, &QPushButton::clicked, this, &AddressBar::goClicked);

    m_flashTimer.setInterval(250);
    connect(&m_flashTimer, &QTimer::timeout, this, &AddressBar::flash);
}

void AddressBar::setSuggestionSource(SuggestionSource source) {
    m_suggestionSource = std::move(source);
    if (m_completer)
        return;
    // The list under the box: every suggestion given, as given (the source has ranked them), the
    // title and the address on the row, the address alone what a choice puts in the box.
    m_suggested = new QStandardItemModel(this);
    m_completer = new QCompleter(m_suggested, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(Qt::UserRole);
    m_completer->setMaxVisibleItems(8);
    m_completer->popup()->setAccessibleName(tr("Suggestions"));
    m_box->setCompleter(m_completer);
    connect(&m_finding, &QFutureWatcher<Suggestions>::finished, this, [this] {
        if (m_finding.future().isValid() && m_finding.future().resultCount() > 0 &&
            m_box->currentText() == m_findingFor)
            showSuggestions(m_finding.result());
    });
}

void AddressBar::offerSuggestions(const QString& typed) {
    if (!m_suggestionSource || !m_completer)
        return;
    m_findingFor = typed;
    m_finding.setFuture(m_suggestionSource(typed));
}

void AddressBar::showSuggestions(const Suggestions& found) {
    m_suggested->clear();
    for (const AddressSuggestion& suggestion : found) {
        auto* row = new QStandardItem(
            suggestion.title.isEmpty() ? suggestion.address
                                       : suggestion.title + QStringLiteral(" \u2014 ") + suggestion.address);
        row->setData(suggestion.address, Qt::UserRole);
        row->setToolTip(suggestion.address);
        row->setEditable(false);
        m_suggested->appendRow(row);
    }
    if (found.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(QString());
    m_completer->complete();
}

QString AddressBar::text() const {
    return m_box->currentText();
}

void AddressBar::setText(const QString& text) {
    m_box->setEditText(text);
}

void AddressBar::showPageAddress(const QString& text) {
    m_pageAddress = text;
    // A page's title changes a few times as it loads, its address once: the box is left alone when
    // it already shows it (setting the same text lays it out and paints it again).
    if (!m_userTyping && m_box->currentText() != text)
        m_box->setEditText(text);
}

void AddressBar::stopTyping() {
    m_userTyping = false;
}

bool AddressBar::giveUpTyping() {
    if (!m_userTyping)
        return false;
    m_userTyping = false;
    m_box->setEditText(m_pageAddress);
    return true;
}

void AddressBar::opened(const QString& text) {
    m_userTyping = false;
    m_flashTimer.stop();
    m_goLit = false;
    setGoColour(QString()); // the system's button face
    if (m_box->count() == 0 || m_box->itemText(m_box->count() - 1) != text)
        m_box->addItem(text);
    while (m_box->count() > mostListedAddresses)
        m_box->removeItem(0);
    m_box->setEditText(text);
}

void AddressBar::setListed(const QStringList& addresses) {
    const QString shown = m_box->currentText();
    m_box->clear();
    m_box->addItems(addresses);
    m_box->setEditText(shown);
}

void AddressBar::focusForTyping() {
    m_box->setFocus(Qt::ShortcutFocusReason);
    m_box->lineEdit()->selectAll();
}

void AddressBar::showConnection(const ConnectionRoad& road) {
    using K = ConnectionRoad::Kind;
    if (road.kind == K::None) {
        m_connection->setVisible(false);
        return;
    }
    QStyle::StandardPixmap picture = QStyle::SP_MessageBoxWarning;
    const char* themed = "security-low";
    if (road.kind == K::Local) {
        picture = QStyle::SP_ComputerIcon;
        themed = "computer";
    } else if (road.encryptedToTheEnd) {
        picture = QStyle::SP_DialogYesButton;
        themed = "security-high";
    } else if (road.kind == K::ProxyEncrypted) {
        picture = QStyle::SP_MessageBoxInformation;
        themed = "security-medium";
    }
    m_connection->setIcon(QIcon::fromTheme(QLatin1String(themed), style()->standardIcon(picture)));
    m_connection->setText(road.summary);
    m_connection->setToolTip(road.explanation);
    m_connection->setVisible(true);
    // The box's button for it: what a screen reader reads.
    for (QToolButton* button : m_box->lineEdit()->findChildren<QToolButton*>()) {
        if (button->defaultAction() != m_connection)
            continue;
        button->setObjectName(QStringLiteral("connectionIndicator"));
        button->setAccessibleName(road.summary);
        button->setAccessibleDescription(road.explanation);
    }
}

void AddressBar::layOutFor(int windowWidth) {
    m_label->setGeometry(twips(120), twips(1140) - rowTop, m_label->sizeHint().width(),
                         m_label->sizeHint().height());
    // GO sits at the right edge and the address box takes the width between: it grows with a wider
    // window, and in one narrower than the normal size it gives way, so both stay whole and usable.
    const int goX = windowWidth - twips(645) - 4;
    const int boxWidth = qMax(twips(900), goX - twips(105) - twips(960));
    m_box->setGeometry(twips(960), twips(1080) - rowTop, boxWidth, twips(360));
    m_go->setGeometry(qMax(goX, twips(960) + boxWidth + twips(105)), twips(1080) - rowTop, twips(645),
                      twips(360));
}

bool AddressBar::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_box || watched == m_box->lineEdit()) && event->type() == QEvent::KeyPress) {
        // Any key starts GO flashing; none opens the address by itself, but Enter when the user
        // asked for it (a choice in the list under the box is no such Enter: the list takes it).
        m_flashTimer.start();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_enterOpens)
                emit goClicked();
            return true;
        }
        // Escape, when the box itself gets it rather than the window's key.
        if (key == Qt::Key_Escape && giveUpTyping())
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void AddressBar::flash() {
    m_goLit = !m_goLit;
    setGoColour(m_goLit ? flashColour : QString());
}

void AddressBar::setGoColour(const QString& colour) {
    if (colour.isEmpty())
        m_go->setStyleSheet(QString());
    else
        m_go->setStyleSheet(QStringLiteral("QPushButton#goButton { background-color: %1; }").arg(colour));
}
