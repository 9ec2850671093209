// Draws the two pictures of the platform-browser button, Icon.ico and hoticon.ico, and the
// application icon varlo.png (128x128, for the desktop menu) into the folder given on the command
// line. Run by the build, so that the pictures sit beside the executable.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {
// A globe with a dark mask across it: surfing without showing one's face. The hot picture, shown
// while the pointer is over the button, is the same drawing in brighter colours.
QImage drawButton(const QColor& sea, const QColor& lines, const QColor& mask, int size = 32) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0); // drawn on a 32-unit grid

    const QRectF globe(2, 2, 28, 28);
    painter.setPen(QPen(sea.darker(160), 1.5));
    painter.setBrush(sea);
    painter.drawEllipse(globe);
    painter.setPen(QPen(lines, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(9, 2, 14, 28));
    painter.drawLine(QPointF(16, 2), QPointF(16, 30));
    painter.drawLine(QPointF(4, 10), QPointF(28, 10));
    painter.drawLine(QPointF(4, 22), QPointF(28, 22));

    QPainterPath band;
    band.moveTo(3, 13);
    band.cubicTo(10, 11, 22, 11, 29, 13);
    band.lineTo(28, 19);
    band.cubicTo(22, 21, 18, 20, 16, 18);
    band.cubicTo(14, 20, 10, 21, 4, 19);
    band.closeSubpath();
    QPainterPath eyes;
    eyes.addEllipse(QRectF(8.5, 13.5, 5, 3));
    eyes.addEllipse(QRectF(18.5, 13.5, 5, 3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mask);
    painter.drawPath(band.subtracted(eyes));
    painter.end();
    return image;
}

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
    const bool ok =
        writeIcon(drawButton(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4), QColor(0x20, 0x20, 0x28)),
                  folder.filePath(QStringLiteral("Icon.ico"))) &&
        writeIcon(drawButton(QColor(0x3d, 0x9b, 0xf0), QColor(0xff, 0xf2, 0xb0), QColor(0x1a, 0x1a, 0x1a)),
                  folder.filePath(QStringLiteral("hoticon.ico"))) &&
        writeIcon(
            drawButton(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4), QColor(0x20, 0x20, 0x28), 128),
            folder.filePath(QStringLiteral("varlo.png")), "png");
    return ok ? 0 : 1;
}
