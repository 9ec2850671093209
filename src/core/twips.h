#pragma once

// Window layouts are given in twips; the screen works in device-independent pixels.
constexpr int TwipsPerPixel = 15;
constexpr int Twips(int twips) {
    return twips / TwipsPerPixel;
}
