// The macro library: a tree of at most three levels (60 root slots, 60
// children per root folder, 60 children per level-1 folder) and the running
// identifier counter, with its file ("config/MacroLibraryFile.mlf").
//
// The slots keep their fixed addressing, but a group of 60 slots exists in
// memory only while something was put into it, so an empty library costs a
// few kilobytes and no operation walks the groups that do not exist.
#pragma once

#include "app/TextFormat.h"
#include "macros/MacroKey.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int MACRO_GROUP_SLOTS = 60;

struct MacroItem {
    WString MacroItemName;            // empty: the slot is free
    std::unique_ptr<MacroKey> pMacro; // the macro of a macro item
    int32_t MacroItemIsFolder = 0;
    int32_t MacroItemFolderIsOpen = 0;

    bool IsUsed() const { return !MacroItemName.empty(); }
    bool IsFolder() const { return IsUsed() && MacroItemIsFolder != 0; }
    bool IsMacro() const { return IsUsed() && MacroItemIsFolder == 0 && pMacro != nullptr; }
};

struct MacroLocation {
    int32_t stage = -1; // -1 no item, 0..2 the level
    int32_t stage0Index = 0;
    int32_t stage1Index = 0;
    int32_t stage2Index = 0;
    bool operator==(const MacroLocation&) const = default;

    static MacroLocation Root(int i0) { return {0, i0, 0, 0}; }
    static MacroLocation Child(int i0, int i1) { return {1, i0, i1, 0}; }
    static MacroLocation Grandchild(int i0, int i1, int i2) { return {2, i0, i1, i2}; }
    // The slot index within its group.
    int SlotIndex() const { return stage == 0 ? stage0Index : stage == 1 ? stage1Index : stage2Index; }
    bool HasValidIndices() const;
};

enum class MacroCreateResult {
    Created,   // the selection now names the new item
    NameClash, // the target group holds the name already
    GroupFull, // the target group holds 60 items
    Refused,   // an empty name, or a folder inside a level-1 folder
};

enum class LibraryReadResult {
    Read,      // the whole file was read
    Missing,    // the file does not exist; the library is unchanged
    Unreadable, // the file is there but could not be read; the library is empty
    Malformed,  // read up to the first line that does not fit
};

class MacroLibrary {
public:
    MacroLibrary();
    ~MacroLibrary();
    MacroLibrary(const MacroLibrary&) = delete;
    MacroLibrary& operator=(const MacroLibrary&) = delete;

    // The identifier the next new macro receives.
    int32_t MacroKeyIndex = 1;

    MacroItem* ItemAt(const MacroLocation& location);
    const MacroItem* ItemAt(const MacroLocation& location) const;
    // A new macro (with the next identifier) in the target group of the
    // selection, which then names it. True on a name clash; false otherwise,
    // also when the group is full and nothing was made.
    bool CreateMacro(WStringView strName, MacroLocation& selection);
    // The same for a folder; never inside a level-1 folder.
    bool CreateFolder(WStringView strName, MacroLocation& selection);
    // Both, with the outcome told apart.
    MacroCreateResult CreateItem(WStringView strName, MacroLocation& selection, bool bFolder);
    // Removes the item with its subtree and moves the later items of its
    // group (with their subtrees) one slot down.
    void RemoveItem(const MacroLocation& location);
    // Removes every item; the counter stays.
    void ClearLibrary();
    int CountVisibleRows() const;
    MacroLocation RowToLocation(int nRow) const;
    int LocationToRow(const MacroLocation& location) const;
    void CloseAllFolders();
    bool ContainsMacroId(const MacroLocation& location, int32_t nId) const;
    bool NameClashAtTarget(WStringView strName, const MacroLocation& selection) const;
    bool NameClashAmongSiblings(WStringView strName, const MacroLocation& location) const;
    // The macro with this identifier, wherever it is; nullptr when none.
    const MacroKey* FindMacroById(int32_t nId) const;
    // Where the upload finds a button's macro: the root list, then the
    // level-1 lists, then the level-2 lists, each read up to its first free
    // slot, folders skipped. Stage -1 when there is none.
    MacroLocation FindMacroForUpload(int32_t nId) const;
    // Calls fn(location, item) for every item in shown-row order: with
    // bAllOpen as if every folder were open, else as the tree shows them.
    template <typename Fn> void ForEachShownItem(bool bAllOpen, Fn fn) const;
    // Calls fn(location, item) for every used slot of every group, also
    // those a file put below a macro (which no tree shows).
    template <typename Fn> void ForEachSlot(Fn fn) const;

