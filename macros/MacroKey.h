// One macro: a named list of up to 336 timed keyboard and mouse actions with
// a loop setting, and the four-byte action encoding every file, the library
// and the mouse share.
#pragma once

#include "app/TextFormat.h"

#include <array>
#include <cstdint>
#include <string_view>

constexpr int MACRO_ACTION_SLOTS = 336;
constexpr int MACRO_MAX_COMMAND_ACTIONS = 168;
constexpr uint32_t MACRO_MAX_TYPED_DELAY = 15300000;

// b0 below 0x08: a delay of the 24-bit big-endian value b1 b2 b3 ms.
// b0 0x08..0xDF: a keyboard key (Windows virtual-key code), b1 bit 7 = release.
// b0 0xE0..0xE4: left, right, middle, fourth, fifth mouse button.
// b0 0xE5 / 0xE6 / 0xE7: horizontal move, vertical move, wheel (b3 signed).
struct MacroAction {
    uint8_t b0 = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    uint8_t b3 = 0;

    bool operator==(const MacroAction&) const = default;
    bool IsDelay() const { return b0 < 0x08; }
    bool IsRelease() const { return (b1 & 0x80) != 0; }
    uint32_t DelayMs() const { return (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | b3; }
    static MacroAction Delay(uint32_t nMs) {
        return {ActionDelay, static_cast<uint8_t>(nMs >> 16), static_cast<uint8_t>(nMs >> 8),
                static_cast<uint8_t>(nMs)};
    }
    static MacroAction Key(uint8_t nCode, bool bRelease) {
        return {nCode, bRelease ? uint8_t{0x80} : uint8_t{0}, 0, 0};
    }

    static constexpr uint8_t ActionDelay = 0x03;
};

struct MacroKey {
    WString name;
    int32_t MacroKeyIndex = 0;
    int32_t MacroActionNum = 0;
    std::array<MacroAction, MACRO_ACTION_SLOTS> actions{};
    uint8_t MacroKeyLoopType = 2;
    uint8_t MacroKeyLoopNum = 1;
    uint8_t MacroCommandActionNum = 0;

    bool operator==(const MacroKey&) const = default;

    // Slot `nIndex` for 0..335; any other index reads slot 0.
    MacroAction GetAction(int nIndex) const;
    // False for an index outside 0..335; the count is not touched.
    bool SetAction(int nIndex, MacroAction action);
    // False when the list holds 336 actions already; an index beyond the
    // count appends. Slots from the index up move one place (slot 335 drops).
    bool InsertAction(int nIndex, MacroAction action);
    // False when the index is not below the count. Slots above move down and
    // slot 335 becomes zero.
    bool RemoveAction(int nIndex);
    // Name, identifier, loop fields and command count from `source`, then its
    // first MacroActionNum actions in order.
    void CopyMacro(const MacroKey& source);
    // The count clamped to the slots that exist (a file may carry any count).
    int ValidActionCount() const;
    // Number of actions that are not delays among the valid ones.
    int CountCommandActions() const;
};

// Display text of one action in the macro manager's action list.
WString GetActionText(const MacroAction& action);
// The icon shown beside the action, relative to the skin folder.
std::string_view GetActionIconFile(const MacroAction& action);
