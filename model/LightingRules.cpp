#include "model/LightingRules.h"

namespace {

constexpr int AttentionTitle = 150;
constexpr int KeepOneColour = 153;
constexpr int KeepTwoColours = 154;

int SelectedAmong(const Profile& profile, int nEffect, int nFirst, int nLast) {
    int nCount = 0;
    for (int j = nFirst; j <= nLast; ++j)
        if (profile.Lighting1ColorSelected[static_cast<size_t>(nEffect)][static_cast<size_t>(j)] != 0)
            ++nCount;
    return nCount;
}

bool ValidSlot(int nEffect, int nSlot) {
    return nEffect >= 0 && nEffect < LIGHTING_EFFECT_COUNT && nSlot >= 0 && nSlot < LIGHTING_COLOUR_SLOTS;
}

} // namespace

LightingRefusal ColourSlotUnselectRefusal(const Profile& profile, int nEffect, int nSlot) {
    if (!ValidSlot(nEffect, nSlot)) return {};
    switch (nEffect) {
    case 3: // one fixed colour: it cannot be taken away
        return {AttentionTitle, KeepOneColour};
    case 2:
        if (nSlot <= 6 && SelectedAmong(profile, nEffect, 0, 6) == 1) return {AttentionTitle, KeepOneColour};
        return {};
    case 6:
        if (nSlot <= 7 && SelectedAmong(profile, nEffect, 0, 7) == 2) return {AttentionTitle, KeepTwoColours};
        return {};
    case 7:
        if (nSlot <= 1 && SelectedAmong(profile, nEffect, 0, 1) == 1) return {AttentionTitle, KeepOneColour};
        return {};
    default:
        return {};
    }
}

LightingRefusal ToggleColourSlot(Profile& profile, int nEffect, int nSlot) {
    if (!ValidSlot(nEffect, nSlot)) return {};
    uint8_t& nSelected =
        profile.Lighting1ColorSelected[static_cast<size_t>(nEffect)][static_cast<size_t>(nSlot)];
    if (nSelected == 0) {
        nSelected = 1;
        return {};
    }
    const LightingRefusal refusal = ColourSlotUnselectRefusal(profile, nEffect, nSlot);
    if (!refusal.IsRefused()) nSelected = 0;
    return refusal;
}

LightingControlsShown LightingControlsOfEffect(int nEffect) {
    return {nEffect != 0 && nEffect != 3 && nEffect != 6, nEffect == 3, nEffect == 1,
            nEffect == 6 || nEffect == 7, nEffect == 6, nEffect == 3};
}

const char* BrightnessLabel(int nPosition) {
    static constexpr const char* Labels[] = {"25%", "50%", "75%", "100%"};
    return Labels[((nPosition % 4) + 4) % 4];
}
