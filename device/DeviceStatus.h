// What the mouse tells: the answer to the information request (0x20) and
// its own change report (input report 5 / 6).
#pragma once

#include "device/DeviceProtocol.h"
#include "device/DpiTable.h"
#include "model/Profile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DeviceInfo {
    bool bHasMarker = false; // "M620": the show flag is meaningful
    bool bShowFlag = false;
    uint8_t nSensorCode = 0;
    uint8_t nBattery = 0;
    int nChargeState = 0; // 0 discharging, 1 charging, 2 full (then the battery reads 100)
};

// The answer's fields; nullopt for an answer that is short, has a wrong echo
// or status, or carries no payload.
std::optional<DeviceInfo> ParseDeviceInfo(std::span<const uint8_t> answer);
// The sensor a code names; nullopt for a code outside the table.
std::optional<uint16_t> SensorIdForCode(uint8_t nCode);

struct DeviceChange {
    int nDpiLevel;  // 0-based, among the enabled levels
    int nRateIndex; // 0..3
};
// A device change report; nullopt for anything else or a short report.
std::optional<DeviceChange> ParseDeviceChangeReport(std::span<const uint8_t> report);
// Applies a change to a profile: its DPI level and rate (with the rate name
// the mouse's change uses).
void ApplyDeviceChange(Profile& profile, const DeviceChange& change);

// The bit position of the (level + 1)-th enabled level of a mask: the slot
// the mouse's active level stands in. A mask without enabled levels, or a
// level past the last, reads slot 0.
int DpiSlotOfLevel(uint8_t nMask, int nLevel);

// The three lines of the on-screen display for the device's DPI level.
struct OsdTexts {
    std::string strLevel; // "DPI-%d"
    std::string strDpi;   // "%d"
    std::string strRate;  // "125Hz" .. "1000Hz"
};
OsdTexts ComposeOsdTexts(const Profile& profile, int nDeviceDpiLevel, const DpiTables& tables);
