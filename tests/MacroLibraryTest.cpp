#include "macros/MacroLibrary.h"
#include "app/TextFile.h"
#include "tests/TestSupport.h"

#include <random>

namespace {

class MacroLibraryTest : public CoreTest {
protected:
    MacroLibrary library;

    // Creates an item and returns where it went.
    MacroLocation Make(const char16_t* pName, MacroLocation selection, bool bFolder = false) {
        EXPECT_EQ(library.CreateItem(pName, selection, bFolder), MacroCreateResult::Created) << ToUtf8(pName);
        return selection;
    }
    MacroKey& MacroAt(const MacroLocation& location) { return *library.ItemAt(location)->pMacro; }
    std::string SaveText(MacroLibrary& lib, const MacroLocation& selection = {}) {
        const std::string strPath = DataFolder() + "lib.mlf";
        EXPECT_TRUE(lib.SaveLibrary(strPath, selection));
        return ReadFileBytes(strPath);
    }
    // The small library of the golden file.
    void BuildSmallLibrary() {
        const MacroLocation work = Make(u"Work", {}, true);
        const MacroLocation copy = Make(u"Copy=Paste", work);
        MacroKey& macro = MacroAt(copy);
        macro.InsertAction(0, MacroAction::Key(0xA2, false));
        macro.InsertAction(1, MacroAction::Delay(50));
        macro.InsertAction(2, MacroAction::Key(0xA2, true));
        macro.MacroCommandActionNum = 2;
        macro.MacroKeyLoopNum = 5;
        const MacroLocation sub = Make(u"Sub", work, true);
        const MacroLocation deep = Make(u"Deep", sub);
        MacroAt(deep).InsertAction(0, MacroAction::Key(0xE0, false));
        MacroAt(deep).MacroCommandActionNum = 1;
        MacroAt(deep).MacroKeyLoopType = 1;
        const MacroLocation fire = Make(u"Fire", deep); // a macro selected at level 2: the root
        MacroAt(fire).MacroKeyLoopType = 4;
        library.ItemAt(work)->MacroItemFolderIsOpen = 1;
    }
};

TEST_F(MacroLibraryTest, EmptyLibraryIsThreeLinesAndReadsBack) {
    library.MacroKeyIndex = 17;
    const std::string strBytes = SaveText(library);
    EXPECT_EQ(strBytes, Utf16File("[MacroLibrary]\nMacroKeyIndex=17\n"
                                  "Select Locaton:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;\n"));
    MacroLibrary other;
    ASSERT_EQ(other.LoadLibrary(DataFolder() + "lib.mlf"), LibraryReadResult::Read);
    EXPECT_EQ(other.MacroKeyIndex, 17);
    EXPECT_EQ(other.CountVisibleRows(), 0);
    EXPECT_EQ(other.GroupCount(), 1u);
}

TEST_F(MacroLibraryTest, SmallLibraryMatchesTheGoldenFileAndReadsBack) {
    BuildSmallLibrary();
    EXPECT_EQ(library.MacroKeyIndex, 4);
    const std::string strExpected = Utf16File(ReadFileBytes(TAVRIN_TEST_DATA_DIR "/small_library.mlf.txt"));
    EXPECT_EQ(SaveText(library), strExpected);
    MacroLibrary other;
    ASSERT_EQ(other.LoadLibrary(DataFolder() + "lib.mlf"), LibraryReadResult::Read);
    EXPECT_EQ(SaveText(other), strExpected);
    EXPECT_EQ(ToUtf8(other.ItemAt(MacroLocation::Child(0, 0))->MacroItemName), "Copy=Paste");
}

// Random trees built through the operations read back to the same file.
TEST_F(MacroLibraryTest, RandomLibrariesReadBackIdentical) {
    for (uint32_t nSeed = 1; nSeed <= 25; ++nSeed) {
        std::mt19937 rng(nSeed);
        library.ClearLibrary();
        MacroLocation selection;
        for (int i = 0; i < 120; ++i) {
            const WString strName = u"n" + FormatDecimal(rng() % 50);
            if (rng() % 4 == 0) selection = library.RowToLocation(static_cast<int>(rng() % 20));
            if (rng() % 3 == 0) {
                library.CreateFolder(strName, selection);
            } else if (library.CreateItem(strName, selection, false) == MacroCreateResult::Created) {
                MacroKey& macro = MacroAt(selection);
                for (int a = static_cast<int>(rng() % 30); a > 0; --a)
                    macro.InsertAction(0, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 0, 1});
                macro.MacroKeyLoopType = static_cast<uint8_t>(1 + rng() % 4);
            }
            if (rng() % 10 == 0) library.RemoveItem(library.RowToLocation(static_cast<int>(rng() % 10)));
            if (MacroItem* pItem = library.ItemAt(selection); pItem != nullptr && pItem->IsFolder())
                pItem->MacroItemFolderIsOpen = static_cast<int32_t>(rng() % 2);
        }
        const std::string strFirst = SaveText(library, selection);
        MacroLibrary other;
        MacroLocation read;
        ASSERT_EQ(other.LoadLibrary(DataFolder() + "lib.mlf", &read), LibraryReadResult::Read) << nSeed;
        EXPECT_EQ(read, selection);
        EXPECT_EQ(SaveText(other, read), strFirst) << nSeed;
        EXPECT_EQ(other.CountVisibleRows(), library.CountVisibleRows());
    }
}

