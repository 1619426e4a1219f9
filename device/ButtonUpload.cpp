#include "device/ButtonUpload.h"

#include "model/ButtonCodes.h"

#include <algorithm>

namespace {

constexpr size_t ImageHeader = 4;
constexpr size_t RecordBytes = 3;
constexpr size_t PacketDataBytes = 25;
constexpr uint32_t MaxRecordDelay = 4095;

} // namespace

KeyMap ComposeKeyMap(const Profile& profile) {
    KeyMap map{};
    for (size_t d = 0; d < PROFILE_BUTTON_COUNT; ++d)
        std::copy_n(profile.Keys[static_cast<size_t>(ProgramButtonAtDevicePosition[d])].KeyValue.begin(), 3,
                    map.begin() + static_cast<std::ptrdiff_t>(3 * d));
    return map;
}

std::array<uint8_t, 3> ComposeDeviceRecord(const MacroAction& action, uint32_t nDelayMs) {
    const uint32_t nDelay = std::min(nDelayMs, MaxRecordDelay);
    const uint8_t u = KeyboardUsageTable[action.b0];
    uint8_t nType = 0x00;
    uint8_t nCode = u;
    if (u < 0x91) {
        nType = 0x30;
    } else if (u <= 0xE7) {
        nType = 0x20;
        nCode = static_cast<uint8_t>(1u << (u & 7));
    } else if (u >= 0xF0 && u <= 0xF4) {
        nType = 0x10;
        nCode = static_cast<uint8_t>(1u << (u & 7));
    } else if (u == 0xF5) {
        nType = 0x40;
        nCode = action.b3;
    } else if (u == 0xF6) {
        nType = 0x50;
        nCode = action.b3;
    } else if (u == 0xF7) {
        nType = 0x60;
        nCode = action.b3;
    }
    return {static_cast<uint8_t>((action.b1 & 0x80) | nType | ((nDelay >> 8) & 0x0F)),
            static_cast<uint8_t>(nDelay), nCode};
}

MacroImage ComposeMacroImage(const MacroKey& macro, uint8_t nSlot) {
    MacroImage image{};
    image[0] = 0x09;
    image[1] = 0x90;
    image[2] = nSlot;
    image[3] = macro.MacroCommandActionNum;
    size_t nAt = ImageHeader;
    const int nCount = macro.ValidActionCount();
    for (int i = 0; i < nCount; ++i) {
        const MacroAction& action = macro.actions[static_cast<size_t>(i)];
        if (action.b0 == MacroAction::ActionDelay) continue;
        if (nAt + RecordBytes > image.size()) break; // more records than an image holds
        const bool bHasNext = i + 1 < nCount;
        const MacroAction next = bHasNext ? macro.actions[static_cast<size_t>(i) + 1] : MacroAction{};
        const uint32_t nDelay = bHasNext && next.b0 == MacroAction::ActionDelay ? next.DelayMs() : 0;
        const auto record = ComposeDeviceRecord(action, nDelay);
        std::copy(record.begin(), record.end(), image.begin() + static_cast<std::ptrdiff_t>(nAt));
        nAt += RecordBytes;
    }
    return image;
}

std::vector<MacroPacket> MacroPackets(const MacroImage& image, int nCommandCount) {
    // The data is counted in full: a count kept to 8 bits would drop the
    // packets of a macro with more than 85 commands.
    const size_t nData =
        std::min(static_cast<size_t>(std::max(nCommandCount, 0)) * RecordBytes, image.size() - ImageHeader);
    const size_t nPackets = std::max<size_t>(1, (nData + PacketDataBytes - 1) / PacketDataBytes);
    std::vector<MacroPacket> packets;
    for (size_t c = 0; c < nPackets; ++c) {
        MacroPacket packet{};
        packet.nPacket = static_cast<uint8_t>(((c & 0x0F) << 4) | (nPackets & 0x0F));
        const size_t nRemaining = nData - std::min(nData, c * PacketDataBytes);
        packet.nLength = static_cast<uint8_t>(nRemaining > PacketDataBytes ? 26 : 1 + nRemaining);
        packet.payload[0] = image[2];
        const size_t nFrom = ImageHeader + c * PacketDataBytes;
        for (size_t i = 0; i < PacketDataBytes && nFrom + i < image.size(); ++i)
            packet.payload[1 + i] = image[nFrom + i];
        packets.push_back(packet);
    }
    return packets;
}
