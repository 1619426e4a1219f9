#include "app/Settings.h"
#include "app/AppFolders.h"
#include "app/TextFile.h"
#include "model/ProfileFile.h"
#include "tests/TestSupport.h"
#include "model/ProfileCommands.h"

namespace {

class SettingsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
    }
    std::string SettingsPath() const { return ConfigFolder() + "config.ini"; }
    std::string Slot(int p) const { return DataFolder() + "config/default" + std::to_string(p) + ".psf"; }
    // The default settings text with the data folder of this test.
    std::string DefaultText() const {
        std::string str = "[Setting]\nNeedPassword=1\nSensor=0x3395\nPreST=0xCC6A\nMac_ID=0xFFFFFFFF\n"
                          "DataChange=0x1234\nCurrentProfile=0\nProfileShowCount=3\nProfileShowList0=0\n"
                          "ProfileShowList1=1\nProfileShowList2=2\nProfileShowList3=3\nProfileShowList4=4\n";
        for (int p = 0; p < 5; ++p) str += "ProfileSlot" + std::to_string(p) + "URL=" + Slot(p) + "\n";
        return str;
    }
    // Five slot files with named profiles, as a user would have them.
    void WriteNamedProfiles() {
        ResetSettings(DataFolder());
        for (int p = 0; p < 5; ++p) {
            ResetProfile(p);
            ProfileTable[static_cast<size_t>(p)].Settings[0].strValue = u"Mine " + FormatDecimal(p);
            ASSERT_TRUE(WriteProfileFile(p, Slot(p)));
        }
        ClearProfileTable();
        ClearSettings();
    }
};

TEST_F(SettingsTest, FirstStartWritesDefaultsAndFiveProfiles) {
    LoadSettingsAndProfiles();
    EXPECT_EQ(FileText(SettingsPath()), DefaultText());
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(FileExists(Slot(p))) << p;
    EXPECT_EQ(ProfileTable[4].Settings[0].strValue, u"Profile 5");
    EXPECT_EQ(SensorId, 0x3395);
    EXPECT_FALSE(FileExists(SettingsPath() + ".bak"));
}

TEST_F(SettingsTest, SecondStartReadsWhatTheFirstWrote) {
    LoadSettingsAndProfiles();
    ProfileTable[1].Settings[0].strValue = u"Work";
    ASSERT_TRUE(WriteProfileFile(1, Slot(1)));
    SetCurrentProfile(1);
    ASSERT_TRUE(SaveCurrentProfile());
    ClearProfileTable();
    ClearSettings();
    LoadSettingsAndProfiles();
    EXPECT_EQ(GetCurrentProfile(), 1);
    EXPECT_EQ(ProfileTable[1].Settings[0].strValue, u"Work");
}

TEST_F(SettingsTest, PairsAreTakenByPosition) {
    std::string strText = DefaultText();
    strText.replace(strText.find("NeedPassword=1"), 14, "Sensor=0");
    WriteFileBytes(SettingsPath(), Utf16File(strText));
    LoadSettingsAndProfiles();
    EXPECT_EQ(GetSettingsPair(0, 0), u"Sensor");
    EXPECT_EQ(GetNeedPassword(), 0);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(FileText(SettingsPath()).substr(0, 19), "[Setting]\nSensor=0\n");
}

TEST_F(SettingsTest, HeaderFollowedByAnEmptyLineIsValid) {
    WriteNamedProfiles();
    WriteFileBytes(SettingsPath(), Utf16File("[Setting]\n\nNeedPassword=0\n"));
    LoadSettingsAndProfiles();
    EXPECT_EQ(GetNeedPassword(), 1); // the pair after the empty line is not read
    EXPECT_FALSE(FileExists(SettingsPath() + ".bak"));
    EXPECT_EQ(ProfileTable[3].Settings[0].strValue, u"Mine 3");
}

