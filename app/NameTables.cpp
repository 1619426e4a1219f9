#include "app/NameTables.h"

#include <cstdint>

namespace {

struct KeyName {
    uint8_t nCode;
    std::string_view strName;
};

// Single named codes; the runs of digits, letters, keypad digits and function
// keys are filled in by BuildKeyNames.
constexpr KeyName NamedKeys[] = {
    {0x01, "LBUTTON"},
    {0x02, "RBUTTON"},
    {0x03, "CANCEL"},
    {0x04, "MBUTTON"},
    {0x05, "XBUTTON1"},
    {0x06, "XBUTTON2"},
    {0x08, "Backspace"},
    {0x09, "Tab"},
    {0x0C, "Clear"},
    {0x0D, "Enter"},
    {0x10, "Shift"},
    {0x11, "Ctrl"},
    {0x12, "Alt"},
    {0x13, "Pause"},
    {0x14, "CapsLock"},
    {0x15, "Kana"},
    {0x17, "junja"},
    {0x18, "Final"},
    {0x19, "Hanja"},
    {0x1B, "Esc"},
    {0x1C, "Convert"},
    {0x1D, "Nonconvert"},
    {0x1E, "Accept"},
    {0x1F, "ModeChange"},
    {0x20, "Space"},
    {0x21, "Page Up"},
    {0x22, "Page Down"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left Arrow"},
    {0x26, "Up Arrow"},
    {0x27, "Right Arrow"},
    {0x28, "Down Arrow"},
    {0x29, "Select"},
    {0x2A, "Print"},
    {0x2B, "Execute"},
    {0x2C, "Print Screen"},
    {0x2D, "Ins"},
    {0x2E, "Del"},
    {0x2F, "Help"},
    {0x5B, "Win_L"},
    {0x5C, "Win_R"},
    {0x5D, "App"},
    {0x5F, "Sleep"},
    {0x6A, "Multiply"},
    {0x6B, "Add"},
    {0x6C, "Separator"},
    {0x6D, "Subtract"},
    {0x6E, "Decimal"},
    {0x6F, "Divide"},
    {0x90, "Num Lock"},
    {0x91, "Scroll Lock"},
    {0xA0, "Shift_L"},
    {0xA1, "Shift_R"},
    {0xA2, "Ctrl_L"},
    {0xA3, "Ctrl_R"},
    {0xA4, "Alt_L"},
    {0xA5, "Alt_R"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "~"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
    {0xE0, "L Key"},
    {0xE1, "R Key"},
    {0xE2, "M Key"},
    {0xE3, "K4"},
    {0xE4, "K5"},
    {0xE5, "Mouse X"},
    {0xE6, "Mouse Y"},
    {0xE7, "Mouse Wheel"},
};

// Runs of consecutive codes whose names are consecutive entries of a list.
struct KeyRun {
    uint8_t nFirst;
    uint8_t nCount;
    std::string_view strNames; // names separated by '|'
};

constexpr KeyRun KeyRuns[] = {
    {0x30, 10, "0|1|2|3|4|5|6|7|8|9"},
    {0x41, 26, "A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R|S|T|U|V|W|X|Y|Z"},
    {0x60, 10, "Num0|Num1|Num2|Num3|Num4|Num5|Num6|Num7|Num8|Num9"},
    {0x70, 24, "F1|F2|F3|F4|F5|F6|F7|F8|F9|F10|F11|F12|F13|F14|F15|F16|F17|F18|F19|F20|F21|F22|F23|F24"},
};

constexpr std::array<std::string_view, 256> BuildKeyNames() {
    std::array<std::string_view, 256> names{};
    for (auto& name : names) name = "Undefined";
    for (const KeyName& key : NamedKeys) names[key.nCode] = key.strName;
    for (const KeyRun& run : KeyRuns) {
        std::string_view strRest = run.strNames;
        for (int i = 0; i < run.nCount; ++i) {
            const size_t nBar = strRest.find('|');
            names[run.nFirst + i] = strRest.substr(0, nBar);
            strRest = nBar == std::string_view::npos ? std::string_view() : strRest.substr(nBar + 1);
        }
    }
    return names;
}

} // namespace

const std::array<std::string_view, 256> VirtualKeyNameTable = BuildKeyNames();

const std::array<std::string_view, 4> PollingRateNames = {"125Hz", "250Hz", "500Hz", "1000Hz"};
const std::array<std::string_view, 4> PollingRateChoiceNames = {"125HZ", "250HZ", "500HZ", "1000HZ"};
const std::array<std::string_view, 11> DpiStepTexts = {"200", "300", "400",  "500",  "600", "700",
                                                       "800", "900", "1000", "1100", "1200"};
const std::array<std::string_view, 4> PercentageTexts = {"25%", "50%", "75%", "100%"};

WString VirtualKeyName(unsigned nCode) {
    return FromAscii(VirtualKeyNameTable[nCode & 0xFF]);
}
