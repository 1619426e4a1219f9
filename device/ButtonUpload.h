// The button map (command 0x04) and the macro upload (command 0x0E): device
// positions, macro slots, macro images and their packets.
#pragma once

#include "macros/MacroLibrary.h"
#include "model/Profile.h"

#include <array>
#include <cstdint>
#include <vector>

// The program button at each device position: positions 3 and 4 carry
// program buttons 4 and 3.
constexpr std::array<int, PROFILE_BUTTON_COUNT> ProgramButtonAtDevicePosition = {0, 1, 2, 4, 3};

using KeyMap = std::array<uint8_t, 15>; // three code bytes per device position
using MacroImage = std::array<uint8_t, 512>;

KeyMap ComposeKeyMap(const Profile& profile);

// The 3-byte device record of a non-delay action followed by `nDelayMs`.
std::array<uint8_t, 3> ComposeDeviceRecord(const MacroAction& action, uint32_t nDelayMs);
// The image of a macro for slot `nSlot`: 09 90 slot count, then the records.
MacroImage ComposeMacroImage(const MacroKey& macro, uint8_t nSlot);

struct MacroPacket {
    uint8_t nPacket; // index in the high nibble, count in the low one (each modulo 16)
    uint8_t nLength;
    std::array<uint8_t, 26> payload; // slot, then 25 image bytes
};
// The packets that carry an image whose macro has `nCommandCount` records.
std::vector<MacroPacket> MacroPackets(const MacroImage& image, int nCommandCount);
