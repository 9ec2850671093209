/*
 * Paints a masked globe as vector shapes on a transparent square, once for each entry in
 * programIconSizes, and gathers the results into one multi-size icon. Painting needs only QImage,
 * which works off the GUI thread; the QPixmap conversion is kept apart because it belongs on the
 * GUI thread.
 */
#include "app/programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage drawProgramPicture(const QColor& sea, const QColor& lines, const QColor& mask, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the corners outside the globe need this clearing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at size 16 the factor is 0.5, so the 1.5 outline is 0.75 pixel wide.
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
    // Subtracting the eyes leaves real holes, through which the globe already painted beneath
    // shows.
    painter.drawPath(band.subtracted(eyes));
    painter.end();
    return image;
}

QList<QImage> drawProgramIconPictures() {
    QList<QImage> pictures;
    for (int size : programIconSizes)
        pictures.append(drawProgramPicture(QColor(0x2a, 0x6f, 0xb8), QColor(0xb8, 0xd8, 0xf4),
                                           QColor(0x20, 0x20, 0x28), size));
    return pictures;
}

QIcon programIcon(const QList<QImage>& pictures) {
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

QIcon programIcon() {
    return programIcon(drawProgramIconPictures());
}
