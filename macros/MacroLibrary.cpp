#include "macros/MacroLibrary.h"

#include "app/AppFolders.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"
#include "macros/MacroActionsText.h"

#include <algorithm>
#include <cstring>
#include <limits>

MacroLibrary g_MacroLibrary;
MacroLibrary g_ImportLibrary;
MacroLocation g_MacroSelection;
MacroLocation g_ImportSelection;

namespace {

bool IsSlotIndex(int32_t n) {
    return n >= 0 && n < MACRO_GROUP_SLOTS;
}

void AppendLocation(CTextFileWriter& writer, const MacroLocation& location) {
    WString& str = writer.Text();
    str += u"stage=";
    AppendDecimal(str, location.stage);
    str += u";stage0Index=";
    AppendDecimal(str, location.stage0Index);
    str += u";stage1Index=";
    AppendDecimal(str, location.stage1Index);
    str += u";stage2Index=";
    AppendDecimal(str, location.stage2Index);
    str += u";\n";
}

// Four times: the next "=", the next ";" after it, and the number between.
bool ParseLocation(WStringView strLine, MacroLocation& location) {
    int32_t values[4] = {};
    size_t nPos = 0;
    for (int32_t& nValue : values) {
        const size_t nEq = strLine.find(u'=', nPos);
        if (nEq == WStringView::npos || nEq + 1 == strLine.size()) return false;
        const size_t nSemi = strLine.find(u';', nEq + 1);
        const WStringView strNumber =
            strLine.substr(nEq + 1, nSemi == WStringView::npos ? WStringView::npos : nSemi - nEq - 1);
        nValue = static_cast<int32_t>(std::clamp<int64_t>(ParseDecimal(strNumber), INT32_MIN, INT32_MAX));
        nPos = nSemi == WStringView::npos ? strLine.size() : nSemi + 1;
    }
    location = {values[0], values[1], values[2], values[3]};
    return true;
}

// The text after the first "=" of the next line; false when there is no
// line, no "=" or nothing after it.
bool NextValue(CTextFileReader& reader, WStringView& strValue) {
    WStringView strLine;
    if (!reader.ReadLine(strLine)) return false;
    const size_t nEq = strLine.find(u'=');
    if (nEq == WStringView::npos || nEq + 1 == strLine.size()) return false;
    strValue = strLine.substr(nEq + 1);
    return true;
}

void FreeSlot(MacroItem& item) {
    item = MacroItem{};
}

} // namespace

bool MacroLocation::HasValidIndices() const {
    switch (stage) {
    case 0:
        return IsSlotIndex(stage0Index);
    case 1:
        return IsSlotIndex(stage0Index) && IsSlotIndex(stage1Index);
    case 2:
        return IsSlotIndex(stage0Index) && IsSlotIndex(stage1Index) && IsSlotIndex(stage2Index);
    default:
        return false;
    }
}

MacroLibrary::MacroLibrary() = default;
MacroLibrary::~MacroLibrary() = default;

MacroLibrary::Group* MacroLibrary::GroupOf(const MacroLocation& location, bool bCreate) {
    if (!location.HasValidIndices()) return nullptr;
    if (location.stage == 0) return &m_root;
    auto& pChildren = m_children[static_cast<size_t>(location.stage0Index)];
    if (pChildren == nullptr) {
        if (!bCreate) return nullptr;
        pChildren = std::make_unique<RootChildren>();
    }
    if (location.stage == 1) return &pChildren->items;
    auto& pGroup = pChildren->grandchildren[static_cast<size_t>(location.stage1Index)];
    if (pGroup == nullptr && bCreate) pGroup = std::make_unique<Group>();
    return pGroup.get();
}

const MacroLibrary::Group* MacroLibrary::GroupOf(const MacroLocation& location) const {
    return const_cast<MacroLibrary*>(this)->GroupOf(location, false);
}

MacroItem* MacroLibrary::ItemAt(const MacroLocation& location) {
    Group* pGroup = GroupOf(location, false);
    return pGroup != nullptr ? &pGroup->cells[static_cast<size_t>(location.SlotIndex())] : nullptr;
}

