// Keys of the desktop as the mouse's key codes know them: the virtual-key
// code of a key event from its X keysym and its key position. Keys with a
// meaning of their own (function keys, navigation, keypad, the left and right
// modifiers, media keys) go by keysym; the letters, digits and punctuation go
// by where the key sits on a US keyboard, whatever the layout prints on it -
// unless the keymap puts them outside the printable block (a virtual
// keyboard's keymap), where they go by what they print.
#pragma once

#include <cstdint>

// The virtual-key code (0 when the key has none). `nKeycode` is the X key
// code (the kernel's key number + 8), as the X server and Wayland report it.
uint8_t VirtualKeyOf(uint32_t nKeysym, uint32_t nKeycode);

// The stamp of a key event as the key source delivers it: bits 0..30 the
// milliseconds (wrapping at 2^31), bit 31 set for a release.
constexpr uint32_t KeyEventStamp(uint64_t nMilliseconds, bool bRelease) {
    return static_cast<uint32_t>(nMilliseconds & 0x7FFFFFFFu) | (bRelease ? 0x80000000u : 0u);
}
