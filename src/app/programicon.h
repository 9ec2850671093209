#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

// The program's picture: a globe with a dark mask across it, surfing without showing one's face.
// Drawn in code at any size, for the window icon, the desktop icons and the browser-button pictures
// (the hot one, shown while the pointer is over the button, is the same drawing in brighter colours).
QImage DrawProgramPicture(const QColor& sea, const QColor& lines, const QColor& mask, int size = 32);

// The window icon: the picture in its usual colours at the usual icon sizes.
QIcon ProgramIcon();

// The sizes of the desktop's icon theme folders the picture is installed at.
inline constexpr int ProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