const MacroItem* MacroLibrary::ItemAt(const MacroLocation& location) const {
    return const_cast<MacroLibrary*>(this)->ItemAt(location);
}

MacroLocation MacroLibrary::TargetPrefix(const MacroLocation& selection, bool bFolder) const {
    const MacroItem* pSelected = ItemAt(selection);
    if (pSelected != nullptr && pSelected->IsFolder()) {
        if (selection.stage == 0) return MacroLocation::Child(selection.stage0Index, 0);
        if (selection.stage == 1) {
            if (bFolder) return {}; // no folders at level 2
            return MacroLocation::Grandchild(selection.stage0Index, selection.stage1Index, 0);
        }
    }
    return MacroLocation::Root(0);
}

MacroCreateResult MacroLibrary::CreateItem(WStringView strName, MacroLocation& selection, bool bFolder) {
    MacroLocation target = TargetPrefix(selection, bFolder);
    if (target.stage < 0 || strName.empty()) return MacroCreateResult::Refused;
    if (const Group* pGroup = GroupOf(target)) {
        for (const MacroItem& item : pGroup->cells)
            if (item.IsUsed() && item.MacroItemName == strName) return MacroCreateResult::NameClash;
        const auto it = std::find_if(pGroup->cells.begin(), pGroup->cells.end(),
                                     [](const MacroItem& item) { return !item.IsUsed(); });
        if (it == pGroup->cells.end()) return MacroCreateResult::GroupFull;
        const int nSlot = static_cast<int>(it - pGroup->cells.begin());
        (target.stage == 0   ? target.stage0Index
         : target.stage == 1 ? target.stage1Index
                             : target.stage2Index) = nSlot;
    }
    MacroItem& item = GroupOf(target, true)->cells[static_cast<size_t>(target.SlotIndex())];
    item.MacroItemName = strName;
    item.MacroItemIsFolder = bFolder ? 1 : 0;
    item.MacroItemFolderIsOpen = 0;
    if (!bFolder) {
        item.pMacro = std::make_unique<MacroKey>();
        item.pMacro->name = strName;
        item.pMacro->MacroKeyIndex = MacroKeyIndex;
        if (MacroKeyIndex < std::numeric_limits<int32_t>::max()) ++MacroKeyIndex;
    }
    selection = target;
    return MacroCreateResult::Created;
}

bool MacroLibrary::CreateMacro(WStringView strName, MacroLocation& selection) {
    return CreateItem(strName, selection, false) == MacroCreateResult::NameClash;
}

bool MacroLibrary::CreateFolder(WStringView strName, MacroLocation& selection) {
    return CreateItem(strName, selection, true) == MacroCreateResult::NameClash;
}

void MacroLibrary::DropSubtree(const MacroLocation& location) {
    if (MacroItem* pItem = ItemAt(location)) FreeSlot(*pItem);
    if (location.stage == 0) {
        m_children[static_cast<size_t>(location.stage0Index)].reset();
    } else if (location.stage == 1) {
        if (auto& pChildren = m_children[static_cast<size_t>(location.stage0Index)])
            pChildren->grandchildren[static_cast<size_t>(location.stage1Index)].reset();
    }
}

void MacroLibrary::RemoveItem(const MacroLocation& location) {
    Group* pGroup = GroupOf(location, false);
    if (pGroup == nullptr) return;
    DropSubtree(location);
    // Every later item moves one slot down together with the groups below it.
    for (int k = location.SlotIndex() + 1; k < MACRO_GROUP_SLOTS; ++k) {
        pGroup->cells[static_cast<size_t>(k - 1)] = std::move(pGroup->cells[static_cast<size_t>(k)]);
        FreeSlot(pGroup->cells[static_cast<size_t>(k)]);
        if (location.stage == 0) {
            m_children[static_cast<size_t>(k - 1)] = std::move(m_children[static_cast<size_t>(k)]);
        } else if (location.stage == 1) {
            auto& grandchildren = m_children[static_cast<size_t>(location.stage0Index)]->grandchildren;
            grandchildren[static_cast<size_t>(k - 1)] = std::move(grandchildren[static_cast<size_t>(k)]);
        }
    }
    if (location.stage > 0) FreeEmptyGroups(location.stage0Index);
}

