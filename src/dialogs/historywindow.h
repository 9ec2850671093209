#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

class Messages;
class QLineEdit;
class QPushButton;
class QTableView;
class VisitHistory;
struct Visit;

// Every visit of the visit history, newest first, as a table of title, address and time, kept to the
// visits whose title or address holds a text (case not told apart).
class VisitTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Title, Address, Time, ColumnCount };
    explicit VisitTableModel(VisitHistory& history, QObject* parent = nullptr);

    void setFilter(const QString& text);
    QString filter() const { return m_filter; }
    // The visit on a row.
    const Visit& visitAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refill();
    VisitHistory& m_history;
    QString m_filter;
    QList<int> m_rows; // indices into the history's visits
};

// Tools > "navigation history options" > "All history...": the visit history to search as one types,
// and to delete from: the visit chosen, the day of the visit chosen, or everything (after a question).
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(VisitHistory& history, Messages& messages, QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return m_search; }
    QTableView* table() const { return m_table; }
    VisitTableModel* model() const { return m_model; }

private:
    void deleteChosen(bool wholeDay);
    VisitHistory& m_history;
    Messages& m_messages;
    VisitTableModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_table = nullptr;
    QPushButton* m_deleteOne = nullptr;
    QPushButton* m_deleteDay = nullptr;
    QPushButton* m_deleteAll = nullptr;
};
