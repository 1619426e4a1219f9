#include "macros/MacroPath.h"
#include "tests/TestSupport.h"

namespace {

TEST(MacroPath, SplitsOnUnescapedSlashes) {
    const auto names = SplitMacroPath("Work/a\\/b/c\\\\d");
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<WString>{u"Work", u"a/b", u"c\\d"}));
    for (const char* pBad : {"", "/", "a//b", "a/", "a\\", "a/b/c/d"})
        EXPECT_FALSE(SplitMacroPath(pBad)) << pBad;
}

TEST(MacroPath, FindsItemsAndNamesThemBack) {
    MacroLibrary library;
    MacroLocation selection;
    library.CreateFolder(u"Work/Home", selection);
    library.CreateFolder(u"Sub", selection);
    library.CreateMacro(u"Back\\slash", selection);
    const MacroLocation deep = selection;
    selection = {};
    library.CreateMacro(u"Fire", selection);

    EXPECT_EQ(FindMacroPath(library, "Work\\/Home/Sub/Back\\\\slash"), deep);
    EXPECT_EQ(MacroPathOf(library, deep), "Work\\/Home/Sub/Back\\\\slash");
    EXPECT_EQ(FindMacroPath(library, "Fire"), MacroLocation::Root(1));
    EXPECT_EQ(FindMacroPath(library, "fire").stage, -1);
    EXPECT_EQ(FindMacroPath(library, "Fire/x").stage, -1); // a macro has no children
    EXPECT_EQ(FindMacroPath(library, "Work/Home").stage, -1);
}

} // namespace
