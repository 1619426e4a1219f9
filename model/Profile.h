// The in-memory record of one onboard profile and the fixed table of five.
#pragma once

#include "app/TextFormat.h"
#include "macros/MacroKey.h"

#include <array>
#include <cstdint>

constexpr int PROFILE_COUNT = 5;
constexpr int PROFILE_SETTING_COUNT = 20;
constexpr int PROFILE_BUTTON_COUNT = 5;
constexpr int LIGHTING_EFFECT_COUNT = 10;
constexpr int LIGHTING_COLOUR_SLOTS = 10;
constexpr int DPI_LEVEL_COUNT = 8;

// Index of each settings pair of a profile (also its line in the file).
enum ProfileSettingIndex : int {
    PS_PROFILE_NAME = 0,
    PS_GAME_FILE0,
    PS_GAME_FILE1,
    PS_GAME_FILE2,
    PS_DOUBLE_CLICK_SPEED,
    PS_POINTER_SPEED,
    PS_ACCELERATION_ENABLE,
    PS_SCROLL_WHEEL_SPEED,
    PS_SCROLL_WHEEL_PAGE_ENABLE,
    PS_TILT_SPEED,
    PS_SENSITIVITY_X,
    PS_SENSITIVITY_Y,
    PS_XY_SYNCHRONOUS,
    PS_X_DPI,
    PS_Y_DPI,
    PS_MOVE_LIGHTING_ON_OFF_MODE,
    PS_POWER_DOWN_TIME,
    PS_LIFT_DETECTION_HEIGHT,
    PS_KEY_DEBOUNCE,
    PS_MOTION_WAKEUP,
};

struct ProfileSetting {
    WString strName;
    WString strValue;
    bool operator==(const ProfileSetting&) const = default;
};

using FunctionCode = std::array<uint8_t, 3>;

struct KeyAssignment {
    WString KeyName;
    FunctionCode KeyValue{};
    uint32_t MacroKeyIndex = 0;
    MacroKey Macro; // private copy of the macro bound to the button
    bool operator==(const KeyAssignment&) const = default;
};

template <typename T> using EffectArray = std::array<T, LIGHTING_EFFECT_COUNT>;
template <typename T>
using EffectGrid = std::array<std::array<T, LIGHTING_COLOUR_SLOTS>, LIGHTING_EFFECT_COUNT>;

struct Profile {
    std::array<ProfileSetting, PROFILE_SETTING_COUNT> Settings;
    std::array<KeyAssignment, PROFILE_BUTTON_COUNT> Keys;

    WString PollingRateName;
    std::array<uint8_t, 3> PollingRateValue{};

    uint8_t Lighting1OffOn = 0;
    WString Lighting1Name;
    std::array<uint8_t, 3> Lighting1ModeValue{};
    EffectArray<uint8_t> Lighting1Speed{};
    EffectArray<uint8_t> Lighting1Brightness{};
    EffectGrid<uint8_t> Lighting1ColorSelected{};
    EffectGrid<uint32_t> Lighting1FixedColor{}; // 0x00BBGGRR
    EffectArray<uint8_t> Lighting1Direction{};

    uint8_t Lighting2OffOn = 0;
    WString Lighting2Name;
    std::array<uint8_t, 3> Lighting2ModeValue{};
    uint8_t Lighting2Speed = 0;
    uint8_t Lighting2Brightness = 0;
    uint32_t Lighting2FixedColor = 0;

    uint8_t DPIOffOnFlagValue = 0x7F;
    std::array<uint16_t, DPI_LEVEL_COUNT> XYSettingValue{};
    uint8_t CurrentDPILevelValue = 0;
    std::array<uint32_t, DPI_LEVEL_COUNT> DPILevelIndicationValue{};

    uint8_t AngleSnapValue = 0;
    uint8_t LiftDetectionValue = 0;

    bool operator==(const Profile&) const = default;

    // The selected effect as an index that is safe for the per-effect arrays
    // (a file or the mouse may carry any byte; out of range reads effect 0).
    int SafeEffect() const {
        return Lighting1ModeValue[0] < LIGHTING_EFFECT_COUNT ? Lighting1ModeValue[0] : 0;
    }
    // The current DPI level as a safe index 0..7 (out of range reads level 0).
    int SafeDpiLevel() const { return CurrentDPILevelValue < DPI_LEVEL_COUNT ? CurrentDPILevelValue : 0; }
};

extern std::array<Profile, PROFILE_COUNT> ProfileTable;
// The mouse's sensor model (e.g. 0x3395), from the settings key Sensor.
extern uint16_t SensorId;

// Back to the state at program start: every record empty, DPIOffOnFlagValue 0x7F.
void ClearProfileTable();

// Fills profile p with every default (names from the language texts), ending
// with the sensor's DPI defaults.
void ResetProfile(int nProfile);
// DPI mask, the sensor's DPI steps (left alone for an unknown sensor), level
// 1, indicator colours, angle snap and lift detection.
void ApplySensorDpiDefaults(int nProfile);
void ApplySensorDpiDefaults(Profile& profile, uint16_t nSensorId);
// The eight default DPI step indices of a sensor; nullptr for an unknown one.
const std::array<uint16_t, DPI_LEVEL_COUNT>* FindSensorDpiDefaults(uint16_t nSensorId);

// Name (part 0) or value (part 1) of settings pair i of the current profile;
// empty for an index of 20 or more.
WString GetSetting(int nIndex, int nPart);
WString GetSetting(const Profile& profile, int nIndex, int nPart);
// Value of a settings pair of the current profile as a decimal number.
int GetSettingInt(int nIndex);

// Setters of the current profile, each storing "%d".
void SetX_DPI(int nValue);
void SetScrollWheelPageEnable(int nValue);
void SetMoveLightingOnOffMode(int nValue);
void SetMotionWakeup(int nValue);
void SetPowerDownTime(int nValue);
void SetLiftDetectionHeight(int nValue);
void SetKeyDebounce(int nValue);
void SetScrollWheelSpeed(int nValue);
void SetTiltSpeed(int nValue);
void SetPointerSpeed(int nValue);
void SetDoubleClickSpeed(int nValue);
void SetAccelerationEnable(int nValue);

// Button k (0..4) of the current profile; nullptr for any other index.
KeyAssignment* GetKey(int nButton);
// The current profile (the settings key CurrentProfile, guarded to 0..4).
Profile& CurrentProfileRecord();

// Assigns a function to button `nButton` (0..4). With a macro the button
// takes a copy of it and its identifier; without one the button's macro
// keeps its name and identifier and loses its actions. False for a number
// that names no button.
bool AssignKeyFunction(int nButton, WStringView strName, const FunctionCode& code, const MacroKey* pMacro);
