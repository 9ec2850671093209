#pragma once

// Small helpers shared by the fuzz targets: turning the fuzzer's bytes into the texts and files the
// parsers are given in the program.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at NUL bytes into at most `parts` texts (missing ones are empty), read as UTF-8 the
// way the program reads files and remote answers.
inline QList<QString> texts(const uint8_t* data, size_t size, int parts) {
    QList<QByteArray> pieces = bytes(data, size).split('\0');
    QList<QString> texts;
    for (int i = 0; i < parts; ++i)
        texts.append(i < pieces.size() ? QString::fromUtf8(pieces.at(i)) : QString());
    return texts;
}

// A file of this process in the temporary folder, rewritten with the input at each run.
inline QString writeScratchFile(const char* name, const QByteArray& bytes) {
    const QString path = QDir::temp().filePath(
        QStringLiteral("varlo-fuzz-%1-%2").arg(QString::number(::getpid()), QString::fromLatin1(name)));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

} // namespace fuzz
