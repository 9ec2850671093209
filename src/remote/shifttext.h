#pragma once

#include <QString>

// The scrambler of the stored proxy prefix: each character's 8-bit (Latin-1) code moved by shift,
// up (direction 0) or down (direction 1). Any other direction gives the empty text.
// It hides the prefix from a casual look at the settings file; it is not encryption.
QString shiftText(const QString& text, qint32 shift, qint32 direction);

// The shift the program uses in every call.
constexpr qint32 proxyShiftKey = 3;

// Longest text the scrambler takes; longer input gives the empty text.
constexpr int shiftTextMaxLength = 20000;

// True when every character of text has a code from 0 to 255.
bool isEightBit(const QString& text);
