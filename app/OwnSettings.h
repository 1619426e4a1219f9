// Settings of our own that the original files have no place for, in
// config/tavrin.ini (UTF-16 LE with a byte-order mark, lines ending in a
// line feed, like the other files): "[Tavrin]" then KEY=VALUE lines.
#pragma once

#include "app/BatteryNotices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A rule of automatic profile switching: while a process of this name runs,
// or while a window of this class has the focus, the mouse takes the
// profile (a profile's name, or its number 1-5 as the user gave it).
enum class AutoRuleKind { Process, Window };
struct AutoRule {
    AutoRuleKind nKind = AutoRuleKind::Process;
    std::string strMatch;
    std::string strProfile;
    bool operator==(const AutoRule&) const = default;
};
struct AutoSwitchSettings {
    bool bEnabled = true;  // the master switch
    bool bNotify = false;  // a notification when a rule switches
    std::vector<AutoRule> rules; // in the user's order: the first that matches wins
    std::vector<std::string> keptLines; // rule lines that could not be read, written back as they were
};

struct OwnSettings {
    BatteryNoticeSettings battery;
    AutoSwitchSettings autoSwitch;
    // The whole current profile goes to the mouse at the start, when the
    // cable or receiver is plugged in again and after a resume from sleep
    // (the mouse may have been set elsewhere, reset, or lost its settings).
    bool bResyncMouse = true;
};

// A rule as tavrin.ini holds it ("process|steam|Games") and back; empty for
// a line that is not a rule.
std::string FormatAutoRule(const AutoRule& rule);
std::optional<AutoRule> ParseAutoRule(std::string_view strValue);

// config/tavrin.ini in the data folder.
std::string OwnSettingsPath();
// Reads the file. A missing file gives the defaults and is written with
// them; a value that is not a number in its range keeps its default (with a
// warning in the log); a rule line that cannot be read is skipped with a
// warning and kept for the next save; unknown keys are ignored.
OwnSettings LoadOwnSettings(const std::string& strPath);
// Writes the settings into the file as it is on disk now: the known keys
// take their values in place, the rules stand where the first rule stood,
// and every other line (comments, unknown keys, other spellings) is kept.
bool SaveOwnSettings(const std::string& strPath, const OwnSettings& settings);
// ResyncMouse set in the file as it is on disk now (the rest kept).
bool SaveResyncMouse(const std::string& strPath, bool bResync);
