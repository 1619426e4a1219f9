#include "model/ProfileFile.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "tests/TestSupport.h"

#include <random>

namespace {

class ProfileFileTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        ResetSettings(DataFolder());
    }
    std::string Slot(int p) const { return GetProfileSlotPath(p); }
    std::string DefaultFileText() const {
        return ReadFileBytes(TAVRIN_TEST_DATA_DIR "/default_profile_en.psf.txt");
    }
};

// A random text of UTF-16 units without a line feed (and without "=" where
// the text is a key, which ends at the first "=").
WString RandomText(std::mt19937& rng, bool bKey) {
    std::uniform_int_distribution<int> length(bKey ? 1 : 0, 12);
    std::uniform_int_distribution<int> unit(1, 0xFFFF);
    WString str;
    for (int n = length(rng); n > 0; --n) {
        auto c = static_cast<char16_t>(unit(rng) % 4 == 0 ? unit(rng) : 0x20 + unit(rng) % 0x5F);
        if (c == u'\n' || (bKey && c == u'=')) c = u'x';
        str.push_back(c);
    }
    return str;
}

Profile RandomProfile(uint32_t nSeed) {
    std::mt19937 rng(nSeed);
    auto byte = [&rng] { return static_cast<uint8_t>(rng()); };
    auto colour = [&rng] { return static_cast<uint32_t>(rng() & 0xFFFFFF); };
    Profile profile;
    for (ProfileSetting& setting : profile.Settings) {
        setting.strName = RandomText(rng, true);
        setting.strValue = RandomText(rng, false);
    }
    for (KeyAssignment& key : profile.Keys) {
        key.KeyName = RandomText(rng, false);
        key.KeyValue = {byte(), byte(), byte()};
        key.MacroKeyIndex = static_cast<uint32_t>(rng());
        key.Macro.name = RandomText(rng, false);
        key.Macro.MacroKeyIndex = static_cast<int32_t>(key.MacroKeyIndex);
        key.Macro.MacroActionNum = static_cast<int32_t>(rng() % (MACRO_ACTION_SLOTS + 1));
        for (MacroAction& action : key.Macro.actions) action = {byte(), byte(), byte(), byte()};
        key.Macro.MacroCommandActionNum =
            static_cast<uint8_t>(std::min(255, key.Macro.CountCommandActions()));
    }
    profile.PollingRateName = RandomText(rng, false);
    profile.PollingRateValue = {byte(), byte(), byte()};
    profile.Lighting1OffOn = byte();
    profile.Lighting1Name = RandomText(rng, false);
    profile.Lighting1ModeValue = {byte(), byte(), byte()};
    for (size_t e = 0; e < LIGHTING_EFFECT_COUNT; ++e) {
        profile.Lighting1Speed[e] = byte();
        profile.Lighting1Brightness[e] = byte();
        profile.Lighting1Direction[e] = byte();
        for (size_t j = 0; j < LIGHTING_COLOUR_SLOTS; ++j) {
            profile.Lighting1ColorSelected[e][j] = byte();
            profile.Lighting1FixedColor[e][j] = colour();
        }
    }
    profile.Lighting2OffOn = byte();
    profile.Lighting2Name = RandomText(rng, false);
    profile.Lighting2ModeValue = {byte(), byte(), byte()};
    profile.Lighting2Speed = byte();
    profile.Lighting2Brightness = byte();
    profile.Lighting2FixedColor = colour();
    profile.DPIOffOnFlagValue = byte();
    for (uint16_t& nStep : profile.XYSettingValue) nStep = static_cast<uint16_t>(rng());
    profile.CurrentDPILevelValue = byte();
    for (uint32_t& nColour : profile.DPILevelIndicationValue) nColour = colour();
    profile.AngleSnapValue = byte();
    profile.LiftDetectionValue = byte();
    return profile;
}

TEST_F(ProfileFileTest, DefaultProfileFileIsByteExact) {
    ResetProfile(0);
    const std::string strPath = DataFolder() + "default.psf";
    ASSERT_TRUE(WriteProfileFile(0, strPath));
    EXPECT_EQ(ReadFileBytes(strPath), Utf16File(DefaultFileText()));
}

TEST_F(ProfileFileTest, RandomProfilesReadBackIdentical) {
    const std::string strPath = DataFolder() + "random.psf";
    for (uint32_t nSeed = 1; nSeed <= 60; ++nSeed) {
        const Profile written = RandomProfile(nSeed);
        ASSERT_TRUE(WriteProfileFile(written, strPath));
        ClearProfileTable();
        ASSERT_TRUE(ReadProfileFile(3, strPath)) << "seed " << nSeed;
        ASSERT_EQ(ProfileTable[3], written) << "seed " << nSeed;
    }
}

