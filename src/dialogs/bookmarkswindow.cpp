#include "dialogs/bookmarkswindow.h"

#include "bookmarks/bookmarktree.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "core/wholefile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// A bookmark file bigger than this is no bookmark file.
constexpr qint64 importLimit = 64 * 1024 * 1024;

QString joined(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

void addRows(QStandardItem* parent, const BookmarkTree::Folder& folder, const QString& path,
             const QIcon& folderIcon, QList<QPair<QString, QString>>& folders, int depth) {
    for (const BookmarkTree::Folder& sub : folder.folders) {
        const QString subPath = joined(path, sub.name);
        auto* name = new QStandardItem(folderIcon, sub.name);
        name->setData(subPath, BookmarksWindow::PathRole);
        name->setData(true, BookmarksWindow::FolderRole);
        auto* address = new QStandardItem;
        address->setEditable(false);
        parent->appendRow({name, address});
        folders.append({subPath, QString(2 * (depth + 1), QLatin1Char(' ')) + sub.name});
        addRows(name, sub, subPath, folderIcon, folders, depth + 1);
    }
    for (const BookmarkTree::Bookmark& bookmark : folder.bookmarks) {
        auto* name = new QStandardItem(bookmark.name);
        name->setData(joined(path, bookmark.name + QLatin1String(".url")), BookmarksWindow::PathRole);
        name->setData(false, BookmarksWindow::FolderRole);
        auto* address = new QStandardItem(bookmark.address);
        address->setEditable(false);
        parent->appendRow({name, address});
    }
}

QStandardItem* findPath(QStandardItem* parent, const QString& path) {
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* item = parent->child(row);
        if (item->data(BookmarksWindow::PathRole).toString() == path)
            return item;
        if (QStandardItem* found = findPath(item, path))
            return found;
    }
    return nullptr;
}
} // namespace

BookmarksWindow::BookmarksWindow(const QString& root, Messages& messages, FileChooser& files,
                                 std::function<void()> changed, QWidget* parent)
    : QWidget(parent, Qt::Window), m_root(root), m_messages(messages), m_files(files),
      m_changed(std::move(changed)) {
    setObjectName(QStringLiteral("BookmarksWindow"));
    setWindowTitle(tr("Bookmarks"));
    resize(680, 460);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({tr("Name"), tr("Address")});
    m_tree = new QTreeView(this);
    m_tree->setAccessibleName(tr("Bookmarks"));
    m_tree->setModel(m_model);
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->header()->resizeSection(0, 260);

    auto* newFolder = new QPushButton(tr("New &folder"), this);
    m_rename = new QPushButton(tr("&Rename"), this);
    m_delete = new QPushButton(tr("&Delete"), this);
    m_moveTo = new QComboBox(this);
    m_moveTo->setAccessibleName(tr("Move to folder"));
    m_move = new QPushButton(tr("&Move"), this);
    m_move->setAccessibleName(tr("Move to the folder chosen"));
    auto* importButton = new QPushButton(tr("&Import\u2026"), this);
    importButton->setAccessibleName(tr("Import a bookmark file"));
    auto* exportButton = new QPushButton(tr("&Export\u2026"), this);
    exportButton->setAccessibleName(tr("Export to a bookmark file"));
    auto* close = new QPushButton(tr("&Close"), this);

    auto* changes = new QHBoxLayout;
    changes->addWidget(newFolder);
    changes->addWidget(m_rename);
    changes->addWidget(m_delete);
    changes->addStretch(1);
    auto* moveLabel = new QLabel(tr("Move &to:"), this);
    moveLabel->setBuddy(m_moveTo);
    changes->addWidget(moveLabel);
    changes->addWidget(m_moveTo);
    changes->addWidget(m_move);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(importButton);
    fileRow->addWidget(exportButton);
    fileRow->addStretch(1);
    fileRow->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(changes);
    layout->addLayout(fileRow);

    connect(newFolder, &QPushButton::clicked, this, [this] {
        QString made;
        const QString problem = BookmarkTree::makeFolder(m_root, chosenFolder(), tr("New folder"), &made);
        afterChange(problem, made);
        if (QStandardItem* item = itemOf(made))
            m_tree->edit(item->index());
    });
    connect(m_rename, &QPushButton::clicked, this, [this] {
        if (QStandardItem* item = itemOf(chosenPath()))
            m_tree->edit(item->index());
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const QString path = chosenPath();
        QStandardItem* item = itemOf(path);
        if (!item)
            return;
        if (!item->data(FolderRole).toBool()) {
            afterChange(BookmarkTree::remove(m_root, path));
            return;
        }
        m_messages.ask(this, tr("Delete the folder \"%1\" and every bookmark in it?").arg(item->text()),
                       tr("Bookmarks"), [this, path](bool yes) {
                           if (yes)
                               afterChange(BookmarkTree::remove(m_root, path));
                       });
    });
    connect(m_move, &QPushButton::clicked, this, [this] {
        const QString path = chosenPath();
        const QString to = m_moveTo->currentData().toString();
        const QString name = path.section(QLatin1Char('/'), -1);
        afterChange(BookmarkTree::move(m_root, path, to), joined(to, name));
    });
    connect(importButton, &QPushButton::clicked, this, &BookmarksWindow::importFile);
    connect(exportButton, &QPushButton::clicked, this, &BookmarksWindow::exportFile);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A name edited in place renames the file or the folder.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (m_filling || item->column() != 0)
            return;
        const QString path = item->data(PathRole).toString();
        const QString folder =
            path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
        const bool isFolder = item->data(FolderRole).toBool();
        const QString name = item->text().trimmed();
        // The rows are made again after the change: not while the model is still telling of this one.
        QTimer::singleShot(0, this, [this, path, folder, isFolder, name] {
            const QString problem = BookmarkTree::rename(m_root, path, name);
            afterChange(problem, problem.isEmpty()
                                     ? joined(folder, isFolder ? name : name + QLatin1String(".url"))
                                     : path);
        });
    });
    refresh();
}

