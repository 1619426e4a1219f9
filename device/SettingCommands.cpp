#include "device/SettingCommands.h"

#include "device/ButtonUpload.h"
#include "device/SettingsPayloads.h"

#include <algorithm>

namespace {

template <size_t N> CommandPayload Payload(const std::array<uint8_t, N>& bytes) {
    static_assert(N <= REPORT_PAYLOAD_MAX);
    CommandPayload payload;
    payload.nLength = static_cast<uint8_t>(N);
    std::copy(bytes.begin(), bytes.end(), payload.bytes.begin());
    return payload;
}

CommandPayload BytePayload(uint8_t nByte) {
    return Payload<1>({nByte});
}

CommandPayload Dpi(const Profile& profile, const DpiTables& tables) {
    return Payload(ComposeDpiPayload(profile, tables));
}
CommandPayload Colours(const Profile& profile, const DpiTables&) {
    return Payload(ComposeColourPayload(profile));
}
CommandPayload Polling(const Profile& profile, const DpiTables&) {
    return BytePayload(ComposePollingByte(profile));
}
CommandPayload Lift(const Profile& profile, const DpiTables&) {
    return Payload(ComposeLiftPayload(profile));
}
CommandPayload Debounce(const Profile& profile, const DpiTables&) {
    return BytePayload(ComposeDebounceByte(profile));
}
CommandPayload Lighting(const Profile& profile, const DpiTables&) {
    const std::vector<uint8_t> lighting = ComposeLightingPayload(profile);
    CommandPayload payload;
    payload.nLength = lighting[0];
    std::copy_n(lighting.begin() + 1, std::min(lighting.size() - 1, payload.bytes.size()), payload.bytes.begin());
    return payload;
}
CommandPayload Power(const Profile& profile, const DpiTables&) {
    return Payload(ComposePowerPayload(profile));
}
CommandPayload Wakeup(const Profile& profile, const DpiTables&) {
    return BytePayload(ComposeWakeupByte(profile));
}

constexpr uint8_t All = REPORT_PAYLOAD_MAX;

constexpr SettingCommand Commands[] = {
    // group            command              payload   compared  the mouse changes it
    {Change::Settings, CMD_SET_DPI,         Dpi,      17,       true},
    {Change::Settings, CMD_SET_DPI_COLOURS, Colours,  All,      false},
    {Change::Settings, CMD_SET_POLLING,     Polling,  All,      true},
    {Change::Settings, CMD_SET_LIFT,        Lift,     All,      false},
    {Change::Settings, CMD_SET_DEBOUNCE,    Debounce, All,      false},
    {Change::Settings, CMD_SET_LIGHTING,    Lighting, All,      false},
    {Change::Power,    CMD_SET_POWER,       Power,    All,      false},
    {Change::Wake,     CMD_SET_WAKEUP,      Wakeup,   All,      false},
};

} // namespace

std::span<const SettingCommand> SettingCommands() {
    return Commands;
}

bool PayloadDiffers(const SettingCommand& command, const CommandPayload& now, const CommandPayload& held) {
    if (command.nCompared == All) return now != held;
    return !std::equal(now.bytes.begin(), now.bytes.begin() + command.nCompared, held.bytes.begin());
}

uint8_t ChangedGroups(const Profile& before, const Profile& after, const DpiTables& tables) {
    uint8_t nGroups = 0;
    if (ComposeKeyMap(before) != ComposeKeyMap(after)) nGroups |= ChangeBit(Change::Keys);
    for (const SettingCommand& command : Commands)
        if ((nGroups & ChangeBit(command.group)) == 0 &&
            PayloadDiffers(command, command.compose(after, tables), command.compose(before, tables)))
            nGroups |= ChangeBit(command.group);
    return nGroups;
}