TEST_F(MacroLibraryTest, WhereNewItemsGo) {
    const MacroLocation work = Make(u"Work", {}, true);
    const MacroLocation sub = Make(u"Sub", work, true);
    EXPECT_EQ(sub, MacroLocation::Child(0, 0));

    // No folder inside a level-1 folder; the selection stays.
    MacroLocation selection = sub;
    EXPECT_EQ(library.CreateItem(u"Deeper", selection, true), MacroCreateResult::Refused);
    EXPECT_FALSE(library.CreateFolder(u"Deeper", selection));
    EXPECT_EQ(selection, sub);
    EXPECT_EQ(library.CountVisibleRows(), 1); // Work is closed

    const MacroLocation deep = Make(u"Deep", sub);
    EXPECT_EQ(deep, MacroLocation::Grandchild(0, 0, 0));
    EXPECT_EQ(Make(u"Top", deep), MacroLocation::Root(1));
    // Names are compared exactly.
    EXPECT_EQ(Make(u"top", {}), MacroLocation::Root(2));
    selection = {};
    EXPECT_TRUE(library.CreateMacro(u"Top", selection));
    EXPECT_EQ(selection, MacroLocation{});
    EXPECT_TRUE(library.CreateMacro(u"Work", selection)); // folders and macros share names
}

TEST_F(MacroLibraryTest, FullGroupCreatesNothing) {
    for (int i = 0; i < MACRO_GROUP_SLOTS; ++i) Make((u"m" + FormatDecimal(i)).c_str(), {});
    MacroLocation selection = MacroLocation::Root(5);
    const int32_t nCounter = library.MacroKeyIndex;
    EXPECT_EQ(library.CreateItem(u"one more", selection, false), MacroCreateResult::GroupFull);
    EXPECT_FALSE(library.CreateMacro(u"one more", selection));
    EXPECT_EQ(selection, MacroLocation::Root(5));
    EXPECT_EQ(library.MacroKeyIndex, nCounter);
}

TEST_F(MacroLibraryTest, RemovalMovesLaterItemsWithTheirSubtrees) {
    for (int i = 0; i < 6; ++i) {
        const MacroLocation folder = Make((u"f" + FormatDecimal(i)).c_str(), {}, true);
        const MacroLocation sub = Make((u"s" + FormatDecimal(i)).c_str(), folder, true);
        const MacroLocation macro = Make((u"m" + FormatDecimal(i)).c_str(), sub);
        MacroAt(macro).InsertAction(0, MacroAction::Delay(static_cast<uint32_t>(i)));
    }
    const MacroKey* pMovedMacro = library.ItemAt(MacroLocation::Grandchild(3, 0, 0))->pMacro.get();
    const int32_t nMovedId = pMovedMacro->MacroKeyIndex;
    library.RemoveItem(MacroLocation::Root(2));
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(library.ItemAt(MacroLocation::Root(i))->MacroItemName, u"f" + FormatDecimal(i + 1));
        EXPECT_EQ(library.ItemAt(MacroLocation::Child(i, 0))->MacroItemName, u"s" + FormatDecimal(i + 1));
        EXPECT_EQ(MacroAt(MacroLocation::Grandchild(i, 0, 0)).GetAction(0).DelayMs(),
                  static_cast<uint32_t>(i + 1));
    }
    EXPECT_FALSE(library.ItemAt(MacroLocation::Root(5))->IsUsed());
    EXPECT_EQ(library.ItemAt(MacroLocation::Child(5, 0)), nullptr); // its groups went with it
    // Moved, not copied: the same macro object with its identifier.
    EXPECT_EQ(library.ItemAt(MacroLocation::Grandchild(2, 0, 0))->pMacro.get(), pMovedMacro);
    EXPECT_EQ(pMovedMacro->MacroKeyIndex, nMovedId);
    EXPECT_EQ(library.GroupCount(), 1u + 5 + 5);
}

