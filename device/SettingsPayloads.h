// The payloads of the setting commands, composed from a profile. Each is
// what goes after the frame's length byte.
#pragma once

#include "device/DpiTable.h"
#include "model/Profile.h"

#include <array>
#include <cstdint>
#include <vector>

using DpiPayload = std::array<uint8_t, 18>;    // command 0x05
using ColourPayload = std::array<uint8_t, 24>; // command 0x06
using LiftPayload = std::array<uint8_t, 2>;    // command 0x09
using PowerPayload = std::array<uint8_t, 2>;   // command 0x0B

DpiPayload ComposeDpiPayload(const Profile& profile, const DpiTables& tables);
ColourPayload ComposeColourPayload(const Profile& profile);
// The report interval in ms for the rate index: 8, 4, 2 or 1.
uint8_t ComposePollingByte(const Profile& profile);
LiftPayload ComposeLiftPayload(const Profile& profile);
uint8_t ComposeDebounceByte(const Profile& profile);
PowerPayload ComposePowerPayload(const Profile& profile);
uint8_t ComposeWakeupByte(const Profile& profile);
// The lighting effect: element 0 is the length, the rest the content.
std::vector<uint8_t> ComposeLightingPayload(const Profile& profile);
