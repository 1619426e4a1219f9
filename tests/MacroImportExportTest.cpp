#include "macros/MacroImportExport.h"
#include "app/TextFile.h"
#include "tests/TestSupport.h"

namespace {

class MacroImportExportTest : public CoreTest {
protected:
    MacroLocation Make(const char16_t* pName, MacroLocation selection, bool bFolder = false) {
        EXPECT_EQ(g_MacroLibrary.CreateItem(pName, selection, bFolder), MacroCreateResult::Created)
            << ToUtf8(pName);
        return selection;
    }
    std::string File(const char* pName) const { return DataFolder() + pName; }
    // Root: Work (folder: Copy, Sub (folder: Deep)), Fire, Burst, Spare.
    void BuildLibrary() {
        const MacroLocation work = Make(u"Work", {}, true);
        const MacroLocation copy = Make(u"Copy", work);
        MacroKey& macro = *g_MacroLibrary.ItemAt(copy)->pMacro;
        macro.InsertAction(0, MacroAction::Key(0x43, false));
        macro.InsertAction(1, MacroAction::Key(0x43, true));
        macro.MacroCommandActionNum = 2;
        macro.MacroKeyLoopType = 4;
        macro.MacroKeyLoopNum = 7;
        const MacroLocation sub = Make(u"Sub", work, true);
        Make(u"Deep", sub);
        Make(u"Fire", {});
        Make(u"Burst", {});
        Make(u"Spare", {});
    }
    std::vector<std::string> Tree() const {
        std::vector<std::string> rows;
        g_MacroLibrary.ForEachShownItem(true, [&rows](const MacroLocation& location, const MacroItem& item) {
            rows.push_back(std::string(static_cast<size_t>(location.stage), '-') +
                           ToUtf8(item.MacroItemName));
        });
        return rows;
    }
    void StartAnotherLibrary() {
        g_MacroLibrary.ClearLibrary();
        g_MacroLibrary.MacroKeyIndex = 100;
        g_MacroSelection = {};
    }
};

TEST_F(MacroImportExportTest, ExportedMacroComesBackWithANewIdentifier) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Child(0, 0); // Copy
    const MacroKey original = *g_MacroLibrary.ItemAt(g_MacroSelection)->pMacro;
    ASSERT_EQ(ExportMacro(g_MacroSelection, File("copy.mkf")), MacroTransferResult::Done);

    StartAnotherLibrary();
    Make(u"Other", {});
    g_MacroSelection = {};
    ASSERT_EQ(ImportMacro(g_MacroSelection, File("copy.mkf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Other", "Copy"}));
    const MacroKey& imported = *g_MacroLibrary.ItemAt(g_MacroSelection)->pMacro;
    EXPECT_EQ(g_MacroSelection, MacroLocation::Root(1));
    EXPECT_EQ(imported.MacroKeyIndex, 101);
    EXPECT_EQ(imported.actions, original.actions);
    EXPECT_EQ(imported.MacroActionNum, 2);
    EXPECT_EQ(imported.MacroKeyLoopType, 4);
    EXPECT_EQ(imported.MacroKeyLoopNum, 7);
    EXPECT_EQ(imported.MacroCommandActionNum, 2);
    EXPECT_EQ(g_ImportLibrary.CountVisibleRows(), 0);
}

TEST_F(MacroImportExportTest, ImportIntoTheSameGroupClashes) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Child(0, 0);
    ASSERT_EQ(ExportMacro(g_MacroSelection, File("copy.mkf")), MacroTransferResult::Done);
    g_MacroSelection = MacroLocation::Root(0); // Work: where Copy is
    const auto before = Tree();
    EXPECT_EQ(ImportMacro(g_MacroSelection, File("copy.mkf")), MacroTransferResult::NameClash);
    EXPECT_EQ(Tree(), before);
}

TEST_F(MacroImportExportTest, ExportMacroNeedsAMacro) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Root(0);
    EXPECT_EQ(ExportMacro(g_MacroSelection, File("x.mkf")), MacroTransferResult::NotAMacro);
    EXPECT_FALSE(FileExists(File("x.mkf")));
}

TEST_F(MacroImportExportTest, WholeSetRecreatedAtTheRoot) {
    BuildLibrary();
    const auto original = Tree();
    ASSERT_EQ(ExportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    ASSERT_EQ(ImportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), original);
    EXPECT_EQ(g_MacroSelection, MacroLocation::Root(3)); // the last item made at the top
    EXPECT_EQ(g_MacroLibrary.ItemAt(MacroLocation::Child(0, 0))->pMacro->MacroKeyLoopNum, 7);
}