QStandardItem* BookmarksWindow::itemOf(const QString& path) const {
    return path.isEmpty() ? nullptr : findPath(m_model->invisibleRootItem(), path);
}

void BookmarksWindow::refresh() {
    const QString chosen = chosenPath();
    QList<QPair<QString, QString>> folders{{QString(), tr("Bookmarks (the top)")}};
    m_filling = true;
    m_model->removeRows(0, m_model->rowCount());
    addRows(m_model->invisibleRootItem(), BookmarkTree::read(m_root), QString(),
            style()->standardIcon(QStyle::SP_DirIcon), folders, 0);
    m_filling = false;
    m_tree->expandAll();
    m_moveTo->clear();
    for (const auto& folder : folders)
        m_moveTo->addItem(folder.second, folder.first);
    if (QStandardItem* item = itemOf(chosen))
        m_tree->setCurrentIndex(item->index());
    const bool any = m_model->rowCount() > 0;
    m_rename->setEnabled(any);
    m_delete->setEnabled(any);
    m_move->setEnabled(any);
}

QString BookmarksWindow::chosenPath() const {
    const QModelIndex current = m_tree->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0).data(PathRole).toString() : QString();
}

QString BookmarksWindow::chosenFolder() const {
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return QString();
    const QModelIndex name = current.siblingAtColumn(0);
    const QString path = name.data(PathRole).toString();
    if (name.data(FolderRole).toBool())
        return path;
    return path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
}

void BookmarksWindow::report(const QString& problem) {
    m_messages.showMessage(this, problem, tr("Bookmarks"), Messages::Icon::Critical);
}

void BookmarksWindow::afterChange(const QString& problem, const QString& choose) {
    refresh();
    if (QStandardItem* item = itemOf(choose))
        m_tree->setCurrentIndex(item->index());
    m_changed();
    if (!problem.isEmpty())
        report(problem);
}

void BookmarksWindow::importFile() {
    FileChooser::Options options;
    options.title = tr("Import bookmarks");
    options.filter = tr("Bookmark files (*.html *.htm);;All files (*)");
    const QString path = m_files.openFileName(this, options);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > importLimit) {
        report(tr("%1 cannot be read as a bookmark file.").arg(path));
        return;
    }
    int skipped = 0;
    const BookmarkTree::Folder tree = BookmarkTree::fromHtml(file.read(importLimit), &skipped);
    if (tree.count() == 0 && tree.folders.isEmpty()) {
        report(tr("%1 holds no bookmarks.").arg(path));
        return;
    }
    QString problem;
    const int written = BookmarkTree::write(m_root, tree, &problem);
    afterChange(QString());
    QString said = tr("%n bookmark(s) imported.", nullptr, written);
    if (skipped > 0)
        said +=
            QLatin1Char(' ') + tr("%n left out (addresses that are scripts or queries).", nullptr, skipped);
    if (!problem.isEmpty())
        said += QLatin1Char(' ') + tr("Not written: %1.").arg(problem);
    m_messages.showMessage(this, said, tr("Bookmarks"), Messages::Icon::Information);
}

void BookmarksWindow::exportFile() {
    FileChooser::Options options;
    options.title = tr("Export bookmarks");
    options.filter = tr("Bookmark files (*.html)");
    options.defaultSuffix = QStringLiteral("html");
    options.directory = QDir::home().filePath(QStringLiteral("bookmarks.html"));
    const QString path = m_files.saveFileName(this, options);
    if (path.isEmpty())
        return;
    const BookmarkTree::Folder tree = BookmarkTree::read(m_root);
    QString why;
    if (!writeWholeFile(path, BookmarkTree::toHtml(tree), &why)) {
        report(tr("The bookmarks could not be written to %1: %2").arg(path, why));
        return;
    }
    m_messages.showMessage(this, tr("%n bookmark(s) exported to %1.", nullptr, tree.count()).arg(path),
                           tr("Bookmarks"), Messages::Icon::Information);
}
