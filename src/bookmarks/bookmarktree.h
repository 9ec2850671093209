#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The bookmark folder as a tree: its ".url" files, and its sub-folders as bookmark folders (each
// holding ".url" files and folders of its own), so the files stay the store. Also the bookmark file
// every browser reads and writes (the Netscape bookmark format, "bookmarks.html"), both ways.
namespace BookmarkTree {

struct Bookmark {
    QString name;     // the file name without ".url"
    QString address;  // what it opens
    qint64 added = 0; // seconds since 1970 (from the file's time, or the imported file's ADD_DATE)
};

struct Folder {
    QString name;
    QList<Folder> folders;
    QList<Bookmark> bookmarks;
    // Bookmarks in this folder and all below it.
    int count() const;
};

// Folders this deep below the bookmark folder are read and written; deeper ones are left out.
inline constexpr int maxDepth = 8;

// The tree under root: the ".url" files that open an address, by name, then the folders (hidden ones
// and links left out), by name.
Folder read(const QString& root);

// The tree as a Netscape bookmark file (UTF-8, names and addresses HTML-escaped).
QByteArray toHtml(const Folder& tree);

// The tree a Netscape bookmark file holds (as Firefox, Chromium and others write it: <DL> lists of
// <DT><H3> folders and <DT><A HREF> bookmarks). Addresses other than http, https, ftp and file
// (bookmarklets, "place:" queries) are left out and counted in skipped. Anything unreadable gives
// an empty tree.
Folder fromHtml(const QByteArray& html, int* skipped = nullptr);

// A text from outside made a name that stays in its folder: "/", NUL, CR, LF turned into "-", a
// leading "." (hidden, or "." and "..") given a "_", cut to 150 characters; empty gives fallback.
QString safeName(const QString& text, const QString& fallback);

// Writes tree's bookmarks into root, folder by folder (made as needed): a bookmark whose name is
// taken by another address gets "name (2)" and so on; one already there with the same address is
// not written again. Gives the number written; what could not be written is said in problem.
int write(const QString& root, const Folder& tree, QString* problem = nullptr);

// Changes made in the bookmarks window. Paths are relative to root ("Travel/Paris.url", "Travel");
// each gives an empty text on success, else what went wrong in plain words (nothing changed then).
// A bookmark is renamed to name + ".url", a folder to name; a name is refused as BookmarkFile refuses
// one, and so is a name that is taken.
QString rename(const QString& root, const QString& path, const QString& name);
// Into the folder toFolder ("" is root itself), under the same name.
QString move(const QString& root, const QString& path, const QString& toFolder);
// A bookmark file, or a folder with the bookmarks and folders in it (anything else found there stays,
// and so does the folder then).
QString remove(const QString& root, const QString& path);
// A new, empty folder in inFolder: name, or "name (2)"... when taken; its path goes into made.
QString makeFolder(const QString& root, const QString& inFolder, const QString& name,
                   QString* made = nullptr);
// The bookmark files of root and of its folders, as paths relative to root: root's own first (as
// BookmarkFile::list gives them), then each folder's, folder by folder.
QStringList files(const QString& root);

} // namespace BookmarkTree
