// The setting commands of a profile as one table, in the order a pass sends
// them: the change group each belongs to, its command byte and its payload
// composed from a profile. The link's pass, its shadows (what the mouse
// holds), priming and forgetting, and the session's "what did this edit
// change" all walk this table; a new setting of the mouse is one row here.
// The buttons (one report per button, with its gap) and the macros (packets
// per slot) are not rows: they have passes of their own in the link.
#pragma once

#include "device/DeviceProtocol.h"
#include "device/DpiTable.h"
#include "model/Profile.h"

#include <array>
#include <cstdint>
#include <span>

// What the owner changed in the current profile, for the next apply pass.
enum class Change : uint8_t {
    Keys,        // the buttons (command 0x04, and the macros they play)
    Settings,    // DPI, colours, polling, lift, debounce, lighting
    Power,       // the power-saving time
    Wake,        // wake-up on motion
    MacroCopies, // the library changed: buttons take fresh copies of their macros
};

constexpr uint8_t ChangeBit(Change change) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(change));
}
// Every group of a profile the mouse holds (the buttons, the settings, power, wake-up).
constexpr uint8_t WHOLE_PROFILE_CHANGES =
    ChangeBit(Change::Keys) | ChangeBit(Change::Settings) | ChangeBit(Change::Power) | ChangeBit(Change::Wake);

// A command's payload: what goes after the frame's length byte.
struct CommandPayload {
    uint8_t nLength = 0;
    std::array<uint8_t, REPORT_PAYLOAD_MAX> bytes{};
    bool operator==(const CommandPayload&) const = default;
};

struct SettingCommand {
    Change group;
    uint8_t nCommand;
    CommandPayload (*compose)(const Profile&, const DpiTables&);
    // The payload's bytes compared with what the mouse holds (the DPI
    // command's last byte is always 0 and is not compared).
    uint8_t nCompared;
    // The mouse changes it itself (its DPI and rate buttons) and tells in an input report.
    bool bMouseChanges;
};

// In the order of a pass: DPI, colours, polling, lift, debounce, lighting, power, wake-up.
std::span<const SettingCommand> SettingCommands();

// Whether the mouse needs `now` sent when it holds `held` (the compared bytes differ).
bool PayloadDiffers(const SettingCommand& command, const CommandPayload& now, const CommandPayload& held);

// The change groups (bits of ChangeBit) in which two versions of a profile
// differ on the wire: the buttons' key map and each setting command.
uint8_t ChangedGroups(const Profile& before, const Profile& after, const DpiTables& tables);
