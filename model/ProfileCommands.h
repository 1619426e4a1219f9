// The profile commands without their dialogs: the visible-profile list,
// switching, add, rename, delete (hide), import, export and reset. The main
// window and tavrinctl both call these.
#pragma once

#include "app/TextFormat.h"

#include <cstdint>
#include <string>
#include <vector>

enum class ProfileCommandResult {
    Done,
    RefusedCurrent,  // deleting the current profile
    RefusedAllShown, // adding a sixth profile
    RefusedEmptyName,
    RefusedBadFile, // importing a file that is not a profile file
    WriteFailed,    // the change was made in memory but a file could not be written
    BadIndex,
};

// The visible profiles in display order.
std::vector<int> VisibleProfiles();
bool IsProfileVisible(int nProfile);

// Makes profile i current (in memory; the settings file follows with the next save).
ProfileCommandResult SwitchProfile(int nProfile);
// Settings file, then the five slot files.
bool SaveSettingsAndProfiles();
// Start-up load: the settings (LoadSettings), then the five profiles from
// their slot files, then the sensor check: profiles whose DPI defaults were
// applied for another sensor take this one's (AdoptSensor).
void LoadSettingsAndProfiles();
// The mouse has sensor `nSensorId`: it is stored with its check value, and
// every profile takes the sensor's DPI defaults and is written again.
// False when config.ini or a slot file could not be written.
bool AdoptSensor(uint16_t nSensorId);
// Reads a profile file into profile p; a bad file changes nothing.
ProfileCommandResult ImportProfile(int nProfile, const std::string& strPath);
ProfileCommandResult ExportProfile(int nProfile, const std::string& strPath);
ProfileCommandResult RenameProfile(int nProfile, WStringView strName);
// Hides profile p: it moves to the end of the show list and the count drops.
ProfileCommandResult DeleteProfile(int nProfile);
// Shows hidden profile p again as it was (undoes DeleteProfile): it becomes
// the last shown one.
ProfileCommandResult ShowProfileAgain(int nProfile);
// Shows the first hidden profile, reset and named `strName`; its index goes
// to `pAdded`.
ProfileCommandResult AddProfile(WStringView strName, int* pAdded = nullptr);
// Factory reset of profile p: every default but the profile's name, then its
// slot file is written.
ProfileCommandResult ResetProfileKeepName(int nProfile);