void MacroLibrary::FreeEmptyGroups(int i0) {
    auto& pChildren = m_children[static_cast<size_t>(i0)];
    if (pChildren == nullptr) return;
    auto isEmpty = [](const Group& group) {
        return std::none_of(group.cells.begin(), group.cells.end(),
                            [](const MacroItem& item) { return item.IsUsed(); });
    };
    for (auto& pGroup : pChildren->grandchildren)
        if (pGroup != nullptr && isEmpty(*pGroup)) pGroup.reset();
    if (isEmpty(pChildren->items) &&
        std::all_of(pChildren->grandchildren.begin(), pChildren->grandchildren.end(),
                    [](const auto& pGroup) { return pGroup == nullptr; }))
        pChildren.reset();
}

void MacroLibrary::ClearLibrary() {
    // Every item goes, also those a file put after a free slot.
    for (MacroItem& item : m_root.cells) FreeSlot(item);
    for (auto& pChildren : m_children) pChildren.reset();
}

int MacroLibrary::CountVisibleRows() const {
    int nRows = 0;
    ForEachShownItem(false, [&nRows](const MacroLocation&, const MacroItem&) { ++nRows; });
    return nRows;
}

MacroLocation MacroLibrary::RowToLocation(int nRow) const {
    MacroLocation found;
    int nAt = 0;
    ForEachShownItem(false, [&](const MacroLocation& location, const MacroItem&) {
        if (nAt++ == nRow) found = location;
    });
    return found;
}

int MacroLibrary::LocationToRow(const MacroLocation& location) const {
    int nFound = -1;
    int nAt = 0;
    ForEachShownItem(false, [&](const MacroLocation& shown, const MacroItem&) {
        if (shown == location) nFound = nAt;
        ++nAt;
    });
    return nFound;
}

void MacroLibrary::CloseAllFolders() {
    ForEachSlot([this](const MacroLocation& location, const MacroItem& item) {
        if (location.stage < 2 && item.MacroItemFolderIsOpen != 0)
            ItemAt(location)->MacroItemFolderIsOpen = 0;
    });
}

bool MacroLibrary::ContainsMacroId(const MacroLocation& location, int32_t nId) const {
    const MacroItem* pItem = ItemAt(location);
    if (pItem == nullptr || !pItem->IsUsed()) return false;
    if (!pItem->IsFolder()) return pItem->pMacro != nullptr && pItem->pMacro->MacroKeyIndex == nId;
    bool bFound = false;
    auto check = [&](const Group* pGroup) {
        if (pGroup == nullptr) return;
        for (const MacroItem& item : pGroup->cells)
            if (item.IsMacro() && item.pMacro->MacroKeyIndex == nId) bFound = true;
    };
    const RootChildren* pChildren = m_children[static_cast<size_t>(location.stage0Index)].get();
    if (pChildren == nullptr) return false;
    if (location.stage == 1) {
        check(pChildren->grandchildren[static_cast<size_t>(location.stage1Index)].get());
    } else if (location.stage == 0) {
        check(&pChildren->items);
        for (int b = 0; b < MACRO_GROUP_SLOTS; ++b)
            if (pChildren->items.cells[static_cast<size_t>(b)].IsFolder())
                check(pChildren->grandchildren[static_cast<size_t>(b)].get());
    }
    return bFound;
}

bool MacroLibrary::NameClashAtTarget(WStringView strName, const MacroLocation& selection) const {
    const Group* pGroup = GroupOf(TargetPrefix(selection, false));
    return pGroup != nullptr &&
           std::any_of(pGroup->cells.begin(), pGroup->cells.end(), [strName](const MacroItem& item) {
               return item.IsUsed() && item.MacroItemName == strName;
           });
}

