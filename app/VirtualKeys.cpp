#include "app/VirtualKeys.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

struct KeysymKey {
    uint32_t nKeysym;
    uint8_t nVirtualKey;
};

// Keys that carry their meaning in the keysym.
constexpr KeysymKey KeysymKeys[] = {
    {0xFF08, 0x08},
    {0xFF09, 0x09},
    {0xFE20, 0x09},
    {0xFF0D, 0x0D},
    {0xFF13, 0x13},
    {0xFF14, 0x91},
    {0xFF1B, 0x1B},
    {0xFF50, 0x24},
    {0xFF51, 0x25},
    {0xFF52, 0x26},
    {0xFF53, 0x27},
    {0xFF54, 0x28},
    {0xFF55, 0x21},
    {0xFF56, 0x22},
    {0xFF57, 0x23},
    {0xFF61, 0x2C},
    {0xFF63, 0x2D},
    {0xFF67, 0x5D},
    {0xFF7F, 0x90},
    {0xFFFF, 0x2E},
    {0xFFE5, 0x14},
    // Modifiers, left and right apart.
    {0xFFE1, 0xA0},
    {0xFFE2, 0xA1},
    {0xFFE3, 0xA2},
    {0xFFE4, 0xA3},
    {0xFFE9, 0xA4},
    {0xFFEA, 0xA5},
    {0xFE03, 0xA5},
    {0xFFEB, 0x5B},
    {0xFFEC, 0x5C},
    {0xFFE7, 0x5B},
    {0xFFE8, 0x5C},
    // Keypad: digits and operators; with Num Lock off its keys are the navigation keys.
    {0xFFB0, 0x60},
    {0xFFB1, 0x61},
    {0xFFB2, 0x62},
    {0xFFB3, 0x63},
    {0xFFB4, 0x64},
    {0xFFB5, 0x65},
    {0xFFB6, 0x66},
    {0xFFB7, 0x67},
    {0xFFB8, 0x68},
    {0xFFB9, 0x69},
    {0xFFAA, 0x6A},
    {0xFFAB, 0x6B},
    {0xFFAD, 0x6D},
    {0xFFAE, 0x6E},
    {0xFFAC, 0x6E},
    {0xFFAF, 0x6F},
    {0xFF8D, 0x0D},
    {0xFF95, 0x24},
    {0xFF96, 0x25},
    {0xFF97, 0x26},
    {0xFF98, 0x27},
    {0xFF99, 0x28},
    {0xFF9A, 0x21},
    {0xFF9B, 0x22},
    {0xFF9C, 0x23},
    {0xFF9D, 0x0C},
    {0xFF9E, 0x2D},
    {0xFF9F, 0x2E},
    // Media keys.
    {0x1008FF12, 0xAD},
    {0x1008FF11, 0xAE},
    {0x1008FF13, 0xAF},
    {0x1008FF17, 0xB0},
    {0x1008FF16, 0xB1},
    {0x1008FF15, 0xB2},
    {0x1008FF14, 0xB3},
};

// F1..F24 run in one block of keysyms and of virtual keys.
constexpr uint32_t KeysymF1 = 0xFFBE;
constexpr uint8_t VirtualKeyF1 = 0x70;
constexpr int FunctionKeyCount = 24;

