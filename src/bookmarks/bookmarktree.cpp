#include "bookmarks/bookmarktree.h"

#include "bookmarks/bookmarkfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace BookmarkTree {

namespace {
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString decodedEntities(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        char32_t code = 0;
        bool ok = true;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt(&ok, 10);
        else if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else if (name == QLatin1String("nbsp"))
            code = 0xA0;
        else
            ok = false;
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
            out += QString::fromUcs4(&code, 1);
        else
            out += match.captured(0);
    }
    out += text.mid(from);
    return out;
}

// What a name or an address from the file reads as: entities decoded, tags and extra blanks gone.
QString plainText(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return decodedEntities(QString(html).remove(tag)).simplified();
}

QString attribute(const QString& attributes, const QString& name) {
    const QRegularExpression value(
        QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = value.match(attributes);
    if (!match.hasMatch())
        return QString();
    for (int i = 1; i <= 3; ++i)
        if (match.capturedStart(i) >= 0)
            return match.captured(i);
    return QString();
}

bool isKeptAddress(const QString& address) {
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp") || scheme == QLatin1String("file");
}

Folder readFolder(const QString& path, const QString& name, int depth) {
    Folder folder;
    folder.name = name;
    const QDir dir(path);
    for (const QString& file : BookmarkFile::list(path)) {
        const QString filePath = dir.filePath(file);
        const std::optional<QString> address = BookmarkFile::address(filePath);
        if (!address)
            continue;
        const QFileInfo info(filePath);
        folder.bookmarks.append({file.chopped(4), *address, info.lastModified().toSecsSinceEpoch()});
    }
    if (depth >= maxDepth)
        return folder;
    const QStringList below = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& sub : below)
        folder.folders.append(readFolder(dir.filePath(sub), sub, depth + 1));
    return folder;
}

void writeHtml(const Folder& folder, int depth, QByteArray& out) {
    const QByteArray indent(4 * (depth + 1), ' ');
    for (const Folder& sub : folder.folders) {
        out += indent + "<DT><H3>" + escaped(sub.name).toUtf8() + "</H3>\n";
        out += indent + "<DL><p>\n";
        writeHtml(sub, depth + 1, out);
        out += indent + "</DL><p>\n";
    }
    for (const Bookmark& bookmark : folder.bookmarks) {
        out += indent + "<DT><A HREF=\"" + escaped(bookmark.address).toUtf8() + '"';
        if (bookmark.added > 0)
            out += " ADD_DATE=\"" + QByteArray::number(bookmark.added) + '"';
        out += '>' + escaped(bookmark.name).toUtf8() + "</A>\n";
    }
}

// The name a bookmark takes in dir: its own, or "name (2)"... when another address has it; empty
// when the same address is there under that name already.
QString freeName(const QDir& dir, const QString& name, const QString& address, bool* present) {
    *present = false;
    for (int number = 1; number < 1000; ++number) {
        const QString candidate = number == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(number);
        const QString path = dir.filePath(candidate + QLatin1String(".url"));
        if (!QFileInfo::exists(path))
            return candidate;
        if (BookmarkFile::address(path) == address) {
            *present = true;
            return QString();
        }
    }
    return QString();
}

int writeFolder(const QDir& dir, const Folder& folder, int depth, QStringList& problems) {
    int written = 0;
    for (const Bookmark& bookmark : folder.bookmarks) {
        QString address = bookmark.address;
        address.remove(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
        const QString name =
            safeName(bookmark.name,
                     QUrl(address).host().isEmpty() ? QStringLiteral("Bookmark") : QUrl(address).host());
        bool present = false;
        const QString free = freeName(dir, name, address, &present);
        if (present)
            continue;
        const QString problem =
            free.isEmpty() ? QCoreApplication::translate("BookmarkTree", "no free name for %1").arg(name)
                           : BookmarkFile::append(dir.path(), free, address);
        if (problem.isEmpty())
            ++written;
        else if (problems.size() < 5)
            problems.append(problem);
    }
    for (const Folder& sub : folder.folders) {
        // Deeper folders than the tree keeps give their bookmarks to the deepest one kept.
        if (depth >= maxDepth) {
            written += writeFolder(dir, sub, depth, problems);
            continue;
        }
        const QString name = safeName(sub.name, QStringLiteral("Folder"));
        if (!dir.mkpath(name)) {
            if (problems.size() < 5)
                problems.append(
                    QCoreApplication::translate("BookmarkTree", "the folder %1 cannot be made").arg(name));
            continue;
        }
        written += writeFolder(QDir(dir.filePath(name)), sub, depth + 1, problems);
    }
    return written;
}
} // namespace