struct InvalidCase {
    const char* pName;
    std::string strText; // "%DEFAULT%" stands for the default pairs
    friend void PrintTo(const InvalidCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class InvalidSettingsTest : public SettingsTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidSettingsTest, ResetsTheSettingsButKeepsGoodProfiles) {
    WriteNamedProfiles();
    std::string strText = GetParam().strText;
    if (const size_t n = strText.find("%DEFAULT%"); n != std::string::npos)
        strText.replace(n, 9, DefaultText().substr(10)); // the pairs without the header
    const std::string strBytes = Utf16File(strText);
    WriteFileBytes(SettingsPath(), strBytes);
    // One slot file is bad: only that one is reset.
    WriteFileBytes(Slot(4), Utf16File("[Setting]\n"));

    LoadSettingsAndProfiles();

    EXPECT_EQ(FileText(SettingsPath()), DefaultText());
    EXPECT_EQ(ReadFileBytes(SettingsPath() + ".bak"), strBytes);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(ProfileTable[static_cast<size_t>(p)].Settings[0].strValue, u"Mine " + FormatDecimal(p));
    EXPECT_EQ(ProfileTable[4].Settings[0].strValue, u"Profile 5");
    EXPECT_TRUE(FileExists(Slot(4) + ".bak"));
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidSettingsTest,
                         ::testing::Values(InvalidCase{"value_missing",
                                                       "[Setting]\nNeedPassword=1\nCurrentProfile=\n"},
                                           InvalidCase{"key_missing", "[Setting]\n=1\n"},
                                           InvalidCase{"no_equals", "[Setting]\nNeedPassword\n"},
                                           InvalidCase{"wrong_header", "[Settings]\n%DEFAULT%"},
                                           InvalidCase{"crlf", "[Setting]\r\nNeedPassword=1\r\n"},
                                           InvalidCase{"eighteen_pairs", "[Setting]\n%DEFAULT%Extra=1\n"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(SettingsTest, ShortFileGivesTheMissingPairsTheirDefaults) {
    WriteNamedProfiles();
    WriteFileBytes(SettingsPath(), Utf16File("[Setting]\nNeedPassword=0\nSensor=0x3395\nPreST=0xCC6A\n"));
    LoadSettingsAndProfiles();
    EXPECT_EQ(GetNeedPassword(), 0);
    EXPECT_EQ(GetProfileShowCount(), 3);
    EXPECT_EQ(GetProfileSlotPath(2), Slot(2));
    EXPECT_EQ(ProfileTable[2].Settings[0].strValue, u"Mine 2");
}

TEST_F(SettingsTest, ChangedSensorReappliesDpiDefaultsToAllProfiles) {
    WriteNamedProfiles();
    std::string strText = DefaultText();
    strText.replace(strText.find("Sensor=0x3395"), 13, "Sensor=0x3360");
    WriteFileBytes(SettingsPath(), Utf16File(strText));
    LoadSettingsAndProfiles();
    EXPECT_EQ(SensorId, 0x3360);
    EXPECT_EQ(GetSettingsPair(2, 1), u"0xCC9F");
    EXPECT_NE(FileText(SettingsPath()).find("PreST=0xCC9F\n"), std::string::npos);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(ProfileTable[static_cast<size_t>(p)].XYSettingValue[0], 0x03) << p;
        EXPECT_EQ(ProfileTable[static_cast<size_t>(p)].Settings[0].strValue, u"Mine " + FormatDecimal(p));
        Profile reread;
        CTextFileReader reader;
        ASSERT_TRUE(reader.Open(Slot(p)));
        ASSERT_TRUE(ParseProfileFile(reader, reread));
        EXPECT_EQ(reread.XYSettingValue[4], 0x31) << p;
    }
}

TEST_F(SettingsTest, FormattedSetters) {
    ResetSettings(DataFolder());
    SetSensor(0x3395);
    EXPECT_EQ(GetSettingsPair(1, 1), u"0x3395");
    SetMacId(0xFFFFFFFF);
    EXPECT_EQ(GetSettingsPair(3, 1), u"0xFFFFFFFF");
    SetPreST(0x1CC6A); // only the low 16 bits
    EXPECT_EQ(GetSettingsPair(2, 1), u"0xCC6A");
    SetShowList(2, 4);
    EXPECT_EQ(GetShowList(2), 4);
    EXPECT_EQ(GetSettingsPair(17, 0), u"");
    EXPECT_EQ(GetSettingsPair(16, 0), u"ProfileSlot4URL");
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndTheMemory) {
    LoadSettingsAndProfiles();
    const std::string strBefore = ReadFileBytes(SettingsPath());
    SetCurrentProfile(2);
    g_AppFolders.strConfigFolder = DataFolder() + "gone/";
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(GetCurrentProfile(), 2);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), strBefore);
}

} // namespace
