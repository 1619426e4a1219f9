// Fixed name tables of the program: key names by Windows virtual-key code,
// polling-rate names, DPI step texts of the DPI-lock menu and percentages.
#pragma once

#include "app/TextFormat.h"

#include <array>
#include <string_view>

// 256 display names indexed by Windows virtual-key code; codes 0xE0..0xE7
// name the program's mouse pseudo-keys of macro actions. Unlisted codes read
// "Undefined".
extern const std::array<std::string_view, 256> VirtualKeyNameTable;

// Rate index 0..3 of PollingRateValue, as the mouse reports a change.
extern const std::array<std::string_view, 4> PollingRateNames;
// The same rates as the main window's rate choice stores them.
extern const std::array<std::string_view, 4> PollingRateChoiceNames;
// DPI-lock steps 1..11 at index 0..10: "200" .. "1200".
extern const std::array<std::string_view, 11> DpiStepTexts;
extern const std::array<std::string_view, 4> PercentageTexts;

WString VirtualKeyName(unsigned nCode);
