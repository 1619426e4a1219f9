#include "model/ButtonCodes.h"

#include "app/Language.h"
#include "app/NameTables.h"

#include <algorithm>

namespace {

constexpr FunctionCode NoCode{};

constexpr SubMenuItem DpiFunctionItems[] = {
    {40, {0x40, 0x02, 0x00}}, {41, {0x40, 0x03, 0x00}}, {42, {0x40, 0x01, 0x00}}};

constexpr int DpiLockNameEntry = 36;

constexpr std::array<SubMenuItem, 11> BuildDpiLockItems() {
    std::array<SubMenuItem, 11> items{};
    for (int n = 1; n <= 11; ++n)
        items[static_cast<size_t>(n - 1)] = {DpiLockNameEntry, {0x50, static_cast<uint8_t>(n), 0x00}};
    return items;
}
constexpr std::array<SubMenuItem, 11> DpiLockItems = BuildDpiLockItems();

constexpr SubMenuItem MultimediaItems[] = {
    {45, {0x80, 0x83, 0x01}}, {46, {0x80, 0xB6, 0x00}}, {47, {0x80, 0xB5, 0x00}}, {48, {0x80, 0xB7, 0x00}},
    {49, {0x80, 0xCD, 0x00}}, {50, {0x80, 0xE2, 0x00}}, {51, {0x80, 0xE9, 0x00}}, {52, {0x80, 0xEA, 0x00}},
    {53, {0x80, 0x8A, 0x01}}, {54, {0x80, 0x92, 0x01}}};

constexpr SubMenuItem OfficeItems[] = {
    {60, {0x70, 0x01, 0x06}}, {61, {0x70, 0x01, 0x19}}, {62, {0x70, 0x01, 0x1B}},
    {63, {0x70, 0x01, 0x04}}, {64, {0x70, 0x01, 0x11}}, {65, {0x70, 0x01, 0x16}},
    {66, {0x70, 0x01, 0x13}}, {67, {0x70, 0x08, 0x08}}, {68, {0x70, 0x01, 0x1D}}};

constexpr SubMenuItem WindowItems[] = {{75, {0x80, 0x94, 0x01}}, {76, {0x70, 0x04, 0x3D}},
                                       {77, {0x70, 0x08, 0x07}}, {78, {0x70, 0x08, 0x15}},
                                       {79, {0x70, 0x08, 0x51}}, {80, {0x70, 0x08, 0x52}}};

struct UsageRun {
    uint8_t nFirstKey;
    uint8_t nLastKey;
    uint8_t nFirstUsage; // the run maps one to one in order
};

constexpr UsageRun UsageRuns[] = {
    {0x08, 0x09, 0x2A}, {0x0D, 0x0D, 0x28}, {0x0E, 0x0E, 0x58}, {0x13, 0x13, 0x48}, {0x14, 0x14, 0x39},
    {0x1B, 0x1B, 0x29}, {0x20, 0x20, 0x2C}, {0x21, 0x21, 0x4B}, {0x22, 0x22, 0x4E}, {0x23, 0x23, 0x4D},
    {0x24, 0x24, 0x4A}, {0x25, 0x25, 0x50}, {0x26, 0x26, 0x52}, {0x27, 0x27, 0x4F}, {0x28, 0x28, 0x51},
    {0x2C, 0x2C, 0x46}, {0x2D, 0x2D, 0x49}, {0x2E, 0x2E, 0x4C}, {0x30, 0x30, 0x27}, {0x31, 0x39, 0x1E},
    {0x3B, 0x3B, 0x29}, {0x41, 0x5A, 0x04}, {0x5B, 0x5B, 0xE3}, {0x5C, 0x5C, 0xE7}, {0x5D, 0x5D, 0x65},
    {0x5F, 0x5F, 0x82}, {0x60, 0x60, 0x62}, {0x61, 0x69, 0x59}, {0x6A, 0x6A, 0x55}, {0x6B, 0x6B, 0x57},
    {0x6D, 0x6D, 0x56}, {0x6E, 0x6E, 0x63}, {0x6F, 0x6F, 0x54}, {0x70, 0x7B, 0x3A}, {0x90, 0x90, 0x53},
    {0x91, 0x91, 0x47}, {0xA0, 0xA0, 0xE1}, {0xA1, 0xA1, 0xE5}, {0xA2, 0xA2, 0xE0}, {0xA3, 0xA3, 0xE4},
    {0xA4, 0xA4, 0xE2}, {0xA5, 0xA5, 0xE6}, {0xBA, 0xBA, 0x33}, {0xBB, 0xBB, 0x2E}, {0xBC, 0xBC, 0x36},
    {0xBD, 0xBD, 0x2D}, {0xBE, 0xBF, 0x37}, {0xC0, 0xC0, 0x35}, {0xDB, 0xDB, 0x2F}, {0xDC, 0xDC, 0x31},
    {0xDD, 0xDD, 0x30}, {0xDE, 0xDE, 0x34}, {0xE0, 0xE7, 0xF0}, {0xF0, 0xF0, 0x81}, {0xF1, 0xF1, 0x83},
    {0xF2, 0xF2, 0x32}, {0xF3, 0xF3, 0x64}, {0xF4, 0xF4, 0x85}, {0xF5, 0xF9, 0x87}, {0xFA, 0xFB, 0x90},
};

constexpr std::array<uint8_t, 256> BuildUsageTable() {
    std::array<uint8_t, 256> table{};
    for (const UsageRun& run : UsageRuns)
        for (int k = run.nFirstKey; k <= run.nLastKey; ++k)
            table[static_cast<size_t>(k)] = static_cast<uint8_t>(run.nFirstUsage + (k - run.nFirstKey));
    return table;
}

constexpr int LeftButtonNameEntry = 20;

} // namespace

