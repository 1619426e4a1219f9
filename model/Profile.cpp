#include "model/Profile.h"

#include "app/Language.h"
#include "app/Settings.h"

#include <algorithm>

std::array<Profile, PROFILE_COUNT> ProfileTable;
uint16_t SensorId = 0x3395;

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

struct SettingDefault {
    std::u16string_view strName;
    std::u16string_view strValue; // ProfileName takes its default from the language texts
};

constexpr SettingDefault SettingDefaults[PROFILE_SETTING_COUNT] = {
    {u"ProfileName", u""},
    {u"GameFile0", u""},
    {u"GameFile1", u""},
    {u"GameFile2", u""},
    {u"DoubleClickSpeed", u"6"},
    {u"PointerSpeed", u"5"},
    {u"AccelerationEnable", u"1"},
    {u"ScrollWheelSpeed", u"2"},
    {u"ScrollWheelPageEnable", u"0"},
    {u"TiltSpeed", u"2"},
    {u"Sensitivity_X", u"4"},
    {u"Sensitivity_Y", u"4"},
    {u"XYSynchronous", u"1"},
    {u"X_DPI", u"1"},
    {u"Y_DPI", u"1"},
    {u"MoveLightingOnOffMode", u"0"},
    {u"PowerDownTime", u"5"},
    {u"LiftDetectionHeight", u"2"},
    {u"KeyDebounce", u"12"},
    {u"MotionWakeup", u"0"},
};

constexpr FunctionCode DefaultButtonCodes[PROFILE_BUTTON_COUNT] = {
    {0x10, 0x01, 0x00}, {0x10, 0x02, 0x00}, {0x10, 0x04, 0x00}, {0x10, 0x10, 0x00}, {0x10, 0x08, 0x00}};
constexpr int DefaultButtonNameEntry = 20;  // entries 20..24
constexpr int DefaultProfileNameEntry = 85; // entries 85..89
constexpr int DefaultLighting1NameEntry = 101;
constexpr int DefaultLighting2NameEntry = 100;

// Effects whose colour slots are in use by default, with their colours.
struct EffectColours {
    int nEffect;
    int nSlots;
    uint32_t colours[LIGHTING_COLOUR_SLOTS];
};

constexpr EffectColours DefaultEffectColours[] = {
    {2,
     7,
     {Rgb(0xFF, 0, 0), Rgb(0, 0xFF, 0), Rgb(0, 0, 0xFF), Rgb(0, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0),
      Rgb(0xFF, 0, 0xFF), Rgb(0xFF, 0xFF, 0xFF)}},
    {3, 1, {Rgb(0xFF, 0, 0xFF)}},
    {6,
     8,
     {Rgb(0xFF, 0, 0), Rgb(0, 0xFF, 0), Rgb(0, 0, 0xFF), Rgb(0xFF, 0xFF, 0), Rgb(0, 0xFF, 0xFF),
      Rgb(0xFA, 0, 0xFA), Rgb(0xFF, 0xFF, 0xFF), Rgb(0xFA, 0x46, 0xFF)}},
    {7, 2, {Rgb(0, 0xFF, 0), Rgb(0xFA, 0, 0x6A)}},
};

constexpr std::array<uint32_t, DPI_LEVEL_COUNT> DefaultDpiColours = {
    Rgb(0xFF, 0, 0),    Rgb(0, 0xFF, 0),    Rgb(0, 0, 0xFF),       Rgb(0, 0xFF, 0xFF),
    Rgb(0xFF, 0xFF, 0), Rgb(0xFF, 0, 0xFF), Rgb(0xFF, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF)};

struct SensorDpiDefaults {
    uint16_t nSensorId;
    std::array<uint16_t, DPI_LEVEL_COUNT> steps;
};

