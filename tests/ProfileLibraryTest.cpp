#include "model/ProfileLibrary.h"

#include "app/Settings.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "tests/TestSupport.h"

#include <sys/stat.h>

namespace {

class ProfileLibraryTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        LoadSettingsAndProfiles();
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const LibraryEntry& entry : ListProfileLibrary()) names.push_back(entry.strName);
        return names;
    }
    // A file that is there but cannot be read (a folder in its place; the
    // tests may run as root, for whom permissions do not stop a read).
    void MakeUnreadable(const std::string& strName) {
        mkdir(ProfileLibraryFolder().c_str(), 0700);
        ASSERT_EQ(mkdir(ProfileLibraryPath(strName).c_str(), 0700), 0);
    }
};

TEST_F(ProfileLibraryTest, ASavedProfileLoadsIntoAnySlotUnderItsLibraryName) {
    SwitchProfile(0);
    SetPowerDownTime(9);
    CurrentProfileRecord().XYSettingValue[1] = 40;
    ASSERT_EQ(SaveToLibrary(0, "Games", false), LibraryResult::Done);
    EXPECT_EQ(Names(), std::vector<std::string>{"Games"});

    ASSERT_EQ(LoadFromLibrary("Games", 3), LibraryResult::Done);
    const Profile& loaded = ProfileTable[3];
    EXPECT_EQ(loaded.Settings[PS_POWER_DOWN_TIME].strValue, u"9");
    EXPECT_EQ(loaded.XYSettingValue[1], 40);
    EXPECT_EQ(loaded.Settings[PS_PROFILE_NAME].strValue, u"Games");
    EXPECT_NE(FileText(ConfigFolder() + "default3.psf").find("Games"), std::string::npos) << "the slot is saved";

    EXPECT_EQ(SaveToLibrary(1, "Games", false), LibraryResult::NameTaken);
    EXPECT_EQ(SaveToLibrary(1, "Games", true), LibraryResult::Done);
    ASSERT_EQ(LoadFromLibrary("Games", 4), LibraryResult::Done);
    EXPECT_EQ(ProfileTable[4].XYSettingValue[1], ProfileTable[1].XYSettingValue[1]) << "replaced by profile 2";
    EXPECT_EQ(LoadFromLibrary("Nothing", 4), LibraryResult::NoSuchName);
    EXPECT_EQ(LoadFromLibrary("Games", 5), LibraryResult::BadSlot);
}

TEST_F(ProfileLibraryTest, NamesAreFileNamesThatStayInTheFolder) {
    struct Case {
        const char* pName;
        bool bGood;
    };
    const Case cases[] = {
        {"Games", true},       {"Zoë's \"work\" set", true}, {"a\\b", true}, {"", false},
        {".hidden", false},    {"..", false},                {"a/b", false}, {"../escape", false},
        {"tab\there", false},  {"line\nfeed", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLibraryName(c.pName) == LibraryResult::Done, c.bGood) << c.pName;
    EXPECT_EQ(CheckLibraryName(std::string(100, 'x')), LibraryResult::Done);
    EXPECT_EQ(CheckLibraryName(std::string(101, 'x')), LibraryResult::BadName);
    EXPECT_EQ(SaveToLibrary(0, "../escape", false), LibraryResult::BadName);
    EXPECT_TRUE(Names().empty());
}

TEST_F(ProfileLibraryTest, RenameAndDelete) {
    ASSERT_EQ(SaveToLibrary(0, "One", false), LibraryResult::Done);
    ASSERT_EQ(SaveToLibrary(1, "Two", false), LibraryResult::Done);
    EXPECT_EQ(RenameInLibrary("One", "Two"), LibraryResult::NameTaken);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two"}));
    ASSERT_EQ(RenameInLibrary("One", "Uno"), LibraryResult::Done);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Two", "Uno"}));
    ASSERT_EQ(LoadFromLibrary("Uno", 2), LibraryResult::Done);
    EXPECT_EQ(ProfileTable[2].Settings[PS_PROFILE_NAME].strValue, u"Uno") << "the name inside follows";
    EXPECT_EQ(RenameInLibrary("Gone", "Other"), LibraryResult::NoSuchName);
    ASSERT_EQ(DeleteFromLibrary("Two"), LibraryResult::Done);
    EXPECT_EQ(Names(), std::vector<std::string>{"Uno"});
    EXPECT_EQ(DeleteFromLibrary("Two"), LibraryResult::NoSuchName);
}

TEST_F(ProfileLibraryTest, ALibraryFileThatCannotBeReadIsNeverReplacedRenamedOrDeleted) {
    MakeUnreadable("Kept");
    const auto entries = ListProfileLibrary();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].bReadable);
    EXPECT_EQ(SaveToLibrary(0, "Kept", true), LibraryResult::Unreadable);
    EXPECT_EQ(LoadFromLibrary("Kept", 1), LibraryResult::Unreadable);
    EXPECT_EQ(RenameInLibrary("Kept", "Other"), LibraryResult::Unreadable);
    EXPECT_EQ(DeleteFromLibrary("Kept"), LibraryResult::Unreadable);
    ASSERT_EQ(ExportProfile(0, DataFolder() + "p.psf"), ProfileCommandResult::Done);
    EXPECT_EQ(ImportToLibrary(DataFolder() + "p.psf", "Kept", true), LibraryResult::Unreadable);
    struct stat info {};
    ASSERT_EQ(stat(ProfileLibraryPath("Kept").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << "still the user's, as it was";
    EXPECT_EQ(Names(), std::vector<std::string>{"Kept"});
}

TEST_F(ProfileLibraryTest, ImportTakesOnlyWholeProfileFilesAndExportGivesThemBack) {
    WriteFileBytes(DataFolder() + "bad.psf", "not a profile");
    EXPECT_EQ(ImportToLibrary(DataFolder() + "bad.psf", "", false), LibraryResult::BadFile);
    EXPECT_EQ(ImportToLibrary(DataFolder() + "missing.psf", "", false), LibraryResult::Unreadable);
    EXPECT_TRUE(Names().empty());

    ASSERT_EQ(RenameProfile(2, u"Shooter"), ProfileCommandResult::Done);
    SwitchProfile(2);
    SetPowerDownTime(7);
    ASSERT_EQ(ExportProfile(2, DataFolder() + "mine.psf"), ProfileCommandResult::Done);
    ASSERT_EQ(ImportToLibrary(DataFolder() + "mine.psf", "", false), LibraryResult::Done);
    EXPECT_EQ(ImportToLibrary(DataFolder() + "mine.psf", "", false), LibraryResult::NameTaken);
    ASSERT_EQ(ImportToLibrary(DataFolder() + "mine.psf", "Copy", false), LibraryResult::Done);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Copy", "Shooter"})) << "its own name, or the one given";

    ASSERT_EQ(ExportFromLibrary("Shooter", DataFolder() + "back.psf"), LibraryResult::Done);
    EXPECT_EQ(FileText(DataFolder() + "back.psf"), FileText(DataFolder() + "mine.psf"));
    EXPECT_EQ(ExportFromLibrary("Nothing", DataFolder() + "x.psf"), LibraryResult::NoSuchName);
}

} // namespace
