#pragma once

// Window layouts are given in twips; the screen works in device-independent pixels.
constexpr int twipsPerPixel = 15;
constexpr int twips(int twips) {
    return twips / twipsPerPixel;
}
