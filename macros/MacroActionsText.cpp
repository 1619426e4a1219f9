#include "macros/MacroActionsText.h"

#include <cstring>
#include <type_traits>

static_assert(sizeof(MacroActionSlots) == MACRO_ACTION_SLOTS * 4 && std::is_trivially_copyable_v<MacroAction>,
              "actions are read and written as their bytes b0 b1 b2 b3 in slot order");

void AppendActions(CTextFileWriter& writer, const MacroActionSlots& actions) {
    AppendHexBytes(writer.Text(), reinterpret_cast<const uint8_t*>(actions.data()), sizeof(actions));
}

void ReadActions(WStringView strDigits, MacroActionSlots& actions) {
    std::array<uint8_t, MACRO_ACTION_SLOTS * 4> bytes;
    if (strDigits.size() >= ALL_ACTION_DIGITS &&
        DecodeHexBytes(strDigits.data(), bytes.size(), bytes.data())) {
        std::memcpy(actions.data(), bytes.data(), bytes.size());
        return;
    }
    for (size_t s = 0; s < MACRO_ACTION_SLOTS; ++s)
        actions[s] = {static_cast<uint8_t>(HexAt(strDigits, 8 * s, 2)),
                      static_cast<uint8_t>(HexAt(strDigits, 8 * s + 2, 2)),
                      static_cast<uint8_t>(HexAt(strDigits, 8 * s + 4, 2)),
                      static_cast<uint8_t>(HexAt(strDigits, 8 * s + 6, 2))};
}

bool ReadActionLineFast(CTextFileReader& reader, MacroActionSlots& actions) {
    // The key ("\t\tAllAction") is short; a line with a long one reads the slow way.
    const WStringView strRest = reader.Remaining(ALL_ACTION_DIGITS + 256);
    size_t nEq = 0;
    while (nEq < strRest.size() && strRest[nEq] != u'=' && strRest[nEq] != u'\n') ++nEq;
    const size_t nEnd = nEq + 1 + ALL_ACTION_DIGITS;
    if (nEq >= strRest.size() || strRest[nEq] != u'=' || nEnd > strRest.size() ||
        (nEnd < strRest.size() && strRest[nEnd] != u'\n'))
        return false;
    std::array<uint8_t, MACRO_ACTION_SLOTS * 4> bytes;
    if (!DecodeHexBytes(strRest.data() + nEq + 1, bytes.size(), bytes.data())) return false;
    std::memcpy(actions.data(), bytes.data(), bytes.size());
    reader.Skip(nEnd + 1);
    return true;
}
