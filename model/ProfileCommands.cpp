#include "model/ProfileCommands.h"

#include "app/Settings.h"
#include "app/UnreadableFiles.h"
#include "model/Profile.h"
#include "model/ProfileFile.h"

#include <algorithm>

static_assert(PROFILE_COUNT == SETTINGS_PROFILE_COUNT, "the settings name every profile");

namespace {

bool IsIndex(int nProfile) {
    return nProfile >= 0 && nProfile < PROFILE_COUNT;
}

ProfileCommandResult SaveResult() {
    return SaveSettingsAndProfiles() ? ProfileCommandResult::Done : ProfileCommandResult::WriteFailed;
}

std::array<int, PROFILE_COUNT> ShowList() {
    std::array<int, PROFILE_COUNT> list{};
    for (int k = 0; k < PROFILE_COUNT; ++k) list[static_cast<size_t>(k)] = GetShowList(k);
    return list;
}

} // namespace

std::vector<int> VisibleProfiles() {
    const auto list = ShowList();
    return {list.begin(), list.begin() + GetProfileShowCount()};
}

bool IsProfileVisible(int nProfile) {
    const auto visible = VisibleProfiles();
    return std::find(visible.begin(), visible.end(), nProfile) != visible.end();
}

ProfileCommandResult SwitchProfile(int nProfile) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    SetCurrentProfile(nProfile);
    return ProfileCommandResult::Done;
}

void LoadSettingsAndProfiles() {
    LoadSettings();
    // The sensor is known before any profile is read, so a profile that has
    // to be reset takes the DPI defaults of the stored sensor.
    SensorId = StoredSensorId();
    // Each slot file that reads correctly is kept, even when the settings
    // were reset; only a missing or bad one is reset and rewritten.
    for (int p = 0; p < PROFILE_COUNT; ++p) ReadProfileFile(p, GetProfileSlotPath(p));
    // Profiles last defaulted for another sensor take this one's defaults.
    if (static_cast<uint16_t>(~g_nPreST) != SensorId) AdoptSensor(SensorId);
}

bool AdoptSensor(uint16_t nSensorId) {
    SensorId = nSensorId;
    // Which sensor the profiles were last defaulted for is in the settings
    // file; while it cannot be read, no profile's DPI steps are touched.
    if (IsUnreadableFile(SettingsFilePath())) return false;
    if (StoredSensorId() != nSensorId) SetSensor(nSensorId);
    SetPreST(static_cast<uint16_t>(~nSensorId));
    bool bOk = SaveCurrentProfile();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        ApplySensorDpiDefaults(p);
        bOk = WriteProfileFile(p, GetProfileSlotPath(p)) && bOk;
    }
    return bOk;
}

bool SaveSettingsAndProfiles() {
    bool bOk = SaveCurrentProfile();
    for (int p = 0; p < PROFILE_COUNT; ++p) bOk = WriteProfileFile(p, GetProfileSlotPath(p)) && bOk;
    return bOk;
}

ProfileCommandResult ImportProfile(int nProfile, const std::string& strPath) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    if (!ImportProfileFile(nProfile, strPath)) return ProfileCommandResult::RefusedBadFile;
    return SaveResult();
}

ProfileCommandResult ExportProfile(int nProfile, const std::string& strPath) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    return WriteProfileFile(nProfile, strPath) ? ProfileCommandResult::Done
                                               : ProfileCommandResult::WriteFailed;
}

ProfileCommandResult RenameProfile(int nProfile, WStringView strName) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    if (strName.empty()) return ProfileCommandResult::RefusedEmptyName;
    ProfileTable[static_cast<size_t>(nProfile)].Settings[PS_PROFILE_NAME].strValue = strName;
    return SaveResult();
}

ProfileCommandResult DeleteProfile(int nProfile) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    if (nProfile == GetCurrentProfile()) return ProfileCommandResult::RefusedCurrent;
    auto list = ShowList();
    const auto it = std::find(list.begin(), list.end(), nProfile);
    if (it == list.end()) return ProfileCommandResult::BadIndex;
    std::rotate(it, it + 1, list.end()); // the entries after it move forward, it goes last
    SetProfileShowCount(GetProfileShowCount() - 1);
    for (int k = 0; k < PROFILE_COUNT; ++k) SetShowList(k, list[static_cast<size_t>(k)]);
    return SaveResult();
}

ProfileCommandResult ShowProfileAgain(int nProfile) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    const int nCount = GetProfileShowCount();
    auto list = ShowList();
    const auto it = std::find(list.begin() + nCount, list.end(), nProfile);
    if (it == list.end()) return ProfileCommandResult::BadIndex; // shown already
    std::rotate(list.begin() + nCount, it, it + 1); // it moves to the first hidden place
    for (int k = 0; k < PROFILE_COUNT; ++k) SetShowList(k, list[static_cast<size_t>(k)]);
    SetProfileShowCount(nCount + 1);
    return SaveResult();
}

ProfileCommandResult AddProfile(WStringView strName, int* pAdded) {
    const int nCount = GetProfileShowCount();
    if (nCount >= PROFILE_COUNT) return ProfileCommandResult::RefusedAllShown;
    if (strName.empty()) return ProfileCommandResult::RefusedEmptyName;
    const int nNew = GetShowList(nCount);
    SetProfileShowCount(nCount + 1);
    ResetProfile(nNew);
    ProfileTable[static_cast<size_t>(nNew)].Settings[PS_PROFILE_NAME].strValue = strName;
    if (pAdded != nullptr) *pAdded = nNew;
    return SaveResult();
}

ProfileCommandResult ResetProfileKeepName(int nProfile) {
    if (!IsIndex(nProfile)) return ProfileCommandResult::BadIndex;
    WString& strName = ProfileTable[static_cast<size_t>(nProfile)].Settings[PS_PROFILE_NAME].strValue;
    const WString strKept = strName;
    ResetProfile(nProfile);
    strName = strKept;
    return WriteProfileFile(nProfile, GetProfileSlotPath(nProfile)) ? ProfileCommandResult::Done
                                                                    : ProfileCommandResult::WriteFailed;
}