TEST_F(ProfileFileTest, MacroCommandCountsAreDerivedOnReading) {
    ResetProfile(1);
    MacroKey& macro = ProfileTable[1].Keys[2].Macro;
    macro.InsertAction(0, MacroAction::Key(0x41, false));
    macro.InsertAction(1, MacroAction::Delay(50));
    macro.InsertAction(2, MacroAction::Key(0x41, true));
    macro.MacroCommandActionNum = 2;
    ProfileTable[1].Keys[2].MacroKeyIndex = 9;
    ASSERT_TRUE(WriteProfileFile(1, Slot(1)));
    ClearProfileTable();
    ASSERT_TRUE(ReadProfileFile(1, Slot(1)));
    EXPECT_EQ(ProfileTable[1].Keys[2].Macro.MacroCommandActionNum, 2);
    EXPECT_EQ(ProfileTable[1].Keys[2].Macro.MacroKeyIndex, 9);
    EXPECT_EQ(ProfileTable[1].Keys[2].Macro.MacroActionNum, 3);
}

// Edits of the default file by line number (1-based) and what reading it gives.
struct EditCase {
    const char* pName;
    int nLine;           // 0: edit the whole text instead
    std::string strLine; // the replacement line
    bool bAccepted;
    friend void PrintTo(const EditCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

std::string ReplaceLine(const std::string& strText, int nLine, const std::string& strNew) {
    size_t nStart = 0;
    for (int i = 1; i < nLine; ++i) nStart = strText.find('\n', nStart) + 1;
    const size_t nEnd = strText.find('\n', nStart);
    return strText.substr(0, nStart) + strNew + strText.substr(nEnd);
}

class ProfileFileEditTest : public ProfileFileTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProfileFileEditTest, AcceptsOrRejectsLikeTheFormatSays) {
    const EditCase& c = GetParam();
    const std::string strPath = DataFolder() + "edited.psf";
    WriteFileBytes(strPath, Utf16File(ReplaceLine(DefaultFileText(), c.nLine, c.strLine)));
    Profile profile;
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(strPath));
    EXPECT_EQ(ParseProfileFile(reader, profile), c.bAccepted);
}

const std::string AllZeroActions(2688, '0');

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileEditTest,
    ::testing::Values(EditCase{"unchanged", 2, "ProfileName=Profile 1", true},
                      EditCase{"empty_text_value", 42, "PollingRateName=", true},
                      EditCase{"empty_byte_value", 31, "\tCurrentDPILevelValue=", true},
                      EditCase{"key_text_ignored", 22, "Whatever=3F", true},
                      EditCase{"missing_equals", 22, "DPIOffOnFlagValue3F", false},
                      EditCase{"equals_first", 2, "=Profile 1", false},
                      EditCase{"macro_name_empty_key", 61, "=", true},
                      EditCase{"macro_name_without_equals", 61, "\tMacroKey0Name", false},
                      EditCase{"action_count_empty", 62, "\t\tMacroActionNum=", false},
                      EditCase{"macro_index_empty", 60, "\tMacroKeyIndex=", false},
                      EditCase{"actions_short", 63, "\t\tAllAction=" + AllZeroActions.substr(1), false},
                      EditCase{"actions_long", 63, "\t\tAllAction=" + AllZeroActions + "0", false},
                      EditCase{"short_colour_line", 32, "\tDPILevelIndication0Valuer=F", true},
                      EditCase{"first_line_wrong", 1, "[Settings]", false}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(ProfileFileTest, ValuesReadByPositionFromShortAndOddLines) {
    std::string strText = DefaultFileText();
    strText = ReplaceLine(strText, 2, "Name=With=Equals");
    strText = ReplaceLine(strText, 58, "Key0Name=Left=Click");
    strText = ReplaceLine(strText, 32, "\tDPILevelIndication0Valuer=F");
    strText = ReplaceLine(strText, 42, "PollingRateName=");
    strText = ReplaceLine(strText, 31, "\tCurrentDPILevelValue=");
    strText = ReplaceLine(strText, 47, "\tLighting1Speed=0A|0B");
    const std::string strPath = DataFolder() + "odd.psf";
    WriteFileBytes(strPath, Utf16File(strText));
    Profile profile;
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(strPath));
    ASSERT_TRUE(ParseProfileFile(reader, profile));
    EXPECT_EQ(profile.Settings[0].strName, u"Name");
    EXPECT_EQ(profile.Settings[0].strValue, u"With=Equals");
    EXPECT_EQ(profile.Keys[0].KeyName, u"Left=Click");
    EXPECT_EQ(profile.DPILevelIndicationValue[0], 0x0Fu); // "F" alone is red 0x0F
    EXPECT_EQ(profile.PollingRateName, u"");
    EXPECT_EQ(profile.CurrentDPILevelValue, 0);
    EXPECT_EQ(profile.Lighting1Speed[1], 0x0B);
    EXPECT_EQ(profile.Lighting1Speed[2], 0); // past the end of the line
}