    // Writes the whole library with `selection` as its selection line. A file
    // that this library was read from and that could not be read completely
    // is first kept as PATH.bak.
    bool SaveLibrary(const std::string& strPath, const MacroLocation& selection);
    // Reads a library file into this library (emptied first, unless the file
    // cannot be opened). The file's selection line goes to `pSelection`.
    LibraryReadResult LoadLibrary(const std::string& strPath, MacroLocation* pSelection = nullptr);
    // Reads a file to import from (a .mkf or .mbf). Nothing is promised for
    // it: a file that is not read whole is not a macro file, and `strReason`
    // says why.
    LibraryReadResult LoadImportFile(const std::string& strPath, MacroLocation* pSelection, std::string& strReason);

    // The text of the library file, and its reading, without the disk.
    void FormatLibrary(class CTextFileWriter& writer, const MacroLocation& selection) const;
    LibraryReadResult ReadLibrary(class CTextFileReader& reader, MacroLocation* pSelection);

    // Groups that exist in memory (for the benchmarks and tests).
    size_t GroupCount() const;

private:
    struct Group {
        std::array<MacroItem, MACRO_GROUP_SLOTS> cells;
    };
    struct RootChildren {
        Group items;                                                         // level-1 group of one root slot
        std::array<std::unique_ptr<Group>, MACRO_GROUP_SLOTS> grandchildren; // level-2 groups
    };

    // The group holding a location's slot; with bCreate it is made when missing.
    Group* GroupOf(const MacroLocation& location, bool bCreate);
    const Group* GroupOf(const MacroLocation& location) const;
    // The group a new item goes into for a selection, and that group's
    // location prefix (stage, i0, i1 of its items).
    MacroLocation TargetPrefix(const MacroLocation& selection, bool bFolder) const;
    void DropSubtree(const MacroLocation& location);
    void FreeEmptyGroups(int i0);

    Group m_root;
    std::array<std::unique_ptr<RootChildren>, MACRO_GROUP_SLOTS> m_children;
    std::string m_strMalformedPath; // kept as .bak before the next save over it
};

template <typename Fn> void MacroLibrary::ForEachShownItem(bool bAllOpen, Fn fn) const {
    auto shows = [bAllOpen](const MacroItem& item) {
        return item.IsFolder() && (bAllOpen || item.MacroItemFolderIsOpen != 0);
    };
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a) {
        const MacroItem& root = m_root.cells[static_cast<size_t>(a)];
        if (!root.IsUsed()) continue;
        fn(MacroLocation::Root(a), root);
        const RootChildren* pChildren = m_children[static_cast<size_t>(a)].get();
        if (pChildren == nullptr || !shows(root)) continue;
        for (int b = 0; b < MACRO_GROUP_SLOTS; ++b) {
            const MacroItem& child = pChildren->items.cells[static_cast<size_t>(b)];
            if (!child.IsUsed()) continue;
            fn(MacroLocation::Child(a, b), child);
            const Group* pGroup = pChildren->grandchildren[static_cast<size_t>(b)].get();
            if (pGroup == nullptr || !shows(child)) continue;
            for (int c = 0; c < MACRO_GROUP_SLOTS; ++c)
                if (pGroup->cells[static_cast<size_t>(c)].IsUsed())
                    fn(MacroLocation::Grandchild(a, b, c), pGroup->cells[static_cast<size_t>(c)]);
        }
    }
}

template <typename Fn> void MacroLibrary::ForEachSlot(Fn fn) const {
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a)
        if (m_root.cells[static_cast<size_t>(a)].IsUsed())
            fn(MacroLocation::Root(a), m_root.cells[static_cast<size_t>(a)]);
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a) {
        const RootChildren* pChildren = m_children[static_cast<size_t>(a)].get();
        if (pChildren == nullptr) continue;
        for (int b = 0; b < MACRO_GROUP_SLOTS; ++b)
            if (pChildren->items.cells[static_cast<size_t>(b)].IsUsed())
                fn(MacroLocation::Child(a, b), pChildren->items.cells[static_cast<size_t>(b)]);
    }
    for (int a = 0; a < MACRO_GROUP_SLOTS; ++a) {
        const RootChildren* pChildren = m_children[static_cast<size_t>(a)].get();
        if (pChildren == nullptr) continue;
        for (int b = 0; b < MACRO_GROUP_SLOTS; ++b) {
            const Group* pGroup = pChildren->grandchildren[static_cast<size_t>(b)].get();
            if (pGroup == nullptr) continue;
            for (int c = 0; c < MACRO_GROUP_SLOTS; ++c)
                if (pGroup->cells[static_cast<size_t>(c)].IsUsed())
                    fn(MacroLocation::Grandchild(a, b, c), pGroup->cells[static_cast<size_t>(c)]);
        }
    }
}

extern MacroLibrary g_MacroLibrary;
extern MacroLibrary g_ImportLibrary;
extern MacroLocation g_MacroSelection;
extern MacroLocation g_ImportSelection;

// The user's library file in the config folder.
std::string MacroLibraryPath();
