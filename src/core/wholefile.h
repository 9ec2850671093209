#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path whole or not at all: into a new file beside it, every write and the flush to
// disk checked, and only then in the old file's place. On failure the old file stays as it was, no
// scratch file is left, and why (in plain words, e.g. "the disk is full") goes to why.
// These are the program's own files (settings, history, bookmarks, generated pages): the file is
// readable by its owner only, and so is every folder made for it (makePrivateFolder).
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// Makes folder and the folders above it that do not exist yet, each of those readable by its owner
// only (0700); folders that exist already keep their rights. False when it cannot be made.
bool makePrivateFolder(const QString& folder);

// Gives folder and everything below it to its owner alone: folders 0700, files 0600. Mends what an
// older version (or a loose umask) left open; links are neither followed nor changed.
void keepToOwner(const QString& folder);

// Removes what saves interrupted by a killed program left beside path (its name and six more
// characters, as the scratch files are named), when older than a minute: another running instance may
// be saving now.
void removeLeftoverScratchFiles(const QString& path);
