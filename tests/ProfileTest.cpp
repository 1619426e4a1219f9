#include "model/Profile.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "tests/TestSupport.h"

namespace {

class ProfileTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        ResetSettings(DataFolder());
    }
};

using Steps = std::array<uint16_t, DPI_LEVEL_COUNT>;

TEST_F(ProfileTest, ResetGivesTheDocumentedDefaults) {
    ResetProfile(2);
    const Profile& profile = ProfileTable[2];
    EXPECT_EQ(profile.Settings[PS_PROFILE_NAME].strValue, u"Profile 3");
    EXPECT_EQ(profile.Settings[PS_KEY_DEBOUNCE].strName, u"KeyDebounce");
    EXPECT_EQ(profile.Settings[PS_KEY_DEBOUNCE].strValue, u"12");
    EXPECT_EQ(profile.Keys[0].KeyName, u"Left Click");
    EXPECT_EQ(profile.Keys[3].KeyValue, (FunctionCode{0x10, 0x10, 0x00}));
    EXPECT_EQ(profile.Keys[4].KeyValue, (FunctionCode{0x10, 0x08, 0x00}));
    EXPECT_EQ(profile.PollingRateName, u"1000HZ");
    EXPECT_EQ(profile.PollingRateValue, (std::array<uint8_t, 3>{3, 0, 0}));
    EXPECT_EQ(profile.Lighting1Name, u"Spectrum Cycle");
    EXPECT_EQ(profile.Lighting2Name, u"Static");
    EXPECT_EQ(profile.Lighting1Brightness[3], 3);
    EXPECT_EQ(profile.Lighting1Direction[1], 1);
    EXPECT_EQ(profile.Lighting1FixedColor[6][5], 0xFA00FAu);
    EXPECT_EQ(profile.Lighting1FixedColor[7][1], 0x6A00FAu); // FA006A as 0x00BBGGRR
    EXPECT_EQ(profile.Lighting1ColorSelected[2][6], 1);
    EXPECT_EQ(profile.Lighting1ColorSelected[2][7], 0);
    EXPECT_EQ(profile.DPILevelIndicationValue[0], 0x0000FFu);
    EXPECT_EQ(profile.DPILevelIndicationValue[3], 0xFFFF00u); // 00FFFF as 0x00BBGGRR
}

TEST_F(ProfileTest, ResetLeavesNoTraceOfOldValues) {
    ResetProfile(0);
    const Profile fresh = ProfileTable[0];
    Profile& profile = ProfileTable[1];
    // Fill every byte-sized field with garbage, then reset.
    for (auto& row : profile.Lighting1ColorSelected) row.fill(0xAB);
    for (auto& row : profile.Lighting1FixedColor) row.fill(0x123456);
    profile.Lighting1Speed.fill(9);
    profile.Settings[PS_GAME_FILE1].strValue = u"x";
    profile.Keys[2].Macro.InsertAction(0, MacroAction::Key(0x41, false));
    profile.Keys[2].MacroKeyIndex = 5;
    profile.Lighting2FixedColor = 7;
    profile.XYSettingValue.fill(0x99);
    ResetProfile(1);
    Profile expected = fresh;
    expected.Settings[PS_PROFILE_NAME].strValue = u"Profile 2";
    EXPECT_EQ(profile, expected);
}

TEST_F(ProfileTest, SensorDefaultsForAKnownSensor) {
    ResetProfile(0);
    EXPECT_EQ(ProfileTable[0].XYSettingValue, (Steps{0x07, 0x0F, 0x17, 0x1F, 0x2F, 0x3F, 0x63, 0x63}));
    EXPECT_EQ(ProfileTable[0].DPIOffOnFlagValue, 0x3F);
    EXPECT_EQ(ProfileTable[0].CurrentDPILevelValue, 1);
    EXPECT_EQ(ProfileTable[0].LiftDetectionValue, 2);

    SensorId = 0x3311;
    ApplySensorDpiDefaults(0);
    EXPECT_EQ(ProfileTable[0].XYSettingValue, (Steps{0x07, 0x0F, 0x17, 0x1F, 0x3F, 0x63, 0x63, 0x3B}));
}

TEST_F(ProfileTest, UnknownSensorKeepsTheDpiStepsButResetsTheRest) {
    SensorId = 0x1234;
    ProfileTable[0].CurrentDPILevelValue = 5;
    ProfileTable[0].DPILevelIndicationValue.fill(0);
    ResetProfile(0);
    EXPECT_EQ(ProfileTable[0].XYSettingValue, Steps{}); // never filled: all zero
    EXPECT_EQ(ProfileTable[0].DPIOffOnFlagValue, 0x3F);
    EXPECT_EQ(ProfileTable[0].CurrentDPILevelValue, 1);
    EXPECT_EQ(ProfileTable[0].DPILevelIndicationValue[1], 0x00FF00u);
}

TEST_F(ProfileTest, EverySensorOfTheTableHasEightSteps) {
    for (uint16_t nId :
         {0x3104, 0x3212, 0x3311, 0x3325, 0x3327, 0x3335, 0x3360, 0x3389, 0x3370, 0x3395, 0x3399})
        EXPECT_NE(FindSensorDpiDefaults(nId), nullptr) << std::hex << nId;
    EXPECT_EQ(FindSensorDpiDefaults(0x3396), nullptr);
    EXPECT_EQ((*FindSensorDpiDefaults(0x3335))[5], 0x9F);
}

