// Button function codes: the 16-row function menu of a button, its five
// sub-menus, the keyboard usage table and the left-button safeguard.
#pragma once

#include "model/Profile.h"

#include <array>
#include <cstdint>
#include <span>

// Kind byte B0 of a function code.
enum FunctionKind : uint8_t {
    FK_DISABLED = 0x00,
    FK_MOUSE_BUTTON = 0x10,
    FK_FIRE_KEY = 0x30,
    FK_DPI_FUNCTION = 0x40,
    FK_DPI_LOCK = 0x50,
    FK_SPECIAL = 0x60,
    FK_KEYBOARD = 0x70,
    FK_CONSUMER = 0x80,
    FK_MACRO = 0x90,
};

enum class MenuAction { Code, SubMenu, FireKeyEditor, MacroSelection, ShortcutEditor };
enum class SubMenuId { None, DpiFunctions, Multimedia, Office, WindowManagement, DpiLock };

struct FunctionMenuRow {
    int nTextEntry; // LanguageText entry of the row's name
    MenuAction nAction;
    FunctionCode code;  // for MenuAction::Code
    SubMenuId nSubMenu; // for MenuAction::SubMenu
};

struct SubMenuItem {
    int nTextEntry;
    FunctionCode code;
};

// Rows 1..16 of the function menu at index 0..15.
extern const std::array<FunctionMenuRow, 16> FunctionMenuRows;
// The items of a sub-menu in menu order (empty for SubMenuId::None).
std::span<const SubMenuItem> SubMenuItems(SubMenuId nSubMenu);
// The name an item assigns: its language text; for a DPI-lock item, entry 36,
// "-" and the step text.
WString SubMenuItemName(SubMenuId nSubMenu, int nItem);

// USB keyboard usage (or modifier usage, or the program's mouse code) of each
// Windows virtual-key code; 0 where a key has none.
extern const std::array<uint8_t, 256> KeyboardUsageTable;

bool IsLeftClickCode(const FunctionCode& code);
// After a function was assigned to button `nButton` of `profile`: when no
// button is left with the left-click code, that button is given it back
// (code 10 01 00, name entry 20) and true is returned, so the caller shows
// the message instead of marking the change for upload.
bool EnforceLeftButtonSafeguard(Profile& profile, int nButton);
