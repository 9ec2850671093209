#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Internet-shortcut bookmark files: "<name>.url" in the bookmark folder, holding the lines
// "[InternetShortcut]" and "URL=<address>", each ended by CR LF. Files are only ever appended to.
namespace BookmarkFile {

// The names of the bookmark files in folder (pattern "*.url", hidden files too), sorted.
QStringList list(const QString& folder);

// The address a bookmark file opens: the value of the first "URL=" line of its [InternetShortcut]
// section, whatever the scheme (section and key in any letter case, blanks around the value left
// out; CR LF, LF or CR line ends). Our own files append a section per address, so a name added twice
// opens its older address; files made by other programs (other sections first, IDList=, IconFile=
// lines) open their address too. No value when the file is missing or holds no such line, or the
// line's value is empty.
std::optional<QString> address(const QString& path);
// The same rule on a file's bytes.
QString addressFromBytes(const QByteArray& bytes);

// Why a name cannot be a bookmark file name ("/", NUL, "." or ".." would leave the folder or not
// name a file), or empty when it can. Any other text, the empty one included, is taken as it is.
QString nameProblem(const QString& name);

// Appends the two lines for address to "<name>.url" in folder, creating folder and file as needed.
// Gives an empty text on success, else what went wrong; a refused name writes nothing, and a write
// that fails part-way leaves the file as it was (or removes it when this call created it).
QString append(const QString& folder, const QString& name, const QString& address);

} // namespace BookmarkFile
