// Settings of our own that the original files have no place for, in
// config/tavrin.ini (UTF-16 LE with a byte-order mark, lines ending in a
// line feed, like the other files): "[Tavrin]" then KEY=VALUE lines.
#pragma once

#include "app/BatteryNotices.h"

#include <string>

struct OwnSettings {
    BatteryNoticeSettings battery;
};

// config/tavrin.ini in the data folder.
std::string OwnSettingsPath();
// Reads the file. A missing file gives the defaults and is written with
// them; a value that is not a number in its range keeps its default (with a
// warning in the log); unknown keys are ignored.
OwnSettings LoadOwnSettings(const std::string& strPath);
bool SaveOwnSettings(const std::string& strPath, const OwnSettings& settings);