const std::array<FunctionMenuRow, 16> FunctionMenuRows = {{
    {20, MenuAction::Code, {0x10, 0x01, 0x00}, SubMenuId::None},
    {21, MenuAction::Code, {0x10, 0x02, 0x00}, SubMenuId::None},
    {22, MenuAction::Code, {0x10, 0x04, 0x00}, SubMenuId::None},
    {23, MenuAction::Code, {0x10, 0x10, 0x00}, SubMenuId::None},
    {24, MenuAction::Code, {0x10, 0x08, 0x00}, SubMenuId::None},
    {25, MenuAction::SubMenu, NoCode, SubMenuId::DpiFunctions},
    {26, MenuAction::FireKeyEditor, NoCode, SubMenuId::None},
    {27, MenuAction::Code, {0x30, 0x32, 0x03}, SubMenuId::None},
    {28, MenuAction::MacroSelection, NoCode, SubMenuId::None},
    {29, MenuAction::ShortcutEditor, NoCode, SubMenuId::None},
    {30, MenuAction::SubMenu, NoCode, SubMenuId::Multimedia},
    {31, MenuAction::SubMenu, NoCode, SubMenuId::Office},
    {32, MenuAction::SubMenu, NoCode, SubMenuId::WindowManagement},
    {33, MenuAction::Code, {0x60, 0x04, 0x00}, SubMenuId::None},
    {36, MenuAction::SubMenu, NoCode, SubMenuId::DpiLock},
    {34, MenuAction::Code, {0x00, 0x00, 0x00}, SubMenuId::None},
}};

const std::array<uint8_t, 256> KeyboardUsageTable = BuildUsageTable();

std::span<const SubMenuItem> SubMenuItems(SubMenuId nSubMenu) {
    switch (nSubMenu) {
    case SubMenuId::DpiFunctions:
        return DpiFunctionItems;
    case SubMenuId::Multimedia:
        return MultimediaItems;
    case SubMenuId::Office:
        return OfficeItems;
    case SubMenuId::WindowManagement:
        return WindowItems;
    case SubMenuId::DpiLock:
        return DpiLockItems;
    case SubMenuId::None:
        break;
    }
    return {};
}

WString SubMenuItemName(SubMenuId nSubMenu, int nItem) {
    const auto items = SubMenuItems(nSubMenu);
    if (nItem < 0 || static_cast<size_t>(nItem) >= items.size()) return {};
    WString strName = GetLanguageText(items[static_cast<size_t>(nItem)].nTextEntry);
    if (nSubMenu == SubMenuId::DpiLock) {
        // Appended piece by piece: GCC 12 at -O3 takes the temporary of
        // u"-" + ... for an overlapping copy (a false -Wrestrict).
        strName += u'-';
        strName += FromAscii(DpiStepTexts[static_cast<size_t>(nItem)]);
    }
    return strName;
}

bool IsLeftClickCode(const FunctionCode& code) {
    return code[0] == FK_MOUSE_BUTTON && code[1] == 0x01;
}

bool EnforceLeftButtonSafeguard(Profile& profile, int nButton) {
    if (nButton < 0 || nButton >= PROFILE_BUTTON_COUNT) return false;
    if (std::any_of(profile.Keys.begin(), profile.Keys.end(),
                    [](const KeyAssignment& key) { return IsLeftClickCode(key.KeyValue); }))
        return false;
    KeyAssignment& key = profile.Keys[static_cast<size_t>(nButton)];
    key.KeyValue = {0x10, 0x01, 0x00};
    key.KeyName = GetLanguageText(LeftButtonNameEntry);
    return true;
}
