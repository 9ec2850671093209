#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

// The program's picture: a globe with a dark mask across it, surfing without showing one's face.
// Drawn in code at any size, for the window icon, the desktop icons and the browser-button pictures
// (the hot one, shown while the pointer is over the button, is the same drawing in brighter colours).
QImage drawProgramPicture(const QColor& sea, const QColor& lines, const QColor& mask, int size = 32);

// The window icon: the picture in its usual colours at the usual icon sizes.
QIcon programIcon();
// The same in two steps, so the drawing can take place on another thread (any thread, once the
// application object exists) while the window's thread goes on: the pictures, then the icon made of
// them on the window's thread.
QList<QImage> drawProgramIconPictures();
QIcon programIcon(const QList<QImage>& pictures);

// The sizes of the desktop's icon theme folders the picture is installed at.
inline constexpr int programIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