// The main block by the kernel's key number (X key code - 8): where the key
// sits on a US keyboard.
constexpr auto PositionKeys = [] {
    std::array<uint8_t, 128> table{};
    constexpr std::pair<int, uint8_t> rows[] = {
        {1, 0x1B},  {2, 0x31},  {3, 0x32},  {4, 0x33},  {5, 0x34},  {6, 0x35},  {7, 0x36},  {8, 0x37},
        {9, 0x38},  {10, 0x39}, {11, 0x30}, {12, 0xBD}, {13, 0xBB}, {14, 0x08}, {15, 0x09}, {16, 0x51},
        {17, 0x57}, {18, 0x45}, {19, 0x52}, {20, 0x54}, {21, 0x59}, {22, 0x55}, {23, 0x49}, {24, 0x4F},
        {25, 0x50}, {26, 0xDB}, {27, 0xDD}, {28, 0x0D}, {29, 0xA2}, {30, 0x41}, {31, 0x53}, {32, 0x44},
        {33, 0x46}, {34, 0x47}, {35, 0x48}, {36, 0x4A}, {37, 0x4B}, {38, 0x4C}, {39, 0xBA}, {40, 0xDE},
        {41, 0xC0}, {42, 0xA0}, {43, 0xDC}, {44, 0x5A}, {45, 0x58}, {46, 0x43}, {47, 0x56}, {48, 0x42},
        {49, 0x4E}, {50, 0x4D}, {51, 0xBC}, {52, 0xBE}, {53, 0xBF}, {54, 0xA1}, {56, 0xA4}, {57, 0x20},
        {58, 0x14}, {86, 0xE2},
    };
    for (const auto& [nKey, nVirtualKey] : rows) table[static_cast<size_t>(nKey)] = nVirtualKey;
    return table;
}();

constexpr uint32_t XKeycodeOffset = 8;

// A key of the printable block (space, digits, letters, punctuation, the key
// beside left Shift) by its virtual key.
constexpr bool IsPrintable(uint8_t nVirtualKey) {
    return nVirtualKey == 0x20 || (nVirtualKey >= 0x30 && nVirtualKey <= 0x39) ||
           (nVirtualKey >= 0x41 && nVirtualKey <= 0x5A) || (nVirtualKey >= 0xBA && nVirtualKey <= 0xC0) ||
           (nVirtualKey >= 0xDB && nVirtualKey <= 0xDE) || nVirtualKey == 0xE2;
}

// The virtual key of a printable ASCII keysym by what it prints (US keyboard).
uint8_t VirtualKeyOfCharacter(uint32_t nKeysym) {
    if (nKeysym >= 'a' && nKeysym <= 'z') return static_cast<uint8_t>(nKeysym - 'a' + 0x41);
    if ((nKeysym >= 'A' && nKeysym <= 'Z') || (nKeysym >= '0' && nKeysym <= '9') || nKeysym == ' ')
        return static_cast<uint8_t>(nKeysym);
    constexpr std::pair<char, uint8_t> punctuation[] = {{'-', 0xBD}, {'=', 0xBB}, {'[', 0xDB}, {']', 0xDD},
                                                        {';', 0xBA}, {'\'', 0xDE}, {'`', 0xC0}, {'\\', 0xDC},
                                                        {',', 0xBC}, {'.', 0xBE}, {'/', 0xBF}};
    for (const auto& [c, nVirtualKey] : punctuation)
        if (nKeysym == static_cast<uint32_t>(c)) return nVirtualKey;
    return 0;
}

} // namespace

uint8_t VirtualKeyOf(uint32_t nKeysym, uint32_t nKeycode) {
    if (nKeysym >= KeysymF1 && nKeysym < KeysymF1 + FunctionKeyCount)
        return static_cast<uint8_t>(VirtualKeyF1 + (nKeysym - KeysymF1));
    for (const KeysymKey& key : KeysymKeys)
        if (key.nKeysym == nKeysym) return key.nVirtualKey;
    const uint8_t nByPosition = nKeycode >= XKeycodeOffset && nKeycode - XKeycodeOffset < PositionKeys.size()
                                    ? PositionKeys[nKeycode - XKeycodeOffset]
                                    : uint8_t{0};
    // Every keyboard layout keeps its printable keys in the printable block. A
    // keymap that puts one elsewhere (on Escape's key code, or on one no
    // keyboard has: a virtual keyboard's own keymap) says nothing of a
    // position; such a key goes by what it prints.
    if (const uint8_t nBySymbol = VirtualKeyOfCharacter(nKeysym); nBySymbol != 0 && !IsPrintable(nByPosition))
        return nBySymbol;
    return nByPosition;
}
