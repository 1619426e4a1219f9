#include "app/UiScale.h"

#include <algorithm>

float FitUiScale(int cx, int cy) {
    const float fPreferred = ChooseUiScale(cx, cy);
    const auto fits = [cx, cy](float fScale) {
        return static_cast<int>(static_cast<float>(MAIN_WINDOW_WIDTH) * fScale) <= cx &&
               static_cast<int>(static_cast<float>(MAIN_WINDOW_HEIGHT) * fScale) <= cy;
    };
    if (fits(fPreferred)) return fPreferred;
    for (int nTwentieths = static_cast<int>(fPreferred * 20.0F) - 1; nTwentieths > 5; --nTwentieths)
        if (const float fScale = static_cast<float>(nTwentieths) / 20.0F; fits(fScale)) return fScale;
    return 0.25F;
}

ScreenBox PlaceInside(ScreenBox window, const ScreenBox& area) {
    window.x = std::max(std::min(window.x, area.x + area.width - window.width), area.x);
    window.y = std::max(std::min(window.y, area.y + area.height - window.height), area.y);
    return window;
}

ScreenBox CentreOver(const ScreenBox& owner, int width, int height, const ScreenBox& area) {
    const ScreenBox centred{owner.x + (owner.width - width) / 2, owner.y + (owner.height - height) / 2, width,
                            height};
    return PlaceInside(centred, area);
}
