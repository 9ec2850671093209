#include "dialogs/historywindow.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include "core/messages.h"
#include "core/visithistory.h"

VisitTableModel::VisitTableModel(VisitHistory& history, QObject* parent)
    : QAbstractTableModel(parent), m_history(history) {
    connect(&m_history, &VisitHistory::changed, this, &VisitTableModel::refill);
    refill();
}

void VisitTableModel::setFilter(const QString& text) {
    m_filter = text.trimmed();
    refill();
}

void VisitTableModel::refill() {
    beginResetModel();
    m_rows.clear();
    const QList<Visit>& visits = m_history.visits();
    m_rows.reserve(visits.size());
    for (int i = int(visits.size()) - 1; i >= 0; --i) {
        const Visit& visit = visits.at(i);
        if (m_filter.isEmpty() || visit.title.contains(m_filter, Qt::CaseInsensitive) ||
            visit.address.contains(m_filter, Qt::CaseInsensitive))
            m_rows.append(i);
    }
    endResetModel();
}

const Visit& VisitTableModel::visitAt(int row) const {
    return m_history.visits().at(m_rows.at(row));
}

int VisitTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VisitTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VisitTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Visit& visit = visitAt(index.row());
    switch (index.column()) {
    case Title:
        return visit.title.isEmpty() ? visit.address : visit.title;
    case Address:
        return visit.address;
    case Time:
        return QLocale().toString(QDateTime::fromMSecsSinceEpoch(visit.when), QLocale::ShortFormat);
    }
    return {};
}

QVariant VisitTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Title:
        return tr("Title");
    case Address:
        return tr("Address");
    case Time:
        return tr("Visited");
    }
    return {};
}

HistoryWindow::HistoryWindow(VisitHistory& history, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), m_history(history), m_messages(messages) {
    setWindowTitle(tr("All history"));
    setObjectName(QStringLiteral("historyWindow"));
    resize(760, 480);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search the history"));
    m_search->setAccessibleName(tr("Search the history"));
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchLabel->setBuddy(m_search);

    m_model = new VisitTableModel(history, this);
    m_table = new QTableView(this);
    m_table->setAccessibleName(tr("Visits"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    // Rows of one height, columns of fixed widths: a history of any length opens at once.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(VisitTableModel::Title, 280);
    m_table->setColumnWidth(VisitTableModel::Address, 300);

    m_deleteOne = new QPushButton(tr("&Delete"), this);
    m_deleteDay = new QPushButton(tr("Delete the &day"), this);
    m_deleteAll = new QPushButton(tr("Delete &all"), this);
    auto* close = new QPushButton(tr("&Close"), this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_deleteOne);
    buttons->addWidget(m_deleteDay);
    buttons->addWidget(m_deleteAll);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    auto enableChoices = [this] {
        const bool chosen = m_table->selectionModel() && m_table->selectionModel()->hasSelection();
        m_deleteOne->setEnabled(chosen);
        m_deleteDay->setEnabled(chosen);
        m_deleteAll->setEnabled(!m_history.visits().isEmpty());
    };
    connect(m_search, &QLineEdit::textChanged, m_model, &VisitTableModel::setFilter);
    connect(m_model, &QAbstractItemModel::modelReset, this, enableChoices);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, enableChoices);
    connect(m_deleteOne, &QPushButton::clicked, this, [this] { deleteChosen(false); });
    connect(m_deleteDay, &QPushButton::clicked, this, [this] { deleteChosen(true); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        m_messages.ask(this, tr("Delete every visit of the history?"), tr("All history"), [this](bool yes) {
            if (yes)
                m_history.clear();
        });
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    enableChoices();
    m_search->setFocus();
}

void HistoryWindow::deleteChosen(bool wholeDay) {
    const QModelIndexList chosen = m_table->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return;
    const Visit visit = m_model->visitAt(chosen.first().row());
    if (wholeDay)
        m_history.removeDay(QDateTime::fromMSecsSinceEpoch(visit.when).date());
    else
        m_history.remove(visit);
}