TEST_F(MacroLibraryTest, RemovalFromAFullGroupFreesTheLastSlot) {
    const MacroLocation folder = Make(u"Full", {}, true);
    for (int i = 0; i < MACRO_GROUP_SLOTS; ++i) Make((u"m" + FormatDecimal(i)).c_str(), folder);
    const int32_t nLastId = MacroAt(MacroLocation::Child(0, 59)).MacroKeyIndex;
    library.RemoveItem(MacroLocation::Child(0, 10));
    EXPECT_FALSE(library.ItemAt(MacroLocation::Child(0, 59))->IsUsed());
    EXPECT_EQ(library.ItemAt(MacroLocation::Child(0, 58))->MacroItemName, u"m59");
    EXPECT_EQ(MacroAt(MacroLocation::Child(0, 58)).MacroKeyIndex, nLastId);
    // Now there is room again.
    EXPECT_EQ(Make(u"again", folder), MacroLocation::Child(0, 59));
}

TEST_F(MacroLibraryTest, EmptiedGroupsAreReleased) {
    const MacroLocation folder = Make(u"F", {}, true);
    const MacroLocation macro = Make(u"M", folder);
    EXPECT_EQ(library.GroupCount(), 2u);
    library.RemoveItem(macro);
    EXPECT_EQ(library.GroupCount(), 1u);
    library.RemoveItem(folder);
    EXPECT_EQ(library.GroupCount(), 1u);
}

TEST_F(MacroLibraryTest, ShownRowsFollowOpenFolders) {
    const MacroLocation work = Make(u"Work", {}, true);
    const MacroLocation sub = Make(u"Sub", work, true);
    Make(u"Inner", sub);
    Make(u"Child", work);
    Make(u"Last", {});
    EXPECT_EQ(library.CountVisibleRows(), 2);
    EXPECT_EQ(library.LocationToRow(MacroLocation::Root(1)), 1);
    EXPECT_EQ(library.LocationToRow(sub), -1);

    library.ItemAt(work)->MacroItemFolderIsOpen = 1;
    EXPECT_EQ(library.CountVisibleRows(), 4);
    EXPECT_EQ(library.RowToLocation(1), sub);
    EXPECT_EQ(library.RowToLocation(2), MacroLocation::Child(0, 1));

    library.ItemAt(sub)->MacroItemFolderIsOpen = 1;
    EXPECT_EQ(library.RowToLocation(2), MacroLocation::Grandchild(0, 0, 0));
    EXPECT_EQ(library.LocationToRow(MacroLocation::Root(1)), 4);
    EXPECT_EQ(library.RowToLocation(5).stage, -1);

    library.CloseAllFolders();
    EXPECT_EQ(library.CountVisibleRows(), 2);
}

TEST_F(MacroLibraryTest, CounterNeverDecreases) {
    MacroLocation first = Make(u"a", {});
    const int32_t nFirst = MacroAt(first).MacroKeyIndex;
    library.RemoveItem(first);
    const MacroLocation second = Make(u"a", {});
    EXPECT_GT(MacroAt(second).MacroKeyIndex, nFirst);
    library.ClearLibrary();
    EXPECT_EQ(library.MacroKeyIndex, nFirst + 2);
}