TEST_F(MacroImportExportTest, SetIntoALevelOneFolderTakesOnlyRootMacros) {
    BuildLibrary();
    ASSERT_EQ(ExportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    const MacroLocation box = Make(u"Box", {}, true);
    const MacroLocation inner = Make(u"Inner", box, true);
    g_MacroSelection = inner;
    ASSERT_EQ(ImportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Box", "-Inner", "--Fire", "--Burst", "--Spare"}));
    EXPECT_EQ(g_MacroLibrary.ItemAt(inner)->MacroItemFolderIsOpen, 1);
}

TEST_F(MacroImportExportTest, SetWrittenWithARootMacroSelectedImportsFromIt) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Root(2); // Burst
    ASSERT_EQ(ExportAll(g_MacroSelection, File("from-burst.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    ASSERT_EQ(ImportAll(g_MacroSelection, File("from-burst.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Burst", "Spare"}));
}

TEST_F(MacroImportExportTest, SetWrittenWithAFolderSelectedImportsThatFolder) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Root(0); // Work
    ASSERT_EQ(ExportAll(g_MacroSelection, File("work.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    const MacroLocation target = Make(u"Target", {}, true);
    Make(u"x", {});
    g_MacroSelection = MacroLocation::Root(1); // a macro: the root is the target
    ASSERT_EQ(ImportAll(g_MacroSelection, File("work.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Target", "x", "Work", "-Copy", "-Sub", "--Deep"}));
    // Into a root folder the source range runs from the named folder to the
    // last root item; the folder brings only its macros there, as its
    // sub-folders would be a third level of folders.
    g_MacroSelection = target;
    ASSERT_EQ(ImportAll(g_MacroSelection, File("work.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Target", "-Work", "--Copy", "-Fire", "-Burst", "-Spare", "x",
                                                "Work", "-Copy", "-Sub", "--Deep"}));
}

TEST_F(MacroImportExportTest, AnyClashImportsNothing) {
    BuildLibrary();
    ASSERT_EQ(ExportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    Make(u"New", {});
    Make(u"Spare", {});
    g_MacroSelection = {};
    const auto before = Tree();
    EXPECT_EQ(ImportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::NameClash);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(g_ImportLibrary.CountVisibleRows(), 0);
}

TEST_F(MacroImportExportTest, FullTargetSkipsTheRest) {
    BuildLibrary();
    ASSERT_EQ(ExportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    StartAnotherLibrary();
    for (int i = 0; i < 58; ++i) Make((u"m" + FormatDecimal(i)).c_str(), {});
    g_MacroSelection = {};
    ASSERT_EQ(ImportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    EXPECT_EQ(g_MacroLibrary.ItemAt(MacroLocation::Root(58))->MacroItemName, u"Work");
    EXPECT_EQ(g_MacroLibrary.ItemAt(MacroLocation::Root(59))->MacroItemName, u"Fire");
    EXPECT_EQ(g_MacroLibrary.ItemAt(MacroLocation::Child(58, 1))->MacroItemName, u"Sub");
}

TEST_F(MacroImportExportTest, MacroImportFromAFileThatNamesNothing) {
    BuildLibrary();
    g_MacroSelection = {};
    ASSERT_EQ(ExportAll(g_MacroSelection, File("all.mbf")), MacroTransferResult::Done);
    const auto before = Tree();
    EXPECT_EQ(ImportMacro(g_MacroSelection, File("all.mbf")), MacroTransferResult::NoItemInFile);
    EXPECT_EQ(ImportMacro(g_MacroSelection, File("missing.mkf")), MacroTransferResult::FileMissing);
    EXPECT_EQ(Tree(), before);
}

TEST_F(MacroImportExportTest, ProposedFileNames) {
    BuildLibrary();
    g_MacroSelection = MacroLocation::Root(0);
    EXPECT_EQ(ProposedExportName(g_MacroSelection, true), u"Work.mbf");
    g_MacroSelection = {};
    EXPECT_EQ(ProposedExportName(g_MacroSelection, true), u"AllMacroKey.mbf");
    g_MacroSelection = MacroLocation::Root(1);
    EXPECT_EQ(ProposedExportName(g_MacroSelection, false), u"Fire.mkf");
}

// Files that are no macro files (or not whole ones): an error with a reason,
// for both imports, and the library as it was.
struct BadImportCase {
    const char* pName;
    std::string strBytes;
    const char* pReason;
    friend void PrintTo(const BadImportCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class BadImportTest : public MacroImportExportTest, public ::testing::WithParamInterface<BadImportCase> {};

TEST_P(BadImportTest, IsNoMacroFileAndImportsNothing) {
    BuildLibrary();
    const std::vector<std::string> before = Tree();
    WriteFileBytes(File("bad.mbf"), GetParam().strBytes);
    for (const bool bAll : {false, true}) {
        std::string strReason;
        const MacroTransferResult nResult =
            bAll ? ImportAll(g_MacroSelection, File("bad.mbf"), &strReason) : ImportMacro(g_MacroSelection, File("bad.mbf"), &strReason);
        EXPECT_EQ(nResult, MacroTransferResult::NotAMacroFile) << bAll;
        EXPECT_NE(strReason.find(GetParam().pReason), std::string::npos) << strReason;
        EXPECT_EQ(Tree(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadImportTest,
    ::testing::Values(BadImportCase{"empty", "", "empty"},
                      BadImportCase{"utf8_text", "[MacroLibrary]\n1\n-1\n", "does not begin"},
                      BadImportCase{"garbage", std::string("\x01\x02\xff\x00garbage", 11), "does not begin"},
                      // A whole header, then an entry cut off: nothing of it is imported.
                      BadImportCase{"cut_off", Utf16File("[MacroLibrary]\n5\n-1\n0=Half\n"), "breaks off"}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

} // namespace
