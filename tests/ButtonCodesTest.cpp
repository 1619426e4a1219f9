#include "model/ButtonCodes.h"
#include "app/Language.h"
#include "tests/TestSupport.h"

namespace {

class ButtonCodesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
    }
};

TEST(FunctionMenu, RowsNamesAndActions) {
    ASSERT_EQ(FunctionMenuRows.size(), 16u);
    const int names[16] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 36, 34};
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(FunctionMenuRows[i].nTextEntry, names[i]) << "row " << i + 1;
    EXPECT_EQ(FunctionMenuRows[6].nAction, MenuAction::FireKeyEditor);
    EXPECT_EQ(FunctionMenuRows[7].code, (FunctionCode{0x30, 0x32, 0x03}));
    EXPECT_EQ(FunctionMenuRows[8].nAction, MenuAction::MacroSelection);
    EXPECT_EQ(FunctionMenuRows[9].nAction, MenuAction::ShortcutEditor);
    EXPECT_EQ(FunctionMenuRows[13].code, (FunctionCode{0x60, 0x04, 0x00}));
    EXPECT_EQ(FunctionMenuRows[14].nSubMenu, SubMenuId::DpiLock);
    EXPECT_EQ(FunctionMenuRows[15].code, (FunctionCode{0x00, 0x00, 0x00}));
    // Every sub-menu row names a sub-menu with items; every other row names none.
    for (const FunctionMenuRow& row : FunctionMenuRows)
        EXPECT_EQ(row.nAction == MenuAction::SubMenu, !SubMenuItems(row.nSubMenu).empty()) << row.nTextEntry;
}

TEST(FunctionMenu, SubMenuSizesAndCodes) {
    EXPECT_EQ(SubMenuItems(SubMenuId::DpiFunctions).size(), 3u);
    EXPECT_EQ(SubMenuItems(SubMenuId::DpiLock).size(), 11u);
    EXPECT_EQ(SubMenuItems(SubMenuId::Multimedia).size(), 10u);
    EXPECT_EQ(SubMenuItems(SubMenuId::Office).size(), 9u);
    EXPECT_EQ(SubMenuItems(SubMenuId::WindowManagement).size(), 6u);
    EXPECT_EQ(SubMenuItems(SubMenuId::DpiFunctions)[0].code, (FunctionCode{0x40, 0x02, 0x00}));
    EXPECT_EQ(SubMenuItems(SubMenuId::DpiLock)[10].code, (FunctionCode{0x50, 0x0B, 0x00}));
    EXPECT_EQ(SubMenuItems(SubMenuId::Office)[7].code, (FunctionCode{0x70, 0x08, 0x08})); // Win+E
    EXPECT_EQ(SubMenuItems(SubMenuId::Multimedia)[0].code, (FunctionCode{0x80, 0x83, 0x01}));
    EXPECT_EQ(SubMenuItems(SubMenuId::Multimedia)[9].code, (FunctionCode{0x80, 0x92, 0x01}));
    EXPECT_EQ(SubMenuItems(SubMenuId::WindowManagement)[1].code, (FunctionCode{0x70, 0x04, 0x3D})); // Alt+F4
    // Multimedia and office names are consecutive entries.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(SubMenuItems(SubMenuId::Multimedia)[i].nTextEntry, 45 + static_cast<int>(i));
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(SubMenuItems(SubMenuId::Office)[i].nTextEntry, 60 + static_cast<int>(i));
}

TEST_F(ButtonCodesTest, SubMenuNames) {
    EXPECT_EQ(SubMenuItemName(SubMenuId::DpiLock, 10), u"DPI Lock-1200");
    EXPECT_EQ(SubMenuItemName(SubMenuId::DpiLock, 0), u"DPI Lock-200");
    EXPECT_EQ(SubMenuItemName(SubMenuId::Office, 0), u"Copy");
    EXPECT_EQ(SubMenuItemName(SubMenuId::Office, 9), u"");
    EXPECT_EQ(SubMenuItemName(SubMenuId::None, 0), u"");
}

TEST(KeyboardUsageTable, MapsVirtualKeysToUsages) {
    const std::pair<unsigned, uint8_t> cases[] = {
        {0x08, 0x2A}, {0x09, 0x2B}, {0x0D, 0x28}, {0x0E, 0x58}, {0x30, 0x27}, {0x31, 0x1E}, {0x39, 0x26},
        {0x3B, 0x29}, {0x41, 0x04}, {0x5A, 0x1D}, {0x61, 0x59}, {0x69, 0x61}, {0x70, 0x3A}, {0x7B, 0x45},
        {0x7C, 0x00}, {0xA2, 0xE0}, {0xA5, 0xE6}, {0xBE, 0x37}, {0xBF, 0x38}, {0xDC, 0x31}, {0xDD, 0x30},
        {0xE0, 0xF0}, {0xE7, 0xF7}, {0xF2, 0x32}, {0xF3, 0x64}, {0xF4, 0x85}, {0xF5, 0x87}, {0xF9, 0x8B},
        {0xFA, 0x90}, {0xFB, 0x91}, {0xFC, 0x00}, {0x01, 0x00}, {0x6C, 0x00}};
    for (const auto& [nKey, nUsage] : cases) EXPECT_EQ(KeyboardUsageTable[nKey], nUsage) << std::hex << nKey;
}

TEST_F(ButtonCodesTest, SafeguardRestoresTheOnlyLeftButton) {
    Profile profile;
    profile.Keys[0].KeyValue = {0x10, 0x01, 0x00};
    profile.Keys[1].KeyValue = {0x10, 0x02, 0x00};
    // Disabling the only left button: it comes back.
    profile.Keys[0].KeyValue = {0x00, 0x00, 0x00};
    profile.Keys[0].KeyName = u"Disable";
    EXPECT_TRUE(EnforceLeftButtonSafeguard(profile, 0));
    EXPECT_EQ(profile.Keys[0].KeyValue, (FunctionCode{0x10, 0x01, 0x00}));
    EXPECT_EQ(profile.Keys[0].KeyName, u"Left Click");

    // Another button holds left click (any B2): the change stands.
    profile.Keys[3].KeyValue = {0x10, 0x01, 0x07};
    profile.Keys[0].KeyValue = {0x70, 0x01, 0x06};
    EXPECT_FALSE(EnforceLeftButtonSafeguard(profile, 0));
    EXPECT_EQ(profile.Keys[0].KeyValue, (FunctionCode{0x70, 0x01, 0x06}));
}

} // namespace
