// Draws the two pictures of the platform-browser button, Icon.ico and hoticon.ico, the application
// icon varlo.png (128x128) and the desktop icons hicolor/<N>x<N>/apps/varlo.png into the folder given
// on the command line. Run by the build, so that the pictures sit beside the executable.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "app/programicon.h"

namespace {
// The format is passed explicitly, so the file suffix does not decide it. A failure is reported on
// stderr with the writer's reason, and the false result becomes exit code 1 in main.
bool writeIcon(const QImage& image, const QString& path, const char* format = "ico") {
    QImageWriter writer(path, format);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "varlo-iconmaker: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: varlo-iconmaker OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath())) {
        std::fprintf(stderr, "varlo-iconmaker: cannot make %s\n", argv[1]);
        return 1;
    }
    // The && chain stops at the first picture that cannot be written, so the later ones are not
    // attempted. The two .ico pictures pass no size and take the default of drawProgramPicture.
    const bool ok = writeIcon(drawProgramPicture(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4),
                                                 QColor(0x20, 0x20, 0x28)),
                              folder.filePath(QStringLiteral("Icon.ico"))) &&
                    writeIcon(drawProgramPicture(QColor(0x3d, 0x9b, 0xf0), QColor(0xff, 0xf2, 0xb0),
                                                 QColor(0x1a, 0x1a, 0x1a)),
                              folder.filePath(QStringLiteral("hoticon.ico"))) &&
                    writeIcon(drawProgramPicture(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4),
                                                 QColor(0x20, 0x20, 0x28), 128),
                              folder.filePath(QStringLiteral("varlo.png")), "png");
    // Kept apart from ok, so the desktop icons are still attempted when one of the pictures above
    // failed.
    bool sized = true;
    for (int size : programIconSizes) {
        const QString sub = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        // After one failure sized stays false, and the short circuit skips the remaining sizes.
        // The folder comes first because QImageWriter does not create it; a size of 48 would give
        // hicolor/48x48/apps.
        sized = sized && QDir().mkpath(folder.filePath(sub)) &&
                writeIcon(drawProgramPicture(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4),
                                             QColor(0x20, 0x20, 0x28), size),
                          folder.filePath(sub + QStringLiteral("/varlo.png")), "png");
    }
    return ok && sized ? 0 : 1;
}