constexpr SensorDpiDefaults SensorDpiTable[] = {
    {0x3104, {0x0004, 0x000F, 0x0017, 0x001F, 0x0027, 0x0029, 0x003A, 0x0032}},
    {0x3212, {0x0006, 0x000A, 0x000E, 0x0016, 0x0021, 0x000C, 0x000C, 0x000C}},
    {0x3311, {0x0007, 0x000F, 0x0017, 0x001F, 0x003F, 0x0063, 0x0063, 0x003B}},
    {0x3325, {0x0006, 0x000E, 0x0016, 0x001E, 0x0033, 0x003A, 0x003A, 0x0032}},
    {0x3327, {0x0002, 0x0006, 0x000E, 0x001E, 0x0030, 0x003A, 0x003A, 0x003A}},
    {0x3335, {0x000B, 0x0017, 0x001F, 0x003F, 0x0063, 0x009F, 0x003B, 0x003B}},
    {0x3360, {0x0003, 0x0007, 0x000F, 0x001F, 0x0031, 0x003B, 0x003B, 0x003B}},
    {0x3389, {0x0003, 0x0007, 0x000F, 0x001F, 0x0031, 0x003B, 0x003B, 0x003B}},
    {0x3370, {0x0007, 0x000F, 0x001F, 0x003F, 0x0063, 0x0077, 0x0077, 0x0077}},
    {0x3395, {0x0007, 0x000F, 0x0017, 0x001F, 0x002F, 0x003F, 0x0063, 0x0063}},
    {0x3399, {0x0007, 0x000F, 0x001F, 0x003F, 0x0063, 0x0063, 0x0063, 0x0063}},
};

WString StoreFlag(int nValue, bool bPositiveOnly) {
    return bPositiveOnly ? (nValue > 0 ? u"1" : u"0") : (nValue != 0 ? u"1" : u"0");
}

void SetCurrentSetting(int nIndex, WString strValue) {
    CurrentProfileRecord().Settings[static_cast<size_t>(nIndex)].strValue = std::move(strValue);
}

} // namespace

void ClearProfileTable() {
    for (Profile& profile : ProfileTable) profile = Profile{};
}

const std::array<uint16_t, DPI_LEVEL_COUNT>* FindSensorDpiDefaults(uint16_t nSensorId) {
    for (const SensorDpiDefaults& row : SensorDpiTable)
        if (row.nSensorId == nSensorId) return &row.steps;
    return nullptr;
}

void ApplySensorDpiDefaults(Profile& profile, uint16_t nSensorId) {
    profile.DPIOffOnFlagValue = 0x3F;
    if (const auto* pSteps = FindSensorDpiDefaults(nSensorId)) profile.XYSettingValue = *pSteps;
    profile.CurrentDPILevelValue = 1;
    profile.DPILevelIndicationValue = DefaultDpiColours;
    profile.AngleSnapValue = 0;
    profile.LiftDetectionValue = 2;
}

void ApplySensorDpiDefaults(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return;
    ApplySensorDpiDefaults(ProfileTable[static_cast<size_t>(nProfile)], SensorId);
}

void ResetProfile(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return;
    Profile& profile = ProfileTable[static_cast<size_t>(nProfile)];

    for (int i = 0; i < PROFILE_SETTING_COUNT; ++i) {
        ProfileSetting& setting = profile.Settings[static_cast<size_t>(i)];
        setting.strName = SettingDefaults[i].strName;
        setting.strValue = SettingDefaults[i].strValue;
    }
    profile.Settings[PS_PROFILE_NAME].strValue = GetLanguageText(DefaultProfileNameEntry + nProfile);

    for (int k = 0; k < PROFILE_BUTTON_COUNT; ++k) {
        KeyAssignment& key = profile.Keys[static_cast<size_t>(k)];
        key.KeyName = GetLanguageText(DefaultButtonNameEntry + k);
        key.KeyValue = DefaultButtonCodes[k];
        key.MacroKeyIndex = 0;
        key.Macro = MacroKey{};
    }

    profile.PollingRateName = u"1000HZ";
    profile.PollingRateValue = {3, 0, 0};

    profile.Lighting1OffOn = 1;
    profile.Lighting1Name = GetLanguageText(DefaultLighting1NameEntry);
    profile.Lighting1ModeValue = {2, 0, 0};
    profile.Lighting1Speed.fill(1);
    profile.Lighting1Brightness.fill(1);
    profile.Lighting1Brightness[3] = 3;
    profile.Lighting1ColorSelected = {};
    profile.Lighting1FixedColor = {};
    for (const EffectColours& row : DefaultEffectColours) {
        for (int j = 0; j < row.nSlots; ++j) {
            profile.Lighting1ColorSelected[static_cast<size_t>(row.nEffect)][static_cast<size_t>(j)] = 1;
            profile.Lighting1FixedColor[static_cast<size_t>(row.nEffect)][static_cast<size_t>(j)] =
                row.colours[j];
        }
    }
    profile.Lighting1Direction.fill(0);
    profile.Lighting1Direction[1] = 1;

    profile.Lighting2OffOn = 0;
    profile.Lighting2Name = GetLanguageText(DefaultLighting2NameEntry);
    profile.Lighting2ModeValue = {1, 0, 0};
    profile.Lighting2Speed = 0;
    profile.Lighting2Brightness = 0;
    profile.Lighting2FixedColor = 0;

    ApplySensorDpiDefaults(profile, SensorId);
}

