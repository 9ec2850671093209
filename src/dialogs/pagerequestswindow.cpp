#include "dialogs/pagerequestswindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "anonymity/requesttally.h"

PageRequestsWindow::PageRequestsWindow(std::weak_ptr<const RequestTally> tally, DisplayAddress displayAddress,
                                       QWidget* parent)
    : QDialog(parent), m_tally(std::move(tally)), m_displayAddress(std::move(displayAddress)) {
    setObjectName(QStringLiteral("pageRequestsWindow"));
    setWindowTitle(tr("Requests of this page"));
    resize(640, 360);
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);
    m_rerouted = new QLabel(this);
    m_rerouted->setObjectName(QStringLiteral("rerouted"));
    m_rerouted->setWordWrap(true);
    m_rerouted->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_rerouted);
    auto* stopsTitle = new QLabel(tr("&Blocked or refused, newest first:"), this);
    layout->addWidget(stopsTitle);
    m_stops = new QTreeWidget(this);
    m_stops->setObjectName(QStringLiteral("stopList"));
    m_stops->setAccessibleName(tr("Blocked or refused requests"));
    m_stops->setRootIsDecorated(false);
    m_stops->setUniformRowHeights(true); // the list may hold hundreds of rows
    m_stops->setHeaderLabels({tr("Kind"), tr("Address"), tr("Why")});
    m_stops->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_stops->header()->resizeSection(1, 300);
    stopsTitle->setBuddy(m_stops);
    layout->addWidget(m_stops, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_copy = new QPushButton(tr("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setToolTip(tr("Copy all of it as text"));
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setDefault(true);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // The text is made when it is asked for, not at each refresh.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (const std::shared_ptr<const RequestTally> tally = m_tally.lock())
            QGuiApplication::clipboard()->setText(tally->report(m_displayAddress));
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void PageRequestsWindow::refresh() {
    const std::shared_ptr<const RequestTally> shown = m_tally.lock();
    if (!shown)
        return;
    const RequestTally& tally = *shown;
    m_summary->setText(tally.spokenSummary());
    QStringList kinds;
    for (auto it = tally.reroutedByKind().cbegin(); it != tally.reroutedByKind().cend(); ++it)
        kinds << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    m_rerouted->setText(tr("Sent through the proxy in place of their own address: ") +
                        (kinds.isEmpty() ? QStringLiteral("none") : kinds.join(QStringLiteral(", "))));
    // Rebuilt whole: a few hundred rows at most, a few times a second at most.
    m_stops->setUpdatesEnabled(false);
    m_stops->clear();
    QList<QTreeWidgetItem*> rows;
    const auto& stops = tally.latestStops();
    rows.reserve(int(stops.size()));
    for (auto it = stops.crbegin(); it != stops.crend(); ++it)
        rows << new QTreeWidgetItem({it->kind, m_displayAddress(it->address), it->why});
    m_stops->addTopLevelItems(rows);
    m_stops->setUpdatesEnabled(true);
}
