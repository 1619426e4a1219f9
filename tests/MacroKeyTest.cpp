#include "macros/MacroKey.h"
#include "app/TextFormat.h"

#include <gtest/gtest.h>

namespace {

MacroKey MacroWithActions(int nCount, uint8_t nFirstCode = 0x41) {
    MacroKey macro;
    for (int i = 0; i < nCount; ++i)
        EXPECT_TRUE(macro.InsertAction(i, MacroAction::Key(static_cast<uint8_t>(nFirstCode + i), false)));
    return macro;
}

TEST(MacroKey, NewMacroDefaults) {
    const MacroKey macro;
    EXPECT_EQ(macro.MacroKeyLoopType, 2);
    EXPECT_EQ(macro.MacroKeyLoopNum, 1);
    EXPECT_EQ(macro.MacroActionNum, 0);
    EXPECT_EQ(macro.MacroCommandActionNum, 0);
}

TEST(MacroKey, InsertIntoAFullMacroChangesNothing) {
    MacroKey macro;
    for (int i = 0; i < MACRO_ACTION_SLOTS; ++i)
        ASSERT_TRUE(macro.InsertAction(i, MacroAction::Delay(static_cast<uint32_t>(i))));
    const MacroKey before = macro;
    EXPECT_FALSE(macro.InsertAction(0, MacroAction::Key(0x41, false)));
    EXPECT_EQ(macro, before);
}

TEST(MacroKey, InsertBeyondTheCountAppendsAndInsideShifts) {
    MacroKey macro = MacroWithActions(2);
    ASSERT_TRUE(macro.InsertAction(300, MacroAction::Key(0x50, false)));
    EXPECT_EQ(macro.MacroActionNum, 3);
    EXPECT_EQ(macro.GetAction(2).b0, 0x50);
    ASSERT_TRUE(macro.InsertAction(0, MacroAction::Delay(5)));
    EXPECT_EQ(macro.GetAction(0), MacroAction::Delay(5));
    EXPECT_EQ(macro.GetAction(1).b0, 0x41);
    EXPECT_EQ(macro.GetAction(3).b0, 0x50);
}

TEST(MacroKey, InsertDropsTheActionInTheLastSlot) {
    MacroKey macro;
    macro.actions.back() = MacroAction::Key(0x5A, true); // stale content beyond the count
    ASSERT_TRUE(macro.InsertAction(0, MacroAction::Key(0x41, false)));
    EXPECT_EQ(macro.actions.back(), MacroAction{});
}

TEST(MacroKey, RemoveRules) {
    MacroKey empty;
    EXPECT_FALSE(empty.RemoveAction(0));
    MacroKey macro = MacroWithActions(3);
    macro.actions.back() = MacroAction::Key(0x5A, true);
    EXPECT_FALSE(macro.RemoveAction(3));
    EXPECT_FALSE(macro.RemoveAction(-1));
    ASSERT_TRUE(macro.RemoveAction(0));
    EXPECT_EQ(macro.MacroActionNum, 2);
    EXPECT_EQ(macro.GetAction(0).b0, 0x42);
    EXPECT_EQ(macro.actions.back(), MacroAction{});
}

TEST(MacroKey, GetAndSetGuardTheSlots) {
    MacroKey macro = MacroWithActions(1);
    EXPECT_EQ(macro.GetAction(336), macro.GetAction(0));
    EXPECT_EQ(macro.GetAction(-5), macro.GetAction(0));
    EXPECT_FALSE(macro.SetAction(336, MacroAction::Delay(1)));
    EXPECT_TRUE(macro.SetAction(335, MacroAction::Delay(1)));
    EXPECT_EQ(macro.MacroActionNum, 1);
}

TEST(MacroKey, CountsOutsideTheSlotsAreGuarded) {
    MacroKey macro = MacroWithActions(3);
    macro.MacroActionNum = 5000; // as read from a damaged file
    EXPECT_FALSE(macro.InsertAction(0, MacroAction::Delay(1)));
    EXPECT_EQ(macro.ValidActionCount(), MACRO_ACTION_SLOTS);
    EXPECT_TRUE(macro.RemoveAction(335));
    macro.MacroActionNum = -7;
    EXPECT_FALSE(macro.RemoveAction(0));
    EXPECT_EQ(macro.CountCommandActions(), 0);
    MacroKey copy;
    copy.CopyMacro(macro);
    EXPECT_EQ(copy.MacroActionNum, 0);
}

TEST(MacroKey, CopyMacroTakesExactlyTheSourceActions) {
    MacroKey source = MacroWithActions(10, 0x30);
    source.name = u"Fire";
    source.MacroKeyIndex = 77;
    source.MacroKeyLoopType = 4;
    source.MacroKeyLoopNum = 9;
    source.MacroCommandActionNum = 10;
    MacroKey target = MacroWithActions(20, 0x60);
    target.CopyMacro(source);
    EXPECT_EQ(target.MacroActionNum, 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(target.GetAction(i), source.GetAction(i));
    EXPECT_EQ(target.name, u"Fire");
    EXPECT_EQ(target.MacroKeyIndex, 77);
    EXPECT_EQ(target.MacroKeyLoopType, 4);
    EXPECT_EQ(target.MacroKeyLoopNum, 9);
    EXPECT_EQ(target.MacroCommandActionNum, 10);
    // Inserting one by one pushed the target's old actions up by ten.
    EXPECT_EQ(target.GetAction(10).b0, 0x60);
}

TEST(MacroKey, CountsCommandActions) {
    MacroKey macro;
    macro.InsertAction(0, MacroAction::Key(0x41, false));
    macro.InsertAction(1, MacroAction::Delay(50));
    macro.InsertAction(2, MacroAction{0x05, 0x00, 0x01, 0xF4}); // any b0 below 8 is a delay
    macro.InsertAction(3, MacroAction::Key(0x41, true));
    EXPECT_EQ(macro.CountCommandActions(), 2);
}

struct TextCase {
    MacroAction action;
    const char* pText;
    const char* pIcon;
};

TEST(MacroAction, DisplayTextAndIcon) {
    const TextCase cases[] = {
        {{0x05, 0x00, 0x01, 0xF4}, "500ms", "macro_time.png"},
        {{0x03, 0x00, 0x00, 0x00}, "0ms", "macro_time.png"},
        {{0x03, 0x00, 0x00, 0x32}, "50ms", "macro_time.png"},
        {{0x03, 0xE9, 0x75, 0xA0}, "15300000ms", "macro_time.png"},
        {{0xE5, 0x00, 0x00, 0xFF}, "Move Left 1", "macro_down.png"},
        {{0xE5, 0x00, 0x00, 0x01}, "Move Right 1", "macro_down.png"},
        {{0xE5, 0x00, 0x00, 0x80}, "Move Left 128", "macro_down.png"},
        {{0xE6, 0x00, 0x00, 0x00}, "Move Down 0", "macro_down.png"},
        {{0xE6, 0x00, 0x00, 0xFE}, "Move Up 2", "macro_down.png"},
        {{0xE7, 0x00, 0x00, 0x03}, "Wheel Down 3", "macro_down.png"},
        {{0xE7, 0x00, 0x00, 0xFD}, "Wheel Up 3", "macro_down.png"},
        {{0x41, 0x80, 0x00, 0x00}, "A", "macro_up.png"},
        {{0x41, 0x7F, 0x00, 0x00}, "A", "macro_down.png"}, // only bit 7 of b1 counts
        {{0xE0, 0x00, 0x00, 0x00}, "L Key", "macro_down.png"},
        {{0xE4, 0x80, 0x00, 0x00}, "K5", "macro_up.png"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ToUtf8(GetActionText(c.action)), c.pText);
        EXPECT_EQ(GetActionIconFile(c.action), c.pIcon) << c.pText;
    }
}

TEST(MacroAction, DelayEncodingIsBigEndian24Bit) {
    EXPECT_EQ(MacroAction::Delay(100), (MacroAction{0x03, 0x00, 0x00, 0x64}));
    EXPECT_EQ(MacroAction::Delay(MACRO_MAX_TYPED_DELAY).DelayMs(), MACRO_MAX_TYPED_DELAY);
}

} // namespace
