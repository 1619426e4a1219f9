#include "device/DeviceStatus.h"

#include "app/NameTables.h"

namespace {

struct SensorCode {
    uint8_t nCode;
    uint16_t nSensorId;
};

constexpr SensorCode SensorCodes[] = {{0x04, 0x3104}, {0x11, 0x3311}, {0x12, 0x3212}, {0x25, 0x3325},
                                      {0x27, 0x3327}, {0x35, 0x3335}, {0x60, 0x3360}, {0x70, 0x3370},
                                      {0x89, 0x3389}, {0x95, 0x3395}, {0x99, 0x3399}};

int RateIndexOfInterval(uint8_t nInterval) {
    switch (nInterval) {
    case 8:
        return 0;
    case 4:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

} // namespace

std::optional<DeviceInfo> ParseDeviceInfo(std::span<const uint8_t> answer) {
    if (answer.size() < 22 || answer[2] != CMD_GET_INFO || answer[3] != 0 || answer[6] == 0)
        return std::nullopt;
    DeviceInfo info;
    info.bHasMarker = answer[8] == 'M' && answer[9] == '6' && answer[10] == '2' && answer[11] == '0';
    info.bShowFlag = answer[21] != 0;
    info.nSensorCode = answer[15];
    info.nBattery = answer[18];
    info.nChargeState = answer[19] == 1 ? 1 : answer[19] == 2 ? 2 : 0;
    if (info.nChargeState == 2) info.nBattery = 100;
    return info;
}

std::optional<uint16_t> SensorIdForCode(uint8_t nCode) {
    for (const SensorCode& entry : SensorCodes)
        if (entry.nCode == nCode) return entry.nSensorId;
    return std::nullopt;
}

std::optional<DeviceChange> ParseDeviceChangeReport(std::span<const uint8_t> report) {
    if (report.size() < 5 || report[0] != INPUT_REPORT_ID || report[1] != INPUT_REPORT_DEVICE_CHANGE)
        return std::nullopt;
    // Levels count from 1; a level the profile cannot hold is no change
    // (stored, it would go back to the mouse in the next DPI report).
    if (report[4] < 1 || report[4] > DPI_LEVEL_COUNT) return std::nullopt;
    return DeviceChange{report[4] - 1, RateIndexOfInterval(report[3])};
}

void ApplyDeviceChange(Profile& profile, const DeviceChange& change) {
    profile.CurrentDPILevelValue = static_cast<uint8_t>(change.nDpiLevel);
    profile.PollingRateValue = {static_cast<uint8_t>(change.nRateIndex), 0, 0};
    profile.PollingRateName = FromAscii(PollingRateNames[static_cast<size_t>(change.nRateIndex)]);
}

int DpiSlotOfLevel(uint8_t nMask, int nLevel) {
    if (nLevel < 0 || nLevel >= DPI_LEVEL_COUNT) return 0;
    int nSeen = 0;
    for (int bit = 0; bit < DPI_LEVEL_COUNT; ++bit) {
        if ((nMask & (1 << bit)) == 0) continue;
        if (nSeen++ == nLevel) return bit;
    }
    return 0;
}

OsdTexts ComposeOsdTexts(const Profile& profile, int nDeviceDpiLevel, const DpiTables& tables) {
    const int nSlot = DpiSlotOfLevel(profile.DPIOffOnFlagValue, nDeviceDpiLevel);
    const uint8_t nRate = profile.PollingRateValue[0];
    return {"DPI-" + std::to_string(nSlot + 1),
            std::to_string(tables.DpiOfStep(profile.XYSettingValue[static_cast<size_t>(nSlot)])),
            std::string(PollingRateNames[nRate < 4 ? nRate : 3])};
}
