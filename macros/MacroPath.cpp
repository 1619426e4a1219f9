#include "macros/MacroPath.h"

namespace {

std::string EscapeName(const WString& strName) {
    std::string strOut;
    for (char c : ToUtf8(strName)) {
        if (c == '/' || c == '\\') strOut.push_back('\\');
        strOut.push_back(c);
    }
    return strOut;
}

} // namespace

std::optional<std::vector<WString>> SplitMacroPath(std::string_view strPath) {
    std::vector<WString> names;
    std::string strName;
    for (size_t i = 0; i <= strPath.size(); ++i) {
        if (i == strPath.size() || strPath[i] == '/') {
            if (strName.empty()) return std::nullopt;
            names.push_back(FromUtf8(strName));
            strName.clear();
        } else if (strPath[i] == '\\') {
            if (++i == strPath.size()) return std::nullopt;
            strName.push_back(strPath[i]);
        } else {
            strName.push_back(strPath[i]);
        }
    }
    if (names.size() > 3) return std::nullopt;
    return names;
}

std::string MacroPathOf(const MacroLibrary& library, const MacroLocation& location) {
    std::string strPath;
    for (int stage = 0; stage <= location.stage && stage <= 2; ++stage) {
        MacroLocation part = location;
        part.stage = stage;
        if (stage < 2) part.stage2Index = 0;
        if (stage < 1) part.stage1Index = 0;
        const MacroItem* pItem = library.ItemAt(part);
        if (pItem == nullptr) return {};
        if (stage > 0) strPath += '/';
        strPath += EscapeName(pItem->MacroItemName);
    }
    return strPath;
}

MacroLocation FindMacroPath(const MacroLibrary& library, std::string_view strPath) {
    const auto names = SplitMacroPath(strPath);
    if (!names) return {};
    MacroLocation location;
    for (size_t nLevel = 0; nLevel < names->size(); ++nLevel) {
        bool bFound = false;
        for (int k = 0; k < MACRO_GROUP_SLOTS && !bFound; ++k) {
            MacroLocation candidate = location;
            candidate.stage = static_cast<int32_t>(nLevel);
            (nLevel == 0   ? candidate.stage0Index
             : nLevel == 1 ? candidate.stage1Index
                           : candidate.stage2Index) = k;
            const MacroItem* pItem = library.ItemAt(candidate);
            if (pItem == nullptr) break; // the group does not exist
            if (pItem->IsUsed() && pItem->MacroItemName == (*names)[nLevel]) {
                // Only a folder has children the tree shows.
                if (nLevel + 1 < names->size() && !pItem->IsFolder()) return {};
                location = candidate;
                bFound = true;
            }
        }
        if (!bFound) return {};
    }
    return location;
}
