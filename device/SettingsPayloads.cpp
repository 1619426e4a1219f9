#include "device/SettingsPayloads.h"

#include <bit>

namespace {

uint8_t Low8(int n) {
    return static_cast<uint8_t>(n);
}

void AppendColour(std::vector<uint8_t>& bytes, uint32_t nColour) {
    bytes.push_back(static_cast<uint8_t>(nColour));
    bytes.push_back(static_cast<uint8_t>(nColour >> 8));
    bytes.push_back(static_cast<uint8_t>(nColour >> 16));
}

} // namespace

DpiPayload ComposeDpiPayload(const Profile& profile, const DpiTables& tables) {
    DpiPayload payload{};
    payload[0] = static_cast<uint8_t>((std::popcount(profile.DPIOffOnFlagValue) & 0x0F) |
                                      ((profile.CurrentDPILevelValue + 1) << 4));
    payload[1] = profile.DPIOffOnFlagValue;
    for (size_t i = 0; i < 6; ++i) {
        const uint16_t nCode = tables.CodeOfStep(profile.XYSettingValue[i]);
        payload[2 + 2 * i] = static_cast<uint8_t>(nCode);
        payload[3 + 2 * i] = static_cast<uint8_t>(nCode >> 8);
    }
    return payload;
}

ColourPayload ComposeColourPayload(const Profile& profile) {
    ColourPayload payload{};
    for (size_t i = 0; i < DPI_LEVEL_COUNT; ++i) {
        const uint32_t nColour = profile.DPILevelIndicationValue[i];
        payload[3 * i] = static_cast<uint8_t>(nColour);
        payload[3 * i + 1] = static_cast<uint8_t>(nColour >> 8);
        payload[3 * i + 2] = static_cast<uint8_t>(nColour >> 16);
    }
    return payload;
}

uint8_t ComposePollingByte(const Profile& profile) {
    static constexpr uint8_t Intervals[] = {8, 4, 2};
    const uint8_t nRate = profile.PollingRateValue[0];
    return nRate < 3 ? Intervals[nRate] : 1;
}

LiftPayload ComposeLiftPayload(const Profile& profile) {
    return {static_cast<uint8_t>(ParseInt(profile.Settings[PS_LIFT_DETECTION_HEIGHT].strValue) == 1 ? 1 : 2),
            0};
}

uint8_t ComposeDebounceByte(const Profile& profile) {
    return Low8(ParseInt(profile.Settings[PS_KEY_DEBOUNCE].strValue));
}

PowerPayload ComposePowerPayload(const Profile& profile) {
    return {Low8(ParseInt(profile.Settings[PS_POWER_DOWN_TIME].strValue)),
            Low8(ParseInt(profile.Settings[PS_MOVE_LIGHTING_ON_OFF_MODE].strValue))};
}

uint8_t ComposeWakeupByte(const Profile& profile) {
    return Low8(ParseInt(profile.Settings[PS_MOTION_WAKEUP].strValue));
}

std::vector<uint8_t> ComposeLightingPayload(const Profile& profile) {
    const uint8_t e = profile.Lighting1ModeValue[0];
    // The per-effect arrays are read at a safe index; an effect number the
    // arrays do not have is sent as stored, with effect 0's speed and brightness.
    const auto nSafe = static_cast<size_t>(profile.SafeEffect());
    const auto sb = static_cast<uint8_t>(((profile.Lighting1Brightness[nSafe] + 1) << 4) |
                                         ((profile.Lighting1Speed[nSafe] + 1) & 0x0F));
    std::vector<uint8_t> bytes = {0, e, sb};
    const auto& selected = profile.Lighting1ColorSelected;
    const auto& colours = profile.Lighting1FixedColor;
    switch (e) {
    case 1:
        bytes.push_back(profile.Lighting1Direction[1]);
        break;
    case 2: {
        bytes.push_back(0);
        uint8_t k = 0;
        for (size_t j = 0; j < 7; ++j) {
            if (selected[2][j] != 0 && colours[2][j] != 0) {
                AppendColour(bytes, colours[2][j]);
                ++k;
            }
        }
        bytes[3] = k;
        break;
    }
    case 3:
        AppendColour(bytes, colours[3][0]);
        break;
    case 6:
        for (size_t j = 0; j < 7; ++j) AppendColour(bytes, selected[6][j] != 0 ? colours[6][j] : 0);
        break;
    case 7:
        for (size_t j = 0; j < 2; ++j) AppendColour(bytes, selected[7][j] != 0 ? colours[7][j] : 0);
        break;
    default:
        break; // 0, 4, 5, 8, 9: effect and speed/brightness only
    }
    bytes[0] = static_cast<uint8_t>(bytes.size() - 1);
    return bytes;
}