bool MacroLibrary::NameClashAmongSiblings(WStringView strName, const MacroLocation& location) const {
    const Group* pGroup = GroupOf(location);
    return pGroup != nullptr &&
           std::any_of(pGroup->cells.begin(), pGroup->cells.end(), [strName](const MacroItem& item) {
               return item.IsUsed() && item.MacroItemName == strName;
           });
}

const MacroKey* MacroLibrary::FindMacroById(int32_t nId) const {
    const MacroKey* pFound = nullptr;
    ForEachSlot([&](const MacroLocation&, const MacroItem& item) {
        if (pFound == nullptr && item.IsMacro() && item.pMacro->MacroKeyIndex == nId)
            pFound = item.pMacro.get();
    });
    return pFound;
}

MacroLocation MacroLibrary::FindMacroForUpload(int32_t nId) const {
    auto search = [nId](const Group& group, MacroLocation location) -> MacroLocation {
        for (int k = 0; k < MACRO_GROUP_SLOTS; ++k) {
            const MacroItem& item = group.cells[static_cast<size_t>(k)];
            if (!item.IsUsed()) break;
            if (item.IsMacro() && item.pMacro->MacroKeyIndex == nId) {
                (location.stage == 0 ? location.stage0Index
                                     : location.stage == 1 ? location.stage1Index : location.stage2Index) = k;
                return location;
            }
        }
        return {};
    };
    if (MacroLocation found = search(m_root, MacroLocation::Root(0)); found.stage >= 0) return found;
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a)
        if (const RootChildren* pChildren = m_children[static_cast<size_t>(a)].get())
            if (MacroLocation found = search(pChildren->items, MacroLocation::Child(a, 0)); found.stage >= 0) return found;
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a) {
        const RootChildren* pChildren = m_children[static_cast<size_t>(a)].get();
        if (pChildren == nullptr) continue;
        for (int b = 0; b < MACRO_GROUP_SLOTS; ++b)
            if (const Group* pGroup = pChildren->grandchildren[static_cast<size_t>(b)].get())
                if (MacroLocation found = search(*pGroup, MacroLocation::Grandchild(a, b, 0)); found.stage >= 0)
                    return found;
    }
    return {};
}

size_t MacroLibrary::GroupCount() const {
    size_t nGroups = 1;
    for (const auto& pChildren : m_children) {
        if (pChildren == nullptr) continue;
        ++nGroups;
        nGroups += static_cast<size_t>(std::count_if(pChildren->grandchildren.begin(),
                                                     pChildren->grandchildren.end(),
                                                     [](const auto& pGroup) { return pGroup != nullptr; }));
    }
    return nGroups;
}

void MacroLibrary::FormatLibrary(CTextFileWriter& writer, const MacroLocation& selection) const {
    WString& str = writer.Text();
    size_t nMacros = 0;
    size_t nItems = 0;
    ForEachSlot([&](const MacroLocation&, const MacroItem& item) {
        ++nItems;
        nMacros += item.MacroItemIsFolder == 0 ? 1 : 0;
    });
    str.reserve(str.size() + 256 + nItems * 256 + nMacros * (ALL_ACTION_DIGITS + 160));
    str += u"[MacroLibrary]\nMacroKeyIndex=";
    AppendDecimal(str, MacroKeyIndex);
    str += u"\nSelect Locaton:";
    AppendLocation(writer, selection);
    ForEachSlot([&](const MacroLocation& location, const MacroItem& item) {
        const std::u16string_view strTabs = location.stage == 0 ? u"" : location.stage == 1 ? u"\t" : u"\t\t";
        str += strTabs;
        str += u"++++++++MacroItemName=";
        str += item.MacroItemName;
        str += u'\n';
        str += strTabs;
        str += u"MacroItemLocation:";
        AppendLocation(writer, location);
        static const MacroKey emptyMacro;
        str += strTabs;
        str += u"MacroItemIsFolder=";
        AppendDecimal(str, item.MacroItemIsFolder);
        str += u'\n';
        str += strTabs;
        str += u"MacroItemFolderIsOpen=";
        AppendDecimal(str, item.MacroItemFolderIsOpen);
        str += u'\n';
        if (item.MacroItemIsFolder != 0) return;
        const MacroKey& macro = item.pMacro != nullptr ? *item.pMacro : emptyMacro;
        const std::pair<std::u16string_view, uint32_t> numbers[] = {
            {u"MacroKeyIndex=", static_cast<uint32_t>(macro.MacroKeyIndex)},
            {u"MacroKeyLoopType=", macro.MacroKeyLoopType},
            {u"MacroKeyLoopNum=", macro.MacroKeyLoopNum},
            {u"MacroActionNum=", static_cast<uint32_t>(macro.MacroActionNum)},
            {u"MacroCommandActionNum=", macro.MacroCommandActionNum}};
        for (const auto& [strKey, nValue] : numbers) {
            str += strTabs;
            str += strKey;
            AppendDecimal(str, nValue);
            str += u'\n';
        }
        str += strTabs;
        str += u"AllAction=";
        AppendActions(writer, macro.actions);
        str += u'\n';
    });
}

