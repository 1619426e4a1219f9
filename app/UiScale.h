// The UI scale factor from the screen's usable size: 2 on a large screen,
// 1.5 on a wide and tall one, else 1.
#pragma once

inline float ChooseUiScale(int cx, int cy) {
    if (cx >= 2401 && cy >= 1601) return 2.0F;
    if (cx < 1801) return 1.0F;
    return cy <= 1200 ? 1.0F : 1.5F;
}