TEST_F(MacroLibraryTest, ContainsAndFindByIdentifier) {
    BuildSmallLibrary(); // Copy=Paste 1 in Work, Deep 2 in Work/Sub, Fire 3 at the root
    EXPECT_TRUE(library.ContainsMacroId(MacroLocation::Root(0), 1));
    EXPECT_TRUE(library.ContainsMacroId(MacroLocation::Root(0), 2)); // in a sub-folder
    EXPECT_FALSE(library.ContainsMacroId(MacroLocation::Root(0), 3));
    EXPECT_TRUE(library.ContainsMacroId(MacroLocation::Child(0, 1), 2));
    EXPECT_FALSE(library.ContainsMacroId(MacroLocation::Child(0, 1), 1));
    EXPECT_TRUE(library.ContainsMacroId(MacroLocation::Root(1), 3));
    EXPECT_FALSE(library.ContainsMacroId({}, 3));
    EXPECT_EQ(library.FindMacroById(2)->name, u"Deep");
    EXPECT_EQ(library.FindMacroById(9), nullptr);
    EXPECT_TRUE(library.NameClashAtTarget(u"Sub", MacroLocation::Root(0)));
    EXPECT_FALSE(library.NameClashAtTarget(u"Sub", MacroLocation::Root(1)));
    EXPECT_TRUE(library.NameClashAmongSiblings(u"Fire", MacroLocation::Root(0)));
    EXPECT_FALSE(library.NameClashAmongSiblings(u"fire", MacroLocation::Root(0)));
}

