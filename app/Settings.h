// The program's own settings: config.ini in the config folder, 17 name/value
// pairs in a fixed order, taken by position (the key on a line is never
// compared with the expected one).
#pragma once

#include "app/TextFormat.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

constexpr int SETTINGS_PAIR_COUNT = 17;
// The profiles the settings name (current, shown list, slot files).
constexpr int SETTINGS_PROFILE_COUNT = 5;

struct SettingsPair {
    WString strName;
    WString strValue;
    bool operator==(const SettingsPair&) const = default;
};

// Index of each pair in the file.
enum SettingsIndex : int {
    SETTING_NEED_PASSWORD = 0,
    SETTING_SENSOR = 1,
    SETTING_PREST = 2,
    SETTING_MAC_ID = 3,
    SETTING_DATA_CHANGE = 4,
    SETTING_CURRENT_PROFILE = 5,
    SETTING_PROFILE_SHOW_COUNT = 6,
    SETTING_PROFILE_SHOW_LIST0 = 7,
    SETTING_PROFILE_SLOT0_URL = 12,
};

extern std::array<SettingsPair, SETTINGS_PAIR_COUNT> g_SettingsPairs;
// 16-bit complement of the sensor id the profiles' DPI defaults were last
// applied for, parsed from PreST.
extern uint16_t g_nPreST;

// The pairs with their defaults; the slot files lie in `strDataFolder` (which
// ends with '/').
std::array<SettingsPair, SETTINGS_PAIR_COUNT> DefaultSettings(const std::string& strDataFolder);
void ResetSettings(const std::string& strDataFolder);
// Empties every pair, as before the first load.
void ClearSettings();

std::string SettingsFilePath();
// Reads settings pairs from a file's text into `pairs` (which keep their
// values where the file gives none). False when the file is invalid.
class CTextFileReader;
bool ReadSettingsPairs(CTextFileReader& reader, std::span<SettingsPair, SETTINGS_PAIR_COUNT> pairs);

// Reads the settings file. A missing or invalid one is kept as config.ini.bak
// (when it exists) and replaced by the defaults, which are saved. The
// profiles are read after it (LoadSettingsAndProfiles in the model).
void LoadSettings();
// The sensor id stored in the pair Sensor.
uint16_t StoredSensorId();
// Writes the whole file atomically. False when it could not be written.
bool SaveSettings();
// Stores the in-memory current-profile index and saves.
bool SaveCurrentProfile();

void SetSensor(uint32_t nId);
void SetPreST(uint32_t nValue);
void SetMacId(uint32_t nValue);
int GetCurrentProfile();
void SetCurrentProfile(int nProfile);
int GetShowList(int nPosition);
void SetShowList(int nPosition, int nProfile);
int GetProfileShowCount();
void SetProfileShowCount(int nCount);
int GetNeedPassword();
// Name (part 0) or value (part 1) of pair i; empty for an index above 16.
WString GetSettingsPair(int nIndex, int nPart);
// The slot file of profile p as a path.
std::string GetProfileSlotPath(int nProfile);
