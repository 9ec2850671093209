#pragma once

#include <optional>

// Whether Num Lock is on, where the display server tells; no value elsewhere (offscreen, Wayland).
std::optional<bool> numLockIsOn();