// Edits of the golden file and what reading them keeps.
struct ReadCase {
    const char* pName;
    int nLine;           // 1-based line to replace (0: none)
    std::string strLine; // its replacement
    LibraryReadResult nResult;
    int nShownItems; // with every folder open
    int32_t nCounter;
    friend void PrintTo(const ReadCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

std::string ReplaceLine(const std::string& strText, int nLine, const std::string& strNew) {
    size_t nStart = 0;
    for (int i = 1; i < nLine; ++i) nStart = strText.find('\n', nStart) + 1;
    return strText.substr(0, nStart) + strNew + strText.substr(strText.find('\n', nStart));
}

class LibraryReadTest : public MacroLibraryTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(LibraryReadTest, ReadsAsFarAsTheFileGoes) {
    const ReadCase& c = GetParam();
    std::string strText = ReadFileBytes(TAVRIN_TEST_DATA_DIR "/small_library.mlf.txt");
    if (c.nLine > 0) strText = ReplaceLine(strText, c.nLine, c.strLine);
    WriteFileBytes(DataFolder() + "in.mlf", Utf16File(strText));
    Make(u"stale", {}); // the reader empties the library first
    EXPECT_EQ(library.LoadLibrary(DataFolder() + "in.mlf"), c.nResult);
    int nShown = 0;
    library.ForEachShownItem(true, [&nShown](const MacroLocation&, const MacroItem& item) {
        EXPECT_NE(item.MacroItemName, u"stale");
        ++nShown;
    });
    EXPECT_EQ(nShown, c.nShownItems);
    EXPECT_EQ(library.MacroKeyIndex, c.nCounter);
}

const std::string Zeros(2688, '0');

// Lines of the golden file: 4-7 Work, 8-17 Fire, 18-27 Copy=Paste, 28-31 Sub, 32-41 Deep.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryReadTest,
    ::testing::Values(
        ReadCase{"whole", 0, "", LibraryReadResult::Read, 5, 4},
        ReadCase{"short_action_line", 27, "\tAllAction=" + Zeros.substr(1), LibraryReadResult::Malformed, 2,
                 4},
        ReadCase{"long_action_line", 27, "\tAllAction=" + Zeros + "0", LibraryReadResult::Malformed, 2, 4},
        ReadCase{"empty_name_ends", 28, "\t++++++++MacroItemName=", LibraryReadResult::Malformed, 3, 4},
        ReadCase{"wrong_header", 1, "[MacroLibrary] ", LibraryReadResult::Malformed, 0, 2},
        ReadCase{"counter_without_value", 2, "MacroKeyIndex=", LibraryReadResult::Malformed, 0, 2},
        // (The counter of 2 in the two cases above is the one "stale" took.)
        // Fire (identifier 3) is read, so a counter of 2 is repaired to 4.
        ReadCase{"low_counter_repaired", 2, "MacroKeyIndex=2", LibraryReadResult::Read, 5, 4},
        ReadCase{"counter_text_after_digits", 2, "MacroKeyIndex=12;", LibraryReadResult::Read, 5, 12},
        // Out of the tree: read and dropped (Fire goes; the rest stays).
        ReadCase{"index_out_of_range", 9,
                 "MacroItemLocation:stage=0;stage0Index=60;stage1Index=0;stage2Index=0;",
                 LibraryReadResult::Read, 4, 4},
        ReadCase{"negative_index", 9, "MacroItemLocation:stage=0;stage0Index=-1;stage1Index=0;stage2Index=0;",
                 LibraryReadResult::Read, 4, 4},
        ReadCase{"stage_three", 9, "MacroItemLocation:stage=3;stage0Index=1;stage1Index=0;stage2Index=0;",
                 LibraryReadResult::Read, 4, 4},
        // Fire written over Work's slot: a later entry replaces the earlier one.
        ReadCase{"same_location", 9, "MacroItemLocation:stage=0;stage0Index=0;stage1Index=0;stage2Index=0;",
                 LibraryReadResult::Read, 1, 4},
        ReadCase{"location_without_values", 9, "MacroItemLocation:stage=", LibraryReadResult::Malformed, 1,
                 4}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(MacroLibraryTest, MissingFileLeavesTheLibrary) {
    Make(u"kept", {});
    EXPECT_EQ(library.LoadLibrary(DataFolder() + "none.mlf"), LibraryReadResult::Missing);
    EXPECT_EQ(library.CountVisibleRows(), 1);
}

TEST_F(MacroLibraryTest, MalformedFileIsKeptBeforeTheNextSave) {
    std::string strText = ReadFileBytes(TAVRIN_TEST_DATA_DIR "/small_library.mlf.txt");
    strText = ReplaceLine(strText, 27, "\tAllAction=0");
    const std::string strPath = DataFolder() + "user.mlf";
    WriteFileBytes(strPath, Utf16File(strText));
    ASSERT_EQ(library.LoadLibrary(strPath), LibraryReadResult::Malformed);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("could not be read"), std::string::npos);
    EXPECT_FALSE(FileExists(strPath + ".bak"));
    ASSERT_TRUE(library.SaveLibrary(strPath, {}));
    EXPECT_EQ(ReadFileBytes(strPath + ".bak"), Utf16File(strText));
    // Once kept, later saves leave the backup alone.
    Make(u"new", {});
    ASSERT_TRUE(library.SaveLibrary(strPath, {}));
    EXPECT_EQ(ReadFileBytes(strPath + ".bak"), Utf16File(strText));
    // Saving elsewhere never makes a backup of that other file.
    EXPECT_FALSE(FileExists(DataFolder() + "lib.mlf.bak"));
}

TEST_F(MacroLibraryTest, OutOfRangeCountsAreStoredAsRead) {
    std::string strText = ReadFileBytes(TAVRIN_TEST_DATA_DIR "/small_library.mlf.txt");
    strText = ReplaceLine(strText, 15, "MacroActionNum=4000");
    strText = ReplaceLine(strText, 16, "MacroCommandActionNum=300"); // low 8 bits: 44
    WriteFileBytes(DataFolder() + "in.mlf", Utf16File(strText));
    ASSERT_EQ(library.LoadLibrary(DataFolder() + "in.mlf"), LibraryReadResult::Read);
    const MacroKey& fire = MacroAt(MacroLocation::Root(1));
    EXPECT_EQ(fire.MacroActionNum, 4000);
    EXPECT_EQ(fire.ValidActionCount(), MACRO_ACTION_SLOTS);
    EXPECT_EQ(fire.MacroCommandActionNum, 44);
}

TEST(MacroLibraryMemory, EmptyLibraryIsSmall) {
    // The user's library lives in static storage; a new one on the heap is
    // one group of slots and the pointers to the groups that do not exist.
    EXPECT_LT(sizeof(MacroLibrary), 64u * 1024u);
}

} // namespace