int Folder::count() const {
    int all = int(bookmarks.size());
    for (const Folder& folder : folders)
        all += folder.count();
    return all;
}

Folder read(const QString& root) {
    return readFolder(root, QString(), 0);
}

QByteArray toHtml(const Folder& tree) {
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<!-- This is an automatically generated file.\n"
                     "     It will be read and overwritten.\n"
                     "     DO NOT EDIT! -->\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n"
                     "<H1>Bookmarks</H1>\n"
                     "<DL><p>\n";
    writeHtml(tree, 0, out);
    out += "</DL><p>\n";
    return out;
}

Folder fromHtml(const QByteArray& html, int* skipped) {
    if (skipped)
        *skipped = 0;
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression token(QStringLiteral("<(/?)(DL|H3|A)\\b([^>]*)>"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<Folder> open; // the folders being read, the outermost first
    Folder root;
    QString folderName;
    bool nameSeen = false;
    auto closeOne = [&] {
        Folder done = open.takeLast();
        if (!open.isEmpty()) {
            open.last().folders.append(done);
            return;
        }
        // The outermost list is the file's top: its folders and bookmarks are the tree's own.
        root.folders.append(done.folders);
        root.bookmarks.append(done.bookmarks);
    };
    for (QRegularExpressionMatchIterator it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool closing = !match.captured(1).isEmpty();
        const QString tag = match.captured(2).toUpper();
        if (tag == QLatin1String("DL")) {
            if (closing) {
                if (!open.isEmpty())
                    closeOne();
            } else {
                Folder folder;
                if (!open.isEmpty())
                    folder.name = nameSeen ? folderName : QStringLiteral("Folder");
                open.append(folder);
            }
            nameSeen = false;
            continue;
        }
        if (closing)
            continue;
        // The text up to the closing tag is the folder's or the bookmark's name.
        const QString end = QStringLiteral("</") + tag;
        const qsizetype stop = text.indexOf(end, match.capturedEnd(), Qt::CaseInsensitive);
        const QString inner = text.mid(match.capturedEnd(), stop < 0 ? 0 : stop - match.capturedEnd());
        if (tag == QLatin1String("H3")) {
            folderName = plainText(inner);
            nameSeen = true;
            continue;
        }
        const QString address =
            decodedEntities(attribute(match.captured(3), QStringLiteral("HREF"))).trimmed();
        if (!isKeptAddress(address)) {
            if (skipped && !address.isEmpty())
                ++*skipped;
            continue;
        }
        Bookmark bookmark{plainText(inner), address,
                          attribute(match.captured(3), QStringLiteral("ADD_DATE")).toLongLong()};
        if (open.isEmpty())
            root.bookmarks.append(bookmark);
        else
            open.last().bookmarks.append(bookmark);
    }
    while (!open.isEmpty())
        closeOne();
    return root;
}

QString safeName(const QString& text, const QString& fallback) {
    QString name = text.simplified();
    name.replace(QRegularExpression(QStringLiteral("[/\\r\\n\\x{0}]")), QStringLiteral("-"));
    name = name.left(150).trimmed();
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    if (name.isEmpty())
        return fallback.isEmpty() ? QStringLiteral("Bookmark") : safeName(fallback, QString());
    return name;
}

int write(const QString& root, const Folder& tree, QString* problem) {
    QStringList problems;
    QDir dir(root);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (problem)
            *problem = QCoreApplication::translate("BookmarkTree", "the bookmark folder cannot be made");
        return 0;
    }
    const int written = writeFolder(dir, tree, 0, problems);
    if (problem)
        *problem = problems.join(QStringLiteral("; "));
    return written;
}

namespace {
// path under root, or empty when it would leave root (or is root itself).
QString inside(const QString& root, const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean == QLatin1String(".") || clean.startsWith(QLatin1Char('/')) ||
        clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")))
        return QString();
    return QDir(root).filePath(clean);
}

QString nameInUse(const QString& name) {
    return QCoreApplication::translate("BookmarkTree", "\"%1\" is taken already in that folder.").arg(name);
}

void addFiles(const QString& root, const QString& relative, int depth, QStringList& out) {
    const QDir dir(relative.isEmpty() ? root : QDir(root).filePath(relative));
    const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
    for (const QString& file : BookmarkFile::list(dir.path()))
        out.append(prefix + file);
    if (depth >= maxDepth)
        return;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        addFiles(root, prefix + sub, depth + 1, out);
}

// Removes the bookmark files and the folders left empty under path; true when path itself went.
bool removeBookmarksUnder(const QString& path) {
    QDir dir(path);
    for (const QString& file : BookmarkFile::list(path))
        dir.remove(file);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removeBookmarksUnder(dir.filePath(sub));
    return QDir().rmdir(path);
}
} // namespace

QString rename(const QString& root, const QString& path, const QString& name) {
    const QString from = inside(root, path);
    const QFileInfo info(from);
    if (from.isEmpty() || !info.exists())
        return QCoreApplication::translate("BookmarkTree", "The bookmark is not there any more.");
    const QString trimmed = name.trimmed();
    const QString problem = BookmarkFile::nameProblem(trimmed);
    if (!problem.isEmpty())
        return problem;
    if (trimmed.isEmpty())
        return QCoreApplication::translate("BookmarkTree", "A name cannot be empty.");
    const QString target = info.isDir() ? trimmed : trimmed + QLatin1String(".url");
    const QString to = info.dir().filePath(target);
    if (to == from)
        return QString();
    if (QFileInfo::exists(to))
        return nameInUse(trimmed);
    return QFile::rename(from, to) ? QString()
                                   : QCoreApplication::translate("BookmarkTree", "\"%1\" cannot be renamed.")
                                         .arg(info.fileName());
}

QString move(const QString& root, const QString& path, const QString& toFolder) {
    const QString from = inside(root, path);
    const QString folder = toFolder.isEmpty() ? root : inside(root, toFolder);
    const QFileInfo info(from);
    if (from.isEmpty() || !info.exists())
        return QCoreApplication::translate("BookmarkTree", "The bookmark is not there any more.");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QCoreApplication::translate("BookmarkTree", "That folder is not there any more.");
    const QString cleanFrom = QDir::cleanPath(from);
    const QString cleanTo = QDir::cleanPath(folder);
    if (info.isDir() && (cleanTo == cleanFrom || cleanTo.startsWith(cleanFrom + QLatin1Char('/'))))
        return QCoreApplication::translate("BookmarkTree", "A folder cannot go into itself.");
    const QString to = QDir(folder).filePath(info.fileName());
    if (QDir::cleanPath(to) == cleanFrom)
        return QString();
    if (QFileInfo::exists(to))
        return nameInUse(info.isDir() ? info.fileName() : info.completeBaseName());
    return QFile::rename(from, to)
               ? QString()
               : QCoreApplication::translate("BookmarkTree", "\"%1\" cannot be moved.").arg(info.fileName());
}

QString remove(const QString& root, const QString& path) {
    const QString target = inside(root, path);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists())
        return QString(); // gone already
    if (!info.isDir())
        return QFile::remove(target)
                   ? QString()
                   : QCoreApplication::translate("BookmarkTree", "\"%1\" cannot be deleted.")
                         .arg(info.completeBaseName());
    if (!removeBookmarksUnder(target))
        return QStringLiteral(
                   "The folder \"%1\" holds files other than bookmarks: they and the folder are kept.")
            .arg(info.fileName());
    return QString();
}

QString makeFolder(const QString& root, const QString& inFolder, const QString& name, QString* made) {
    const QString parent = inFolder.isEmpty() ? root : inside(root, inFolder);
    if (parent.isEmpty() || !QDir().mkpath(parent))
        return QCoreApplication::translate("BookmarkTree", "That folder is not there any more.");
    const QString base = safeName(name, QCoreApplication::translate("BookmarkTree", "New folder"));
    for (int number = 1; number < 1000; ++number) {
        const QString candidate = number == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(number);
        if (QFileInfo::exists(QDir(parent).filePath(candidate)))
            continue;
        if (!QDir(parent).mkdir(candidate))
            return QCoreApplication::translate("BookmarkTree", "The folder cannot be made.");
        if (made)
            *made = inFolder.isEmpty() ? candidate : inFolder + QLatin1Char('/') + candidate;
        return QString();
    }
    return QCoreApplication::translate("BookmarkTree", "The folder cannot be made.");
}

QStringList files(const QString& root) {
    QStringList out;
    addFiles(root, QString(), 0, out);
    return out;
}

} // namespace BookmarkTree