WString GetSetting(const Profile& profile, int nIndex, int nPart) {
    if (nIndex < 0 || nIndex >= PROFILE_SETTING_COUNT) return {};
    const ProfileSetting& setting = profile.Settings[static_cast<size_t>(nIndex)];
    return nPart == 0 ? setting.strName : setting.strValue;
}

WString GetSetting(int nIndex, int nPart) {
    return GetSetting(CurrentProfileRecord(), nIndex, nPart);
}

int GetSettingInt(int nIndex) {
    return ParseInt(GetSetting(nIndex, 1));
}

void SetX_DPI(int nValue) {
    SetCurrentSetting(PS_X_DPI, FormatDecimal(nValue));
}
void SetScrollWheelPageEnable(int nValue) {
    SetCurrentSetting(PS_SCROLL_WHEEL_PAGE_ENABLE, StoreFlag(nValue, false));
}
void SetMoveLightingOnOffMode(int nValue) {
    SetCurrentSetting(PS_MOVE_LIGHTING_ON_OFF_MODE, StoreFlag(nValue, true));
}
void SetMotionWakeup(int nValue) {
    SetCurrentSetting(PS_MOTION_WAKEUP, StoreFlag(nValue, true));
}
void SetPowerDownTime(int nValue) {
    SetCurrentSetting(PS_POWER_DOWN_TIME, FormatDecimal(nValue));
}
void SetLiftDetectionHeight(int nValue) {
    SetCurrentSetting(PS_LIFT_DETECTION_HEIGHT, FormatDecimal(nValue));
}
void SetKeyDebounce(int nValue) {
    SetCurrentSetting(PS_KEY_DEBOUNCE, FormatDecimal(nValue));
}
void SetScrollWheelSpeed(int nValue) {
    SetCurrentSetting(PS_SCROLL_WHEEL_SPEED, FormatDecimal(nValue));
}
void SetTiltSpeed(int nValue) {
    SetCurrentSetting(PS_TILT_SPEED, FormatDecimal(nValue));
}
void SetPointerSpeed(int nValue) {
    SetCurrentSetting(PS_POINTER_SPEED, FormatDecimal(nValue));
}
void SetDoubleClickSpeed(int nValue) {
    SetCurrentSetting(PS_DOUBLE_CLICK_SPEED, FormatDecimal(nValue));
}
void SetAccelerationEnable(int nValue) {
    SetCurrentSetting(PS_ACCELERATION_ENABLE, StoreFlag(nValue, false));
}

Profile& CurrentProfileRecord() {
    return ProfileTable[static_cast<size_t>(GetCurrentProfile())];
}

KeyAssignment* GetKey(int nButton) {
    if (nButton < 0 || nButton >= PROFILE_BUTTON_COUNT) return nullptr;
    return &CurrentProfileRecord().Keys[static_cast<size_t>(nButton)];
}

bool AssignKeyFunction(int nButton, WStringView strName, const FunctionCode& code, const MacroKey* pMacro) {
    KeyAssignment* pKey = GetKey(nButton);
    if (pKey == nullptr) return false;
    pKey->KeyName = strName;
    pKey->KeyValue = code;
    pKey->Macro.MacroActionNum = 0;
    if (pMacro != nullptr) {
        pKey->Macro.CopyMacro(*pMacro);
        pKey->MacroKeyIndex = static_cast<uint32_t>(pMacro->MacroKeyIndex);
    }
    return true;
}