TEST_F(ProfileTest, SettersStoreTheirRule) {
    ResetProfile(0);
    struct SetterCase {
        void (*pSetter)(int);
        int nIndex;
        int nArgument;
        const char16_t* pStored;
    };
    const SetterCase cases[] = {
        {SetMoveLightingOnOffMode, PS_MOVE_LIGHTING_ON_OFF_MODE, 5, u"1"},
        {SetMoveLightingOnOffMode, PS_MOVE_LIGHTING_ON_OFF_MODE, 0, u"0"},
        {SetMoveLightingOnOffMode, PS_MOVE_LIGHTING_ON_OFF_MODE, -1, u"0"},
        {SetMotionWakeup, PS_MOTION_WAKEUP, 5, u"1"},
        {SetMotionWakeup, PS_MOTION_WAKEUP, -1, u"0"},
        {SetScrollWheelPageEnable, PS_SCROLL_WHEEL_PAGE_ENABLE, -3, u"1"},
        {SetAccelerationEnable, PS_ACCELERATION_ENABLE, 0, u"0"},
        {SetAccelerationEnable, PS_ACCELERATION_ENABLE, 7, u"1"},
        {SetKeyDebounce, PS_KEY_DEBOUNCE, 16, u"16"},
        {SetPowerDownTime, PS_POWER_DOWN_TIME, 10, u"10"},
        {SetLiftDetectionHeight, PS_LIFT_DETECTION_HEIGHT, 1, u"1"},
        {SetX_DPI, PS_X_DPI, 6, u"6"},
        {SetScrollWheelSpeed, PS_SCROLL_WHEEL_SPEED, -2, u"-2"},
        {SetTiltSpeed, PS_TILT_SPEED, 3, u"3"},
        {SetPointerSpeed, PS_POINTER_SPEED, 9, u"9"},
        {SetDoubleClickSpeed, PS_DOUBLE_CLICK_SPEED, 0, u"0"},
    };
    for (const SetterCase& c : cases) {
        c.pSetter(c.nArgument);
        EXPECT_EQ(GetSetting(c.nIndex, 1), c.pStored) << c.nIndex << " " << c.nArgument;
    }
}

TEST_F(ProfileTest, SettingsAndKeysOfTheCurrentProfile) {
    ResetProfile(0);
    ResetProfile(3);
    SetCurrentProfile(3);
    EXPECT_EQ(GetSetting(0, 1), u"Profile 4");
    EXPECT_EQ(GetSetting(0, 0), u"ProfileName");
    EXPECT_EQ(GetSetting(20, 0), u"");
    EXPECT_EQ(GetSetting(-1, 1), u"");
    EXPECT_EQ(GetSettingInt(PS_KEY_DEBOUNCE), 12);
    EXPECT_EQ(GetKey(0), &ProfileTable[3].Keys[0]);
    EXPECT_EQ(GetKey(5), nullptr);
    SetCurrentProfile(9); // a damaged settings file: the index is guarded
    EXPECT_EQ(GetKey(0), &ProfileTable[0].Keys[0]);
}

TEST_F(ProfileTest, AssignKeyFunctionWithAndWithoutAMacro) {
    ResetProfile(0);
    MacroKey macro;
    macro.name = u"Burst";
    macro.MacroKeyIndex = 42;
    macro.InsertAction(0, MacroAction::Key(0x41, false));
    macro.InsertAction(1, MacroAction::Key(0x41, true));
    ASSERT_TRUE(AssignKeyFunction(1, u"Macro: Burst", {0x90, 0x00, 0x00}, &macro));
    const KeyAssignment& key = ProfileTable[0].Keys[1];
    EXPECT_EQ(key.KeyName, u"Macro: Burst");
    EXPECT_EQ(key.MacroKeyIndex, 42u);
    EXPECT_EQ(key.Macro.MacroActionNum, 2);
    EXPECT_EQ(key.Macro.name, u"Burst");

    // Without a macro the copy keeps its name and the button its identifier;
    // only the actions go.
    ASSERT_TRUE(AssignKeyFunction(1, u"Copy", {0x70, 0x01, 0x06}, nullptr));
    EXPECT_EQ(key.KeyValue, (FunctionCode{0x70, 0x01, 0x06}));
    EXPECT_EQ(key.Macro.MacroActionNum, 0);
    EXPECT_EQ(key.Macro.name, u"Burst");
    EXPECT_EQ(key.MacroKeyIndex, 42u);

    EXPECT_FALSE(AssignKeyFunction(-1, u"x", {0, 0, 0}, nullptr));
    EXPECT_FALSE(AssignKeyFunction(5, u"x", {0, 0, 0}, nullptr));
}

TEST(ProfileTable, StartsEmptyWithAllDpiLevelsMasked) {
    ClearProfileTable();
    EXPECT_EQ(ProfileTable[4].DPIOffOnFlagValue, 0x7F);
    EXPECT_TRUE(ProfileTable[4].Settings[0].strName.empty());
    EXPECT_EQ(ProfileTable[4].Keys[0].Macro.MacroKeyLoopType, 2);
}

TEST(ProfileTable, SafeIndicesForOutOfRangeBytes) {
    Profile profile;
    profile.Lighting1ModeValue[0] = 12;
    profile.CurrentDPILevelValue = 8;
    EXPECT_EQ(profile.SafeEffect(), 0);
    EXPECT_EQ(profile.SafeDpiLevel(), 0);
    profile.Lighting1ModeValue[0] = 9;
    profile.CurrentDPILevelValue = 7;
    EXPECT_EQ(profile.SafeEffect(), 9);
    EXPECT_EQ(profile.SafeDpiLevel(), 7);
}

} // namespace
