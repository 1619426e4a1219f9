// The UI scale factor and where windows go: pure functions over screen sizes
// in logical pixels (after the desktop's own scaling).
#pragma once

// The main window's size at scale 1.
constexpr int MAIN_WINDOW_WIDTH = 1127;
constexpr int MAIN_WINDOW_HEIGHT = 740;

// The UI scale factor from the screen's usable size: 2 on a large screen,
// 1.5 on a wide and tall one, else 1.
inline float ChooseUiScale(int cx, int cy) {
    if (cx >= 2401 && cy >= 1601) return 2.0F;
    if (cx < 1801) return 1.0F;
    return cy <= 1200 ? 1.0F : 1.5F;
}

// ChooseUiScale's factor, or, where the main window would not fit into the
// usable area at it (a small screen, or a desktop scaling by 1.5 or 2), the
// largest factor in steps of 1/20 at which it fits (never below 1/4).
float FitUiScale(int cx, int cy);

struct ScreenBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenBox&) const = default;
};

// `window` moved the least distance that puts it inside `area`; a window
// larger than the area keeps its top-left corner in the area.
ScreenBox PlaceInside(ScreenBox window, const ScreenBox& area);
// A window of `width` x `height` centred over `owner`, then kept inside `area`.
ScreenBox CentreOver(const ScreenBox& owner, int width, int height, const ScreenBox& area);
