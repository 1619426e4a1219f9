#include "app/Settings.h"

#include "app/AppFolders.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"

std::array<SettingsPair, SETTINGS_PAIR_COUNT> g_SettingsPairs;
uint16_t g_nPreST = 0;

namespace {

constexpr std::u16string_view SettingNames[SETTINGS_PAIR_COUNT] = {
    u"NeedPassword",     u"Sensor",           u"PreST",
    u"Mac_ID",           u"DataChange",       u"CurrentProfile",
    u"ProfileShowCount", u"ProfileShowList0", u"ProfileShowList1",
    u"ProfileShowList2", u"ProfileShowList3", u"ProfileShowList4",
    u"ProfileSlot0URL",  u"ProfileSlot1URL",  u"ProfileSlot2URL",
    u"ProfileSlot3URL",  u"ProfileSlot4URL"};

constexpr std::u16string_view SettingDefaults[SETTING_PROFILE_SLOT0_URL] = {
    u"1", u"0x3395", u"0xCC6A", u"0xFFFFFFFF", u"0x1234", u"0", u"3", u"0", u"1", u"2", u"3", u"4"};

int ParsePair(int nIndex) {
    return ParseInt(g_SettingsPairs[static_cast<size_t>(nIndex)].strValue);
}

void StorePair(int nIndex, WString strValue) {
    g_SettingsPairs[static_cast<size_t>(nIndex)].strValue = std::move(strValue);
}

} // namespace

std::array<SettingsPair, SETTINGS_PAIR_COUNT> DefaultSettings(const std::string& strDataFolder) {
    std::array<SettingsPair, SETTINGS_PAIR_COUNT> pairs;
    for (int i = 0; i < SETTINGS_PAIR_COUNT; ++i) {
        pairs[static_cast<size_t>(i)].strName = SettingNames[i];
        if (i < SETTING_PROFILE_SLOT0_URL) {
            pairs[static_cast<size_t>(i)].strValue = SettingDefaults[i];
        } else {
            const int nSlot = i - SETTING_PROFILE_SLOT0_URL;
            pairs[static_cast<size_t>(i)].strValue =
                FromUtf8(strDataFolder + "config/default" + std::to_string(nSlot) + ".psf");
        }
    }
    return pairs;
}

void ResetSettings(const std::string& strDataFolder) {
    g_SettingsPairs = DefaultSettings(strDataFolder);
}

void ClearSettings() {
    for (SettingsPair& pair : g_SettingsPairs) pair = SettingsPair{};
    g_nPreST = 0;
}

std::string SettingsFilePath() {
    return g_AppFolders.strConfigFolder + "config.ini";
}

bool ReadSettingsPairs(CTextFileReader& reader, std::span<SettingsPair, SETTINGS_PAIR_COUNT> pairs) {
    WStringView strLine;
    if (!reader.ReadLine(strLine) || strLine != u"[Setting]") return false;
    for (size_t k = 0; reader.ReadLine(strLine) && !strLine.empty(); ++k) {
        if (k >= SETTINGS_PAIR_COUNT) return false;
        const size_t nEq = strLine.find(u'=');
        if (nEq == WStringView::npos || nEq == 0 || nEq + 1 == strLine.size()) return false;
        pairs[k].strName = strLine.substr(0, nEq);
        pairs[k].strValue = strLine.substr(nEq + 1);
    }
    return true;
}

