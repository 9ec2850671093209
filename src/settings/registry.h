#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

// String values in a small registry of keys and named values. There is no system registry on this
// platform, so the machine-wide root lives in an INI file in the first folder of $XDG_CONFIG_DIRS
// ($dir/Varlo/registry.ini, default /etc/xdg/Varlo/registry.ini): like the machine-wide root elsewhere,
// only an administrator may write it. A key path such as "Software\Vendor\Product" is a group path
// in that file; every value is a string.
namespace Registry {

// The machine-wide root handle; the only root this store holds. Other roots are refused.
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// Name under which a key's unnamed (default) value is kept in the file, as registry export files
// write it. A value really called "@" cannot be told apart from it and is refused.
inline const QString unnamedValueName = QStringLiteral("@");

// The file behind HKEY_LOCAL_MACHINE: the first absolute folder of $XDG_CONFIG_DIRS (default
// /etc/xdg) followed by "/Varlo/registry.ini".
QString registryFilePath();

// The path without one leading and without one trailing backslash; at most one of each is removed.
QString trimKeyPath(const QString& path);

// Creates the key (and every missing key above it) or opens it, and sets the string value called
// name to data; "*" and the empty name address the key's unnamed value. True when the value was
// written. False, without a message and leaving the file as it was, when the root is not
// HKEY_LOCAL_MACHINE, when the file or its folder cannot be written (no right to write there), when
// the file exists but cannot be read whole, or when the path or name cannot be kept in this store: a
// key path with an empty key name ("a\\b", or a second leading backslash), a "/" in a key name, a
// "/" or "\" in a value name, or the value name "@".
bool setRegistryString(quint32 root, const QString& path, const QString& name, const QString& data);

// Several values of one key, in one rewrite of the file: the names setRegistryString would refuse
// are skipped and the others written. The number of values that hold their data afterwards.
int setRegistryStrings(quint32 root, const QString& path, const QList<QPair<QString, QString>>& values);

} // namespace Registry