LibraryReadResult MacroLibrary::ReadLibrary(CTextFileReader& reader, MacroLocation* pSelection) {
    ClearLibrary();
    int64_t nHighestId = 0;
    const auto finish = [&](LibraryReadResult nResult) {
        // A counter that is not above every identifier would hand out an
        // identifier twice (and bind buttons to the wrong macro).
        if (nHighestId >= MacroKeyIndex)
            MacroKeyIndex =
                static_cast<int32_t>(std::min<int64_t>(nHighestId + 1, std::numeric_limits<int32_t>::max()));
        return nResult;
    };
    WStringView strLine;
    WStringView strValue;
    if (!reader.ReadLine(strLine) || strLine != u"[MacroLibrary]")
        return finish(LibraryReadResult::Malformed);
    if (!NextValue(reader, strValue)) return finish(LibraryReadResult::Malformed);
    MacroKeyIndex = static_cast<int32_t>(std::clamp<int64_t>(ParseDecimal(strValue), INT32_MIN, INT32_MAX));
    MacroLocation selection;
    if (!reader.ReadLine(strLine) || !ParseLocation(strLine, selection))
        return finish(LibraryReadResult::Malformed);
    if (pSelection != nullptr) *pSelection = selection;

    for (;;) {
        if (!reader.ReadLine(strLine)) return finish(LibraryReadResult::Read); // after a complete entry
        const size_t nEq = strLine.find(u'=');
        if (nEq == WStringView::npos || nEq + 1 == strLine.size())
            return finish(LibraryReadResult::Malformed);
        // (Each line's view lasts only until the next line is read, so every
        // value is taken as soon as its line is.)
        MacroItem item;
        item.MacroItemName = strLine.substr(nEq + 1);
        MacroLocation location;
        int64_t nFolder = 0;
        int64_t nOpen = 0;
        if (!reader.ReadLine(strLine) || !ParseLocation(strLine, location))
            return finish(LibraryReadResult::Malformed);
        if (!NextValue(reader, strValue)) return finish(LibraryReadResult::Malformed);
        nFolder = ParseDecimal(strValue);
        if (!NextValue(reader, strValue)) return finish(LibraryReadResult::Malformed);
        nOpen = ParseDecimal(strValue);

        if (nFolder != 0) {
            item.MacroItemIsFolder = static_cast<int32_t>(std::clamp<int64_t>(nFolder, INT32_MIN, INT32_MAX));
            item.MacroItemFolderIsOpen =
                static_cast<int32_t>(std::clamp<int64_t>(nOpen, INT32_MIN, INT32_MAX));
        } else {
            auto pMacro = std::make_unique<MacroKey>();
            pMacro->name = item.MacroItemName;
            int64_t numbers[5] = {};
            for (int64_t& nNumber : numbers) {
                if (!NextValue(reader, strValue)) return finish(LibraryReadResult::Malformed);
                nNumber = ParseDecimal(strValue);
            }
            pMacro->MacroKeyIndex = static_cast<int32_t>(static_cast<uint32_t>(numbers[0]));
            pMacro->MacroKeyLoopType = static_cast<uint8_t>(numbers[1]);
            pMacro->MacroKeyLoopNum = static_cast<uint8_t>(numbers[2]);
            pMacro->MacroActionNum = static_cast<int32_t>(static_cast<uint32_t>(numbers[3]));
            pMacro->MacroCommandActionNum = static_cast<uint8_t>(numbers[4]);
            if (!ReadActionLineFast(reader, pMacro->actions)) {
                if (!NextValue(reader, strValue) || strValue.size() != ALL_ACTION_DIGITS)
                    return finish(LibraryReadResult::Malformed);
                ReadActions(strValue, pMacro->actions);
            }
            nHighestId = std::max<int64_t>(nHighestId, pMacro->MacroKeyIndex);
            item.pMacro = std::move(pMacro);
        }
        // Locations outside the tree are read and dropped; a later entry for
        // the same slot replaces the earlier one.
        if (Group* pGroup = GroupOf(location, true))
            pGroup->cells[static_cast<size_t>(location.SlotIndex())] = std::move(item);
    }
}