void LoadSettings() {
    const std::string strPath = SettingsFilePath();
    // A short file leaves the pairs it does not give at their defaults.
    auto pairs = DefaultSettings(g_AppFolders.strDataFolder);
    CTextFileReader reader;
    const bool bOpened = reader.Open(strPath);
    const bool bRead = bOpened && ReadSettingsPairs(reader, pairs);
    if (reader.Error() != 0 && !reader.IsMissing()) {
        // There but not readable: defaults in memory, the file left alone.
        NoteUnreadableFile(strPath, reader.Error());
        ResetSettings(g_AppFolders.strDataFolder);
    } else if (bRead) {
        g_SettingsPairs = std::move(pairs);
    } else {
        if (bOpened) {
            LogMessage(LogLevel::Warning,
                       "the settings file " + strPath + " is not valid; the defaults replace it");
            KeepBackup(strPath);
        }
        ResetSettings(g_AppFolders.strDataFolder);
        SaveSettings();
    }
    g_nPreST = static_cast<uint16_t>(ParseHexValue(g_SettingsPairs[SETTING_PREST].strValue));
}

uint16_t StoredSensorId() {
    return static_cast<uint16_t>(ParseHexValue(g_SettingsPairs[SETTING_SENSOR].strValue));
}

bool SaveSettings() {
    CTextFileWriter writer;
    writer.AppendAscii("[Setting]\n");
    for (const SettingsPair& pair : g_SettingsPairs) {
        writer.Append(pair.strName);
        writer.Append(u'=');
        writer.Append(pair.strValue);
        writer.EndLine();
    }
    return writer.Save(SettingsFilePath());
}

bool SaveCurrentProfile() {
    SetCurrentProfile(GetCurrentProfile());
    return SaveSettings();
}

void SetSensor(uint32_t nId) {
    StorePair(SETTING_SENSOR, FormatHexSetting(nId & 0xFFFF));
}
void SetPreST(uint32_t nValue) {
    g_nPreST = static_cast<uint16_t>(nValue);
    StorePair(SETTING_PREST, FormatHexSetting(nValue & 0xFFFF));
}
void SetMacId(uint32_t nValue) {
    StorePair(SETTING_MAC_ID, FormatHexSetting(nValue));
}

int GetCurrentProfile() {
    const int nProfile = ParsePair(SETTING_CURRENT_PROFILE);
    return nProfile >= 0 && nProfile < SETTINGS_PROFILE_COUNT ? nProfile : 0;
}
void SetCurrentProfile(int nProfile) {
    StorePair(SETTING_CURRENT_PROFILE, FormatDecimal(nProfile));
}

int GetShowList(int nPosition) {
    if (nPosition < 0 || nPosition >= SETTINGS_PROFILE_COUNT) return 0;
    const int nProfile = ParsePair(SETTING_PROFILE_SHOW_LIST0 + nPosition);
    return nProfile >= 0 && nProfile < SETTINGS_PROFILE_COUNT ? nProfile : 0;
}
void SetShowList(int nPosition, int nProfile) {
    if (nPosition < 0 || nPosition >= SETTINGS_PROFILE_COUNT) return;
    StorePair(SETTING_PROFILE_SHOW_LIST0 + nPosition, FormatDecimal(nProfile));
}

int GetProfileShowCount() {
    const int nCount = ParsePair(SETTING_PROFILE_SHOW_COUNT);
    return nCount < 1 ? 1 : (nCount > SETTINGS_PROFILE_COUNT ? SETTINGS_PROFILE_COUNT : nCount);
}
void SetProfileShowCount(int nCount) {
    StorePair(SETTING_PROFILE_SHOW_COUNT, FormatDecimal(nCount));
}

int GetNeedPassword() {
    return ParsePair(SETTING_NEED_PASSWORD);
}

WString GetSettingsPair(int nIndex, int nPart) {
    if (nIndex < 0 || nIndex >= SETTINGS_PAIR_COUNT) return {};
    const SettingsPair& pair = g_SettingsPairs[static_cast<size_t>(nIndex)];
    return nPart == 0 ? pair.strName : pair.strValue;
}

std::string GetProfileSlotPath(int nProfile) {
    if (nProfile < 0 || nProfile >= SETTINGS_PROFILE_COUNT) return {};
    return ToUtf8(
        g_SettingsPairs[static_cast<size_t>(SETTING_PROFILE_SLOT0_URL) + static_cast<size_t>(nProfile)]
            .strValue);
}
