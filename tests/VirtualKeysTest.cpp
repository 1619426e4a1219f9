#include "app/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// Key events as the X server reports them (keysym, key code) and the
// virtual key the mouse's codes expect.
TEST(VirtualKeys, KeysMapByMeaningOrByPosition) {
    const struct {
        const char* pKey;
        uint32_t nKeysym;
        uint32_t nKeycode;
        uint8_t nVirtualKey;
    } cases[] = {
        {"a", 0x61, 38, 0x41},
        {"A with Shift held", 0x41, 38, 0x41},
        {"q on a French layout (the US A position)", 0x71, 38, 0x41},
        {"a from a virtual keyboard's keymap, on Escape's key code", 0x61, 9, 0x41},
        {"Z from a virtual keyboard's keymap, on a code no keyboard has", 0x5A, 250, 0x5A},
        {"slash from a virtual keyboard's keymap, on F1's key code", 0x2F, 67, 0xBF},
        {"Escape itself", 0xFF1B, 9, 0x1B},
        {"1", 0x31, 10, 0x31},
        {"minus", 0x2D, 20, 0xBD},
        {"slash", 0x2F, 61, 0xBF},
        {"backquote", 0x60, 49, 0xC0},
        {"the key beside left Shift", 0x3C, 94, 0xE2},
        {"space", 0x20, 65, 0x20},
        {"left Shift", 0xFFE1, 50, 0xA0},
        {"right Shift", 0xFFE2, 62, 0xA1},
        {"left Ctrl", 0xFFE3, 37, 0xA2},
        {"right Ctrl", 0xFFE4, 105, 0xA3},
        {"left Alt", 0xFFE9, 64, 0xA4},
        {"AltGr", 0xFE03, 108, 0xA5},
        {"left Windows key", 0xFFEB, 133, 0x5B},
        {"F1", 0xFFBE, 67, 0x70},
        {"F5", 0xFFC2, 71, 0x74},
        {"F24", 0xFFD5, 202, 0x87},
        {"Home", 0xFF50, 110, 0x24},
        {"Delete", 0xFFFF, 119, 0x2E},
        {"keypad 7", 0xFFB7, 79, 0x67},
        {"keypad 7 without Num Lock", 0xFF95, 79, 0x24},
        {"keypad Enter", 0xFF8D, 104, 0x0D},
        {"volume up", 0x1008FF13, 123, 0xAF},
        {"Tab with Shift (left tab)", 0xFE20, 23, 0x09},
        {"a key the mouse has no code for", 0x1008FF2B, 150, 0},
        {"a key code below the offset", 0, 3, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyOf(c.nKeysym, c.nKeycode), c.nVirtualKey) << c.pKey;
}

TEST(VirtualKeys, StampsCountMillisecondsAndMarkReleases) {
    EXPECT_EQ(KeyEventStamp(1234, false), 1234u);
    EXPECT_EQ(KeyEventStamp(1234, true), 0x800004D2u);
    EXPECT_EQ(KeyEventStamp(0x80000005ull, false), 5u); // wraps at 2^31
    EXPECT_EQ(KeyEventStamp(0x7FFFFFFFull, true), 0xFFFFFFFFu);
}

} // namespace