struct BadFileCase {
    const char* pName;
    std::string strBytes;
    friend void PrintTo(const BadFileCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class BadProfileFileTest : public ProfileFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadProfileFileTest, StartupReadResetsTheProfileAndKeepsTheFile) {
    ResetProfile(2);
    ProfileTable[2].Settings[PS_PROFILE_NAME].strValue = u"Mine";
    WriteFileBytes(Slot(2), GetParam().strBytes);
    EXPECT_FALSE(ReadProfileFile(2, Slot(2)));
    EXPECT_EQ(ProfileTable[2].Settings[PS_PROFILE_NAME].strValue, u"Profile 3");
    // The slot file now holds the defaults and the unreadable one is kept.
    CTextFileReader reader;
    Profile reread;
    ASSERT_TRUE(reader.Open(Slot(2)));
    ASSERT_TRUE(ParseProfileFile(reader, reread));
    EXPECT_EQ(reread, ProfileTable[2]);
    EXPECT_EQ(ReadFileBytes(Slot(2) + ".bak"), GetParam().strBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadProfileFileTest,
                         ::testing::Values(BadFileCase{"crlf", Utf16File("[Setting]\r\nProfileName=x\r\n")},
                                           BadFileCase{"no_bom",
                                                       std::string("[\0S\0e\0t\0t\0i\0n\0g\0]\0\n\0", 20)},
                                           BadFileCase{"truncated", Utf16File("[Setting]\nProfileName=x\n")},
                                           BadFileCase{"empty", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(ProfileFileTest, MissingSlotFileIsWrittenWithDefaults) {
    EXPECT_FALSE(ReadProfileFile(4, Slot(4)));
    EXPECT_EQ(ProfileTable[4].Settings[PS_PROFILE_NAME].strValue, u"Profile 5");
    EXPECT_TRUE(FileExists(Slot(4)));
    EXPECT_FALSE(FileExists(Slot(4) + ".bak"));
}

TEST_F(ProfileFileTest, BadImportChangesNeitherTheProfileNorItsFile) {
    ResetProfile(2);
    ProfileTable[2].Settings[PS_PROFILE_NAME].strValue = u"Mine";
    ASSERT_TRUE(WriteProfileFile(2, Slot(2)));
    const Profile before = ProfileTable[2];
    const std::string strSlotBytes = ReadFileBytes(Slot(2));
    const std::string strBad = DataFolder() + "bad.psf";
    WriteFileBytes(strBad, Utf16File(ReplaceLine(DefaultFileText(), 62, "\t\tMacroActionNum=")));

    EXPECT_FALSE(ImportProfileFile(2, strBad));
    EXPECT_FALSE(ImportProfileFile(2, DataFolder() + "missing.psf"));
    EXPECT_EQ(ProfileTable[2], before);
    EXPECT_EQ(ReadFileBytes(Slot(2)), strSlotBytes);
    EXPECT_EQ(ReadFileBytes(strBad), Utf16File(ReplaceLine(DefaultFileText(), 62, "\t\tMacroActionNum=")));
}

TEST_F(ProfileFileTest, GoodImportReplacesTheProfile) {
    const Profile other = RandomProfile(7);
    ASSERT_TRUE(WriteProfileFile(other, DataFolder() + "other.psf"));
    ResetProfile(1);
    ASSERT_TRUE(ImportProfileFile(1, DataFolder() + "other.psf"));
    EXPECT_EQ(ProfileTable[1], other);
}

TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFile) {
    ResetProfile(0);
    ASSERT_TRUE(WriteProfileFile(0, Slot(0)));
    const std::string strBefore = ReadFileBytes(Slot(0));
    ProfileTable[0].Settings[PS_PROFILE_NAME].strValue = u"Changed";
    // A folder where the file should be: the rename cannot replace it.
    EXPECT_FALSE(WriteProfileFile(0, ConfigFolder()));
    EXPECT_FALSE(WriteProfileFile(0, DataFolder() + "missing/x.psf"));
    EXPECT_EQ(ReadFileBytes(Slot(0)), strBefore);
}

TEST_F(ProfileFileTest, OutOfRangeValuesAreStoredAsRead) {
    std::string strText = DefaultFileText();
    strText = ReplaceLine(strText, 45, "\tLighting1ModeValue=0C0000");
    strText = ReplaceLine(strText, 31, "\tCurrentDPILevelValue=09");
    strText = ReplaceLine(strText, 62, "\t\tMacroActionNum=999");
    const std::string strPath = DataFolder() + "range.psf";
    WriteFileBytes(strPath, Utf16File(strText));
    ASSERT_TRUE(ImportProfileFile(0, strPath));
    EXPECT_EQ(ProfileTable[0].Lighting1ModeValue[0], 12);
    EXPECT_EQ(ProfileTable[0].SafeEffect(), 0);
    EXPECT_EQ(ProfileTable[0].CurrentDPILevelValue, 9);
    EXPECT_EQ(ProfileTable[0].Keys[0].Macro.MacroActionNum, 999);
    EXPECT_EQ(ProfileTable[0].Keys[0].Macro.ValidActionCount(), MACRO_ACTION_SLOTS);
    // And written back as read.
    ASSERT_TRUE(WriteProfileFile(0, strPath));
    EXPECT_EQ(ReadFileBytes(strPath), Utf16File(strText));
}

} // namespace

namespace {

// The action line has a fast path of its own; its edges must read exactly
// like any other line.
TEST_F(ProfileFileTest, ActionLinesOutsideTheFastPath) {
    std::string strDigits = "41000000" + std::string(2680, '0');
    struct Case {
        const char* pName;
        std::string strLine;
        bool bAccepted;
        uint8_t nFirstCode;
    };
    const Case cases[] = {
        {"lower_case_digits", "\t\tAllAction=4a000000" + std::string(2680, '0'), true, 0x4A},
        {"non_hex_reads_up_to_it", "\t\tAllAction=4G000000" + std::string(2680, '0'), true, 0x04},
        {"carriage_return", "\t\tAllAction=" + strDigits + "\r", false, 0},
        {"equals_in_digits", "\t\tAllAction=" + strDigits.substr(0, 100) + "=" + strDigits.substr(101), true,
         0x41},
        {"no_equals", "\t\tAllAction" + strDigits, false, 0},
        {"empty_key", "=" + strDigits, true, 0x41},
    };
    for (const Case& c : cases) {
        const std::string strPath = DataFolder() + "actions.psf";
        WriteFileBytes(strPath, Utf16File(ReplaceLine(DefaultFileText(), 63, c.strLine)));
        Profile profile;
        CTextFileReader reader;
        ASSERT_TRUE(reader.Open(strPath));
        ASSERT_EQ(ParseProfileFile(reader, profile), c.bAccepted) << c.pName;
        if (c.bAccepted) {
            EXPECT_EQ(profile.Keys[0].Macro.actions[0].b0, c.nFirstCode) << c.pName;
            EXPECT_EQ(profile.Keys[1].KeyName, u"Right Click") << c.pName; // the next line was read in step
        }
    }
}

TEST_F(ProfileFileTest, LastLineWithoutLineFeedIsRead) {
    std::string strText = DefaultFileText();
    strText.pop_back();
    const std::string strPath = DataFolder() + "nofeed.psf";
    WriteFileBytes(strPath, Utf16File(strText));
    Profile profile;
    CTextFileReader reader;
    ASSERT_TRUE(reader.Open(strPath));
    EXPECT_TRUE(ParseProfileFile(reader, profile));
}

TEST(HexDecoding, FastAndSlowPathsAgree) {
    // 27 bytes: 16 go through the widest vector loop where the processor has
    // one, 8 through the SSE2 loop and 3 through the plain loop.
    const WString strDigits = u"0123456789ABCDEFabcdef00FF7f80e1"
                              u"A5a5C3c3e9E91234"
                              u"Bd0fE7";
    constexpr size_t nBytes = 27;
    ASSERT_EQ(strDigits.size(), 2 * nBytes);
    uint8_t bytes[nBytes] = {};
    ASSERT_TRUE(DecodeHexBytes(strDigits.data(), nBytes, bytes));
    for (size_t i = 0; i < nBytes; ++i) EXPECT_EQ(bytes[i], HexAt(strDigits, 2 * i, 2)) << i;
    // Every character that is not a hex digit is refused, wherever it stands.
    for (char16_t c : {u'/', u':', u'@', u'G', u'`', u'g', u'\n', u'\0', char16_t(0x130), char16_t(0xFF10)}) {
        for (size_t nAt : {0u, 9u, 31u, 40u, 47u, 50u, 53u}) {
            WString strBad = strDigits;
            strBad[nAt] = c;
            EXPECT_FALSE(DecodeHexBytes(strBad.data(), nBytes, bytes)) << int(c) << " at " << nAt;
        }
    }
}

} // namespace