LibraryReadResult MacroLibrary::LoadLibrary(const std::string& strPath, MacroLocation* pSelection) {
    CTextFileReader reader;
    const bool bOpened = reader.Open(strPath);
    if (!bOpened && reader.IsMissing()) return LibraryReadResult::Missing;
    const LibraryReadResult nResult = bOpened ? ReadLibrary(reader, pSelection) : LibraryReadResult::Unreadable;
    if (reader.Error() != 0) {
        // Nothing of it is shown, and it is never saved over (an import
        // into it would leave a library of one macro).
        ClearLibrary();
        NoteUnreadableFile(strPath, reader.Error());
        return LibraryReadResult::Unreadable;
    }
    if (nResult == LibraryReadResult::Malformed) {
        m_strMalformedPath = strPath;
        LogMessage(LogLevel::Warning, "part of the macro library " + strPath +
                                          " could not be read; the file is kept as " + strPath +
                                          ".bak when the library is next saved");
    } else if (strPath == m_strMalformedPath) {
        m_strMalformedPath.clear();
    }
    return nResult;
}

LibraryReadResult MacroLibrary::LoadImportFile(const std::string& strPath, MacroLocation* pSelection,
                                               std::string& strReason) {
    CTextFileReader reader;
    if (!reader.Open(strPath)) {
        strReason = std::strerror(reader.Error());
        return reader.IsMissing() ? LibraryReadResult::Missing : LibraryReadResult::Unreadable;
    }
    const LibraryReadResult nResult = ReadLibrary(reader, pSelection);
    if (reader.Error() != 0) {
        ClearLibrary();
        strReason = std::strerror(reader.Error());
        return LibraryReadResult::Unreadable;
    }
    if (nResult != LibraryReadResult::Malformed) return nResult;
    ClearLibrary(); // nothing of a file read in part is imported
    CTextFileReader again;
    WStringView strFirst;
    if (!again.Open(strPath) || !again.ReadLine(strFirst))
        strReason = "it is empty";
    else if (strFirst != u"[MacroLibrary]")
        strReason = "it does not begin with the line [MacroLibrary] of a macro file (UTF-16 text)";
    else
        strReason = "it breaks off, or a line of it does not fit the macro file format";
    return nResult;
}

bool MacroLibrary::SaveLibrary(const std::string& strPath, const MacroLocation& selection) {
    // The library is the file large enough for a save to be cut short often.
    if (strPath == MacroLibraryPath()) RemoveStaleTemporaries(g_AppFolders.strConfigFolder);
    if (!m_strMalformedPath.empty() && strPath == m_strMalformedPath) {
        // The file was read only in part: keep it before it is replaced.
        KeepBackup(strPath);
        m_strMalformedPath.clear();
    }
    CTextFileWriter writer;
    FormatLibrary(writer, selection);
    return writer.Save(strPath);
}

std::string MacroLibraryPath() {
    return g_AppFolders.strConfigFolder + "MacroLibraryFile.mlf";
}
