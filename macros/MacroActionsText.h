// The action line shared by the profile file and the library file: all 336
// slots as 2688 upper-case hex digits, b0 b1 b2 b3 of each slot in order.
#pragma once

#include "app/TextFile.h"
#include "macros/MacroKey.h"

#include <array>

constexpr size_t ALL_ACTION_DIGITS = MACRO_ACTION_SLOTS * 8;

using MacroActionSlots = std::array<MacroAction, MACRO_ACTION_SLOTS>;

void AppendActions(CTextFileWriter& writer, const MacroActionSlots& actions);
// Reads the 2688 digits (the caller checked the length); a character that is
// not a hex digit ends the conversion of its own two-digit piece only.
void ReadActions(WStringView strDigits, MacroActionSlots& actions);
// The action line at the reader's position, read in one pass: "=" (the text
// before it is not looked at) and exactly 2688 digits up to the line's end.
// False, with nothing read, when the next line is not of that shape or not
// all of it is hex digits; the caller then reads the line as usual.
bool ReadActionLineFast(CTextFileReader& reader, MacroActionSlots& actions);
