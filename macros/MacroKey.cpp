#include "macros/MacroKey.h"

#include "app/NameTables.h"

#include <algorithm>
#include <cstddef>

MacroAction MacroKey::GetAction(int nIndex) const {
    return actions[nIndex >= 0 && nIndex < MACRO_ACTION_SLOTS ? static_cast<size_t>(nIndex) : 0];
}

bool MacroKey::SetAction(int nIndex, MacroAction action) {
    if (nIndex < 0 || nIndex >= MACRO_ACTION_SLOTS) return false;
    actions[static_cast<size_t>(nIndex)] = action;
    return true;
}

int MacroKey::ValidActionCount() const {
    return std::clamp(MacroActionNum, 0, MACRO_ACTION_SLOTS);
}

bool MacroKey::InsertAction(int nIndex, MacroAction action) {
    if (MacroActionNum >= MACRO_ACTION_SLOTS) return false;
    const int nCount = ValidActionCount();
    const auto nAt = static_cast<size_t>(std::clamp(nIndex, 0, nCount));
    std::copy_backward(actions.begin() + static_cast<std::ptrdiff_t>(nAt), actions.end() - 1, actions.end());
    actions[nAt] = action;
    MacroActionNum = nCount + 1;
    return true;
}

bool MacroKey::RemoveAction(int nIndex) {
    if (nIndex < 0 || nIndex >= ValidActionCount()) return false;
    std::copy(actions.begin() + nIndex + 1, actions.end(), actions.begin() + nIndex);
    actions.back() = MacroAction{};
    --MacroActionNum;
    return true;
}

void MacroKey::CopyMacro(const MacroKey& source) {
    if (&source == this) return;
    name = source.name;
    MacroKeyIndex = source.MacroKeyIndex;
    MacroKeyLoopType = source.MacroKeyLoopType;
    MacroKeyLoopNum = source.MacroKeyLoopNum;
    MacroCommandActionNum = source.MacroCommandActionNum;
    // Inserting the source's n actions one by one into an emptied list pushes
    // the old slots up by n (the top n drop out) and leaves the copies in
    // slots 0..n-1.
    const int nCount = source.ValidActionCount();
    std::copy_backward(actions.begin(), actions.end() - nCount, actions.end());
    std::copy_n(source.actions.begin(), nCount, actions.begin());
    MacroActionNum = nCount;
}

int MacroKey::CountCommandActions() const {
    const int nCount = ValidActionCount();
    return static_cast<int>(std::count_if(actions.begin(), actions.begin() + nCount,
                                          [](const MacroAction& a) { return !a.IsDelay(); }));
}

WString GetActionText(const MacroAction& action) {
    if (action.IsDelay()) return FormatDecimal(action.DelayMs()) + u"ms";
    const auto nSigned = static_cast<int8_t>(action.b3);
    const int nMagnitude = nSigned < 0 ? -int{nSigned} : int{nSigned};
    const char* pText = nullptr;
    switch (action.b0) {
    case 0xE5:
        pText = nSigned >= 0 ? "Move Right " : "Move Left ";
        break;
    case 0xE6:
        pText = nSigned >= 0 ? "Move Down " : "Move Up ";
        break;
    case 0xE7:
        pText = nSigned >= 0 ? "Wheel Down " : "Wheel Up ";
        break;
    default:
        return VirtualKeyName(action.b0);
    }
    return FromAscii(pText) + FormatDecimal(nMagnitude);
}

std::string_view GetActionIconFile(const MacroAction& action) {
    if (action.IsDelay()) return "macro_time.png";
    return action.IsRelease() ? "macro_up.png" : "macro_down.png";
}
