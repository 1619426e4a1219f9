#include "model/MacroSlots.h"

#include "app/Language.h"
#include "model/ButtonCodes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int DisabledNameEntry = 34;

} // namespace

std::array<int, PROFILE_BUTTON_COUNT> AssignMacroSlots(Profile& profile, const MacroLibrary& library,
                                                       bool bRecopy) {
    std::array<int, PROFILE_BUTTON_COUNT> slots{};
    std::vector<std::pair<MacroLocation, int>> assigned; // slot numbers live for one pass
    int nNextSlot = 1;
    for (size_t k = 0; k < PROFILE_BUTTON_COUNT; ++k) {
        KeyAssignment& key = profile.Keys[k];
        if (key.KeyValue[0] != FK_MACRO) continue;
        const MacroLocation location =
            key.MacroKeyIndex == 0 ? MacroLocation{}
                                   : library.FindMacroForUpload(static_cast<int32_t>(key.MacroKeyIndex));
        const MacroItem* pItem = library.ItemAt(location);
        if (location.stage < 0 || pItem == nullptr || pItem->pMacro == nullptr) {
            key.KeyName = GetLanguageText(DisabledNameEntry);
            key.KeyValue = {0, 0, 0};
            continue;
        }
        const auto it = std::find_if(assigned.begin(), assigned.end(),
                                     [&location](const auto& entry) { return entry.first == location; });
        const int nSlot = it != assigned.end() ? it->second : nNextSlot++;
        if (it == assigned.end()) assigned.emplace_back(location, nSlot);
        const MacroKey& macro = *pItem->pMacro;
        if (bRecopy) key.Macro.CopyMacro(macro);
        key.KeyValue = {FK_MACRO, static_cast<uint8_t>((nSlot & 0x0F) | (macro.MacroKeyLoopType << 4)),
                        macro.MacroKeyLoopType == 2 ? macro.MacroKeyLoopNum : uint8_t{0}};
        slots[k] = nSlot;
    }
    return slots;
}
