// What the lighting section allows: which effect uses which controls, and
// when a colour slot may be unselected (every effect keeps at least the
// colours it needs).
#pragma once

#include "model/Profile.h"

// An attention message: its title and text entries of the language file
// (both 0 when nothing is refused).
struct LightingRefusal {
    int nTitleEntry = 0;
    int nMessageEntry = 0;
    bool IsRefused() const { return nMessageEntry != 0; }
};

// Whether unselecting colour slot `nSlot` of effect `nEffect` is refused.
LightingRefusal ColourSlotUnselectRefusal(const Profile& profile, int nEffect, int nSlot);

// A single click on a colour slot: a selected slot becomes unselected unless
// that is refused, an unselected one becomes selected. Returns the refusal.
LightingRefusal ToggleColourSlot(Profile& profile, int nEffect, int nSlot);

// Which lighting controls an effect uses.
struct LightingControlsShown {
    bool bSpeed;
    bool bBrightness;
    bool bDirection;
    bool bFirstTwoColours;
    bool bOtherColours; // slots 2..6; slot 7 is never offered
    bool bOneColour;    // slot 0 alone, its colour chosen with a click (the single colour)
};
LightingControlsShown LightingControlsOfEffect(int nEffect);

// The brightness label of a slider position ("25%" .. "100%").
const char* BrightnessLabel(int nPosition);
