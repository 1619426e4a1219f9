#include "model/ProfileCommands.h"
#include "app/Settings.h"
#include "model/Profile.h"
#include "model/ProfileFile.h"
#include "tests/TestSupport.h"

namespace {

class ProfileCommandsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        LoadSettingsAndProfiles();
    }
    std::vector<int> ShowList() const {
        std::vector<int> list;
        for (int k = 0; k < 5; ++k) list.push_back(GetShowList(k));
        return list;
    }
};

TEST_F(ProfileCommandsTest, AddShowsTheFirstHiddenProfilesThenRefuses) {
    int nAdded = -1;
    ProfileTable[3].Settings[0].strValue = u"old";
    ASSERT_EQ(AddProfile(u"Games", &nAdded), ProfileCommandResult::Done);
    EXPECT_EQ(nAdded, 3);
    EXPECT_EQ(ProfileTable[3].Settings[0].strValue, u"Games");
    ASSERT_EQ(AddProfile(u"Work", &nAdded), ProfileCommandResult::Done);
    EXPECT_EQ(nAdded, 4);
    EXPECT_EQ(VisibleProfiles(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(AddProfile(u"Sixth"), ProfileCommandResult::RefusedAllShown);
    EXPECT_NE(FileText(ConfigFolder() + "config.ini").find("ProfileShowCount=5\n"), std::string::npos);
}

TEST_F(ProfileCommandsTest, AddWithAnEmptyNameChangesNothing) {
    EXPECT_EQ(AddProfile(u""), ProfileCommandResult::RefusedEmptyName);
    EXPECT_EQ(GetProfileShowCount(), 3);
}

TEST_F(ProfileCommandsTest, DeleteHidesAndMovesTheProfileLast) {
    SetProfileShowCount(4);
    ASSERT_EQ(DeleteProfile(1), ProfileCommandResult::Done);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(GetProfileShowCount(), 3);
    EXPECT_FALSE(IsProfileVisible(1));
}

// Hiding is undone from the list: the profile comes back as it was.
TEST_F(ProfileCommandsTest, AHiddenProfileIsShownAgainAsItWas) {
    SetProfileShowCount(4);
    ProfileTable[1].Settings[0].strValue = u"Games";
    ProfileTable[1].DPIOffOnFlagValue = 0x07;
    ASSERT_EQ(DeleteProfile(1), ProfileCommandResult::Done);
    ASSERT_EQ(DeleteProfile(3), ProfileCommandResult::Done);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 2, 4, 1, 3}));
    EXPECT_EQ(GetProfileShowCount(), 2); // 4 is hidden too (it was never shown)
    ASSERT_EQ(ShowProfileAgain(3), ProfileCommandResult::Done);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 2, 3, 4, 1}));
    ASSERT_EQ(ShowProfileAgain(1), ProfileCommandResult::Done);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(GetProfileShowCount(), 4);
    EXPECT_EQ(ProfileTable[1].Settings[0].strValue, u"Games");
    EXPECT_EQ(ProfileTable[1].DPIOffOnFlagValue, 0x07);
    EXPECT_EQ(ShowProfileAgain(1), ProfileCommandResult::BadIndex); // shown already
    EXPECT_NE(FileText(ConfigFolder() + "config.ini").find("ProfileShowCount=4\n"), std::string::npos);
}

TEST_F(ProfileCommandsTest, DeletingTheCurrentProfileIsRefused) {
    SwitchProfile(2);
    EXPECT_EQ(DeleteProfile(2), ProfileCommandResult::RefusedCurrent);
    EXPECT_EQ(ShowList(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(GetProfileShowCount(), 3);
}

TEST_F(ProfileCommandsTest, RenameRefusesAnEmptyName) {
    EXPECT_EQ(RenameProfile(0, u""), ProfileCommandResult::RefusedEmptyName);
    ASSERT_EQ(RenameProfile(0, u"Daily"), ProfileCommandResult::Done);
    ClearProfileTable();
    ASSERT_TRUE(ReadProfileFile(0, GetProfileSlotPath(0)));
    EXPECT_EQ(ProfileTable[0].Settings[0].strValue, u"Daily");
}

TEST_F(ProfileCommandsTest, ResetKeepsTheNameAndWritesTheSlotFile) {
    ProfileTable[1].Settings[0].strValue = u"Keep me";
    ProfileTable[1].PollingRateValue[0] = 0;
    ASSERT_EQ(ResetProfileKeepName(1), ProfileCommandResult::Done);
    EXPECT_EQ(ProfileTable[1].Settings[0].strValue, u"Keep me");
    EXPECT_EQ(ProfileTable[1].PollingRateValue[0], 3);
    ClearProfileTable();
    ASSERT_TRUE(ReadProfileFile(1, GetProfileSlotPath(1)));
    EXPECT_EQ(ProfileTable[1].Settings[0].strValue, u"Keep me");
}

TEST_F(ProfileCommandsTest, ImportOfABadFileIsRefused) {
    WriteFileBytes(DataFolder() + "bad.psf", Utf16File("[Setting]\n"));
    const Profile before = ProfileTable[0];
    EXPECT_EQ(ImportProfile(0, DataFolder() + "bad.psf"), ProfileCommandResult::RefusedBadFile);
    EXPECT_EQ(ProfileTable[0], before);
}

TEST_F(ProfileCommandsTest, ExportThenImportIntoAnotherProfile) {
    ProfileTable[0].Settings[0].strValue = u"Shared";
    ProfileTable[0].Keys[1].KeyValue = {0x70, 0x01, 0x06};
    ASSERT_EQ(ExportProfile(0, DataFolder() + "shared.psf"), ProfileCommandResult::Done);
    ASSERT_EQ(ImportProfile(2, DataFolder() + "shared.psf"), ProfileCommandResult::Done);
    EXPECT_EQ(ProfileTable[2], ProfileTable[0]);
    // The import was saved to profile 2's slot file.
    ClearProfileTable();
    ASSERT_TRUE(ReadProfileFile(2, GetProfileSlotPath(2)));
    EXPECT_EQ(ProfileTable[2].Settings[0].strValue, u"Shared");
}

} // namespace
