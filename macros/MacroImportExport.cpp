#include "macros/MacroImportExport.h"

#include <vector>

namespace {

struct ImportLibraryScope {
    // The scratch library is empty again whatever way the command ends.
    ~ImportLibraryScope() { g_ImportLibrary.ClearLibrary(); }
};

// A new macro at `selection` carrying the imported macro's loop settings,
// counts and all 336 slots (a folder gives its name and no actions). The
// identifier is the new one CreateItem gave.
MacroCreateResult CopyIntoNewMacro(const MacroItem& source, MacroLocation& selection) {
    const MacroCreateResult nResult = g_MacroLibrary.CreateItem(source.MacroItemName, selection, false);
    if (nResult != MacroCreateResult::Created || source.pMacro == nullptr || source.IsFolder())
        return nResult;
    MacroKey& target = *g_MacroLibrary.ItemAt(selection)->pMacro;
    const MacroKey& from = *source.pMacro;
    target.MacroKeyLoopType = from.MacroKeyLoopType;
    target.MacroKeyLoopNum = from.MacroKeyLoopNum;
    target.MacroCommandActionNum = from.MacroCommandActionNum;
    target.MacroActionNum = from.MacroActionNum;
    target.actions = from.actions;
    return nResult;
}

// The used items of a group of the import library from slot `nFirst` up to
// the first free slot; `prefix` names the group (its slot index is ignored).
std::vector<MacroLocation> GroupFrom(const MacroLocation& prefix, int nFirst) {
    std::vector<MacroLocation> locations;
    for (int k = nFirst; k < MACRO_GROUP_SLOTS; ++k) {
        MacroLocation location = prefix;
        (prefix.stage == 0   ? location.stage0Index
         : prefix.stage == 1 ? location.stage1Index
                             : location.stage2Index) = k;
        const MacroItem* pItem = g_ImportLibrary.ItemAt(location);
        if (pItem == nullptr || !pItem->IsUsed()) break;
        locations.push_back(location);
    }
    return locations;
}

void SetOpen(const MacroLocation& location) {
    if (MacroItem* pItem = g_MacroLibrary.ItemAt(location); pItem != nullptr && pItem->IsFolder())
        pItem->MacroItemFolderIsOpen = 1;
}

// The file's items for the name test (bForNames) or as the source range:
// stage -1 every root item; a stage that names a folder that one alone
// (unless the target is a folder, for the source range); otherwise the
// items of that group from the named one to the last.
std::vector<MacroLocation> SourceItems(const MacroLocation& fileSelection, bool bTargetIsFolder,
                                       bool bForNames) {
    const int s = fileSelection.stage;
    if (s < 0 || s > 2) return GroupFrom(MacroLocation::Root(0), 0);
    const MacroItem* pNamed = g_ImportLibrary.ItemAt(fileSelection);
    const bool bAlone = s < 2 && pNamed != nullptr && pNamed->IsFolder() && (bForNames || !bTargetIsFolder);
    if (bAlone) return {fileSelection};
    return GroupFrom(fileSelection, fileSelection.SlotIndex());
}

} // namespace

MacroTransferResult ExportMacro(const MacroLocation& selection, const std::string& strPath) {
    const MacroItem* pItem = g_MacroLibrary.ItemAt(selection);
    if (pItem == nullptr || !pItem->IsMacro()) return MacroTransferResult::NotAMacro;
    return g_MacroLibrary.SaveLibrary(strPath, selection) ? MacroTransferResult::Done
                                                          : MacroTransferResult::WriteFailed;
}

MacroTransferResult ExportAll(const MacroLocation& selection, const std::string& strPath) {
    return g_MacroLibrary.SaveLibrary(strPath, selection) ? MacroTransferResult::Done
                                                          : MacroTransferResult::WriteFailed;
}

namespace {

// Reads the file to import into the scratch library: Done, FileMissing or NotAMacroFile
// (with the reason for either).
MacroTransferResult ReadImportFile(const std::string& strPath, MacroLocation& selection, std::string* pReason) {
    std::string strReason;
    switch (g_ImportLibrary.LoadImportFile(strPath, &selection, strReason)) {
    case LibraryReadResult::Missing:
    case LibraryReadResult::Unreadable:
        if (pReason != nullptr) *pReason = strReason;
        return MacroTransferResult::FileMissing;
    case LibraryReadResult::Malformed:
        if (pReason != nullptr) *pReason = strReason;
        return MacroTransferResult::NotAMacroFile;
    default:
        return MacroTransferResult::Done;
    }
}

} // namespace

