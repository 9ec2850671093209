#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Internet-shortcut bookmark files: "<name>.url" in the bookmark folder, holding the lines
// "[InternetShortcut]" and "URL=<address>", each ended by CR LF. Files are only ever appended to.
namespace BookmarkFile {

// The names of the bookmark files in folder (pattern "*.url", hidden files too), sorted.
QStringList List(const QString& folder);

// The address a bookmark file opens: the line used is the first, or the second when the first is
// not empty and more follow; from its first "http://" (or its start when it has none) at most its
// length less one characters. No value when the file is missing, empty, or the line used is empty.
std::optional<QString> Address(const QString& path);
// The same rule on lines already read.
QString AddressFromLines(const QStringList& lines);

// Why a name cannot be a bookmark file name ("/", NUL, "." or ".." would leave the folder or not
// name a file), or empty when it can. Any other text, the empty one included, is taken as it is.
QString NameProblem(const QString& name);

// Appends the two lines for address to "<name>.url" in folder, creating folder and file as needed.
// Gives an empty text on success, else what went wrong; a refused name writes nothing, and a write
// that fails part-way leaves the file as it was (or removes it when this call created it).
QString Append(const QString& folder, const QString& name, const QString& address);

} // namespace BookmarkFile
