#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path whole or not at all: into a new file beside it, every write and the flush to
// disk checked, and only then in the old file's place. On failure the old file stays as it was, no
// scratch file is left, and why (in plain words, e.g. "the disk is full") goes to why.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// Removes what saves interrupted by a killed program left beside path (its name and six more
// characters, as the scratch files are named), when older than a minute: another running instance may
// be saving now.
void removeLeftoverScratchFiles(const QString& path);