MacroTransferResult ImportMacro(MacroLocation& selection, const std::string& strPath, std::string* pReason) {
    ImportLibraryScope scope;
    if (const MacroTransferResult nRead = ReadImportFile(strPath, g_ImportSelection, pReason);
        nRead != MacroTransferResult::Done)
        return nRead;
    const MacroItem* pSource = g_ImportLibrary.ItemAt(g_ImportSelection);
    if (pSource == nullptr || !pSource->IsUsed()) return MacroTransferResult::NoItemInFile;
    const MacroLocation target = selection;
    switch (CopyIntoNewMacro(*pSource, selection)) {
    case MacroCreateResult::Created:
        SetOpen(target);
        return MacroTransferResult::Done;
    case MacroCreateResult::NameClash:
        return MacroTransferResult::NameClash;
    default:
        return MacroTransferResult::GroupFull;
    }
}

MacroTransferResult ImportAll(MacroLocation& selection, const std::string& strPath, std::string* pReason) {
    ImportLibraryScope scope;
    MacroLocation fileSelection;
    if (const MacroTransferResult nRead = ReadImportFile(strPath, fileSelection, pReason);
        nRead != MacroTransferResult::Done)
        return nRead;
    g_ImportSelection = fileSelection;
    const MacroLocation target = selection;
    const MacroItem* pTarget = g_MacroLibrary.ItemAt(target);
    const bool bTargetIsFolder = pTarget != nullptr && pTarget->IsFolder();

    // Names first: one clash and nothing is imported.
    for (const MacroLocation& location : SourceItems(fileSelection, bTargetIsFolder, true))
        if (g_MacroLibrary.NameClashAtTarget(g_ImportLibrary.ItemAt(location)->MacroItemName, target))
            return MacroTransferResult::NameClash;

    if (bTargetIsFolder) SetOpen(target);
    MacroLocation lastCreated = target;
    for (const MacroLocation& location : SourceItems(fileSelection, bTargetIsFolder, false)) {
        const MacroItem& source = *g_ImportLibrary.ItemAt(location);
        MacroLocation created = target;
        if (!source.IsFolder()) {
            if (CopyIntoNewMacro(source, created) == MacroCreateResult::Created) lastCreated = created;
            continue;
        }
        if (bTargetIsFolder && target.stage == 1) continue; // no folders at level 2
        if (g_MacroLibrary.CreateItem(source.MacroItemName, created, true) != MacroCreateResult::Created)
            continue;
        const MacroLocation newFolder = created;
        lastCreated = newFolder;
        // The folder's content: macros, and sub-folders (with their macros)
        // while the new folder is at the root.
        const MacroLocation children =
            location.stage == 0 ? MacroLocation::Child(location.stage0Index, 0)
                                : MacroLocation::Grandchild(location.stage0Index, location.stage1Index, 0);
        for (const MacroLocation& childLocation : GroupFrom(children, 0)) {
            const MacroItem& child = *g_ImportLibrary.ItemAt(childLocation);
            MacroLocation inFolder = newFolder;
            if (!child.IsFolder()) {
                CopyIntoNewMacro(child, inFolder);
                continue;
            }
            if (newFolder.stage != 0) continue;
            if (g_MacroLibrary.CreateItem(child.MacroItemName, inFolder, true) != MacroCreateResult::Created)
                continue;
            const MacroLocation newSubFolder = inFolder;
            if (childLocation.stage != 1) continue; // a folder at level 2 of the file has no macros to bring
            for (const MacroLocation& grandchild : GroupFrom(
                     MacroLocation::Grandchild(childLocation.stage0Index, childLocation.stage1Index, 0), 0)) {
                const MacroItem& macro = *g_ImportLibrary.ItemAt(grandchild);
                if (macro.IsFolder()) continue;
                MacroLocation inSubFolder = newSubFolder;
                CopyIntoNewMacro(macro, inSubFolder);
            }
        }
    }
    selection = lastCreated;
    return MacroTransferResult::Done;
}

WString ProposedExportName(const MacroLocation& selection, bool bAll) {
    const MacroItem* pItem = g_MacroLibrary.ItemAt(selection);
    if (pItem == nullptr || !pItem->IsUsed()) return bAll ? u"AllMacroKey.mbf" : u".mkf";
    return pItem->MacroItemName + (bAll ? u".mbf" : u".mkf");
}
