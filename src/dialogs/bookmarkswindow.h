#pragma once

#include <QWidget>
#include <functional>

class FileChooser;
class Messages;
class QComboBox;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// Tools > "Bookmarks...": the bookmark folder as a tree of folders and bookmarks, to rename (in
// place), move to another folder, delete, and make folders in; and the bookmark file of other
// browsers (bookmarks.html) to import from and export to. changed runs after each change, so the
// windows' bookmark lists read the folder again.
class BookmarksWindow : public QWidget {
    Q_OBJECT
public:
    // Item data: the path relative to the bookmark folder, and whether the row is a folder.
    enum Role { PathRole = Qt::UserRole + 1, FolderRole };

    BookmarksWindow(const QString& root, Messages& messages, FileChooser& files,
                    std::function<void()> changed, QWidget* parent = nullptr);

    QTreeView* tree() const { return m_tree; }
    QStandardItemModel* model() const { return m_model; }
    // The row of that path, or null.
    QStandardItem* itemOf(const QString& path) const;
    // Reads the folder again, keeping the row chosen where it can.
    void refresh();

    void importFile();
    void exportFile();

private:
    QString chosenPath() const;
    // The folder the chosen row is in (or is): where new folders go.
    QString chosenFolder() const;
    void report(const QString& problem);
    void afterChange(const QString& problem, const QString& choose = QString());
    void fillFolderChoices();

    QString m_root;
    Messages& m_messages;
    FileChooser& m_files;
    std::function<void()> m_changed;
    QTreeView* m_tree = nullptr;
    QStandardItemModel* m_model = nullptr;
    QComboBox* m_moveTo = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_move = nullptr;
    bool m_filling = false;
};
