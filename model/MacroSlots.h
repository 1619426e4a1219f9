// The device slots of the macros a profile's buttons play.
#pragma once

#include "macros/MacroLibrary.h"
#include "model/Profile.h"

#include <array>

// Gives every macro button of the profile a device slot (1, 2, ...; one slot
// per library macro, however many buttons hold it) and writes the slot and
// loop setting into the button's code. A button whose macro is no longer in
// the library becomes a disabled button. With bRecopy the buttons' macro
// copies are refreshed from the library. Returns the slot of each program
// button (0 for a button without a macro).
std::array<int, PROFILE_BUTTON_COUNT> AssignMacroSlots(Profile& profile, const MacroLibrary& library,
                                                       bool bRecopy);
