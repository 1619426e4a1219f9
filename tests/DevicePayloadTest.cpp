#include "device/ButtonUpload.h"
#include "device/DeviceStatus.h"
#include "device/SettingsPayloads.h"
#include "model/MacroSlots.h"
#include "model/ButtonCodes.h"
#include "tests/TestSupport.h"

namespace {

class DevicePayloadTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        ResetProfile(0);
        ASSERT_TRUE(BuildDpiTable(0x3395, tables));
    }
    Profile& profile = ProfileTable[0];
    DpiTables tables;
};

using Bytes = std::vector<uint8_t>;
template <typename Container> Bytes ToBytes(const Container& c) {
    return Bytes(c.begin(), c.end());
}

TEST(DpiTables, StepCountsCodesAndWidthOfEverySensor) {
    struct Case {
        uint16_t nSensor;
        int nSteps;
        bool bWide;
        int nLastDpi;
        int nCodeOfFirst;
    };
    const Case cases[] = {
        {0x3104, 48, false, 8000, 0},  {0x3212, 42, false, 4800, 1},  {0x3311, 120, false, 12000, 1},
        {0x3325, 59, false, 10000, 1}, {0x3327, 74, false, 12400, 1}, {0x3335, 160, true, 16000, 0},
        {0x3360, 121, true, 24000, 0}, {0x3370, 290, true, 19000, 0}, {0x3389, 160, true, 16000, 0},
        {0x3395, 520, true, 26000, 0}, {0x3399, 400, true, 20000, 0}};
    for (const Case& c : cases) {
        DpiTables tables;
        ASSERT_TRUE(BuildDpiTable(c.nSensor, tables)) << std::hex << c.nSensor;
        EXPECT_EQ(tables.m_nDpiStepCount, c.nSteps) << std::hex << c.nSensor;
        EXPECT_EQ(tables.m_bWide, c.bWide) << std::hex << c.nSensor;
        EXPECT_EQ(tables.DpiOfStep(c.nSteps - 1), c.nLastDpi) << std::hex << c.nSensor;
        EXPECT_EQ(tables.CodeOfStep(0), c.nCodeOfFirst) << std::hex << c.nSensor;
    }
}

TEST(DpiTables, UnknownSensorKeepsTheTablesAndIndicesAreGuarded) {
    DpiTables tables;
    ASSERT_TRUE(BuildDpiTable(0x3311, tables));
    EXPECT_FALSE(BuildDpiTable(0x1234, tables));
    EXPECT_EQ(tables.m_nDpiStepCount, 120);
    EXPECT_EQ(tables.DpiOfStep(15), 1600);
    EXPECT_EQ(tables.CodeOfStep(15), 16);
    EXPECT_EQ(tables.DpiOfStep(500), 12000); // past the last step: the last step
    EXPECT_EQ(tables.DpiOfStep(-3), 100);
    DpiTables empty;
    EXPECT_EQ(empty.DpiOfStep(7), 0);
}

TEST(DpiTables, TypedDpiSnapsToTheFirstStepAtLeastAsLarge) {
    DpiTables tables; // 0x3311: 100, 200, ... 12000
    ASSERT_TRUE(BuildDpiTable(0x3311, tables));
    const struct {
        int nTyped;
        int nStep;
    } cases[] = {{150, 1}, {200, 1}, {201, 2}, {100, 0}, {0, 0}, {-40, 0}, {12000, 119}, {99999, 119}};
    for (const auto& c : cases) EXPECT_EQ(tables.StepOfDpi(c.nTyped), c.nStep) << c.nTyped;
    EXPECT_EQ(DpiTables{}.StepOfDpi(800), 0); // no sensor known yet
}

TEST_F(DevicePayloadTest, DpiPayload) {
    profile.XYSettingValue[0] = 15;
    const DpiPayload payload = ComposeDpiPayload(profile, tables);
    EXPECT_EQ(payload[0], 0x26); // six levels, current level 1
    EXPECT_EQ(payload[1], 0x3F);
    EXPECT_EQ(payload[2], 0x0F); // step 15 = 800 DPI, code 15
    EXPECT_EQ(payload[3], 0x00);
    EXPECT_EQ(payload[12], 0x3F); // level 5: step 0x3F
    EXPECT_EQ((Bytes{payload[14], payload[15], payload[16], payload[17]}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(tables.DpiOfStep(15), 800);
}

TEST_F(DevicePayloadTest, ColoursAreRedGreenBlue) {
    profile.DPILevelIndicationValue[1] = 0x00332211; // red 11, green 22, blue 33
    const ColourPayload payload = ComposeColourPayload(profile);
    EXPECT_EQ((Bytes{payload[3], payload[4], payload[5]}), (Bytes{0x11, 0x22, 0x33}));
    EXPECT_EQ((Bytes{payload[0], payload[1], payload[2]}), (Bytes{0xFF, 0x00, 0x00}));
}

TEST_F(DevicePayloadTest, SmallSettings) {
    const std::pair<uint8_t, uint8_t> rates[] = {{0, 8}, {1, 4}, {2, 2}, {3, 1}, {7, 1}};
    for (const auto& [nRate, nInterval] : rates) {
        profile.PollingRateValue[0] = nRate;
        EXPECT_EQ(ComposePollingByte(profile), nInterval) << int{nRate};
    }
    const std::pair<const char16_t*, uint8_t> lifts[] = {{u"1", 1}, {u"2", 2}, {u"0", 2}, {u"x", 2}};
    for (const auto& [pText, nLift] : lifts) {
        profile.Settings[PS_LIFT_DETECTION_HEIGHT].strValue = pText;
        EXPECT_EQ(ToBytes(ComposeLiftPayload(profile)), (Bytes{nLift, 0})) << ToUtf8(pText);
    }
    profile.Settings[PS_KEY_DEBOUNCE].strValue = u"260"; // low 8 bits
    EXPECT_EQ(ComposeDebounceByte(profile), 4);
    profile.Settings[PS_POWER_DOWN_TIME].strValue = u"10";
    profile.Settings[PS_MOVE_LIGHTING_ON_OFF_MODE].strValue = u"1";
    EXPECT_EQ(ToBytes(ComposePowerPayload(profile)), (Bytes{10, 1}));
    profile.Settings[PS_MOTION_WAKEUP].strValue = u"junk";
    EXPECT_EQ(ComposeWakeupByte(profile), 0);
}

TEST_F(DevicePayloadTest, LightingEffects) {
    // Effect 2 with slots 0 and 3 selected, slot 3 black: one colour.
    profile.Lighting1ModeValue[0] = 2;
    profile.Lighting1ColorSelected[2] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    profile.Lighting1FixedColor[2][3] = 0;
    profile.Lighting1Speed[2] = 1;
    profile.Lighting1Brightness[2] = 2;
    EXPECT_EQ(ComposeLightingPayload(profile), (Bytes{6, 2, 0x32, 1, 0xFF, 0x00, 0x00}));

    profile.Lighting1ModeValue[0] = 3; // always its first colour
    profile.Lighting1ColorSelected[3][0] = 0;
    EXPECT_EQ(ComposeLightingPayload(profile), (Bytes{5, 3, 0x42, 0xFF, 0x00, 0xFF}));

    profile.Lighting1ModeValue[0] = 1;
    EXPECT_EQ(ComposeLightingPayload(profile), (Bytes{3, 1, 0x22, 1}));

    profile.Lighting1ModeValue[0] = 6; // seven places, unselected ones black
    profile.Lighting1ColorSelected[6][1] = 0;
    const Bytes six = ComposeLightingPayload(profile);
    ASSERT_EQ(six.size(), 24u);
    EXPECT_EQ(six[0], 23);
    EXPECT_EQ((Bytes{six[6], six[7], six[8]}), (Bytes{0, 0, 0}));

    profile.Lighting1ModeValue[0] = 7;
    EXPECT_EQ(ComposeLightingPayload(profile).size(), 9u);
    for (uint8_t e : {0, 4, 5, 8, 9}) {
        profile.Lighting1ModeValue[0] = e;
        EXPECT_EQ(ComposeLightingPayload(profile).size(), 3u) << int{e};
    }
    profile.Lighting1ModeValue[0] = 200; // no such effect: no read outside the arrays
    EXPECT_EQ(ComposeLightingPayload(profile), (Bytes{2, 200, 0x22}));
}

TEST_F(DevicePayloadTest, KeyMapSwapsTheLastTwoButtons) {
    profile.Keys[3].KeyValue = {0x70, 0x02, 0x04};
    const KeyMap map = ComposeKeyMap(profile);
    EXPECT_EQ((Bytes{map[12], map[13], map[14]}), (Bytes{0x70, 0x02, 0x04})); // device position 4
    EXPECT_EQ((Bytes{map[9], map[10], map[11]}), (Bytes{0x10, 0x08, 0x00}));  // program button 4
}

MacroKey MacroOf(std::initializer_list<MacroAction> actions) {
    MacroKey macro;
    int i = 0;
    for (const MacroAction& action : actions) macro.InsertAction(i++, action);
    macro.MacroCommandActionNum = static_cast<uint8_t>(macro.CountCommandActions());
    return macro;
}

TEST(MacroUpload, RecordsAndTheOnePacketOfAShortMacro) {
    const MacroKey macro =
        MacroOf({MacroAction::Key(0x41, false), MacroAction::Delay(30), MacroAction::Key(0x41, true)});
    const MacroImage image = ComposeMacroImage(macro, 1);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 10),
              (Bytes{0x09, 0x90, 1, 2, 0x30, 0x1E, 0x04, 0xB0, 0x00, 0x04}));
    const auto packets = MacroPackets(image, macro.MacroCommandActionNum);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].nPacket, 0x01);
    EXPECT_EQ(packets[0].nLength, 7);
    EXPECT_EQ(Bytes(packets[0].payload.begin(), packets[0].payload.begin() + 8),
              (Bytes{1, 0x30, 0x1E, 0x04, 0xB0, 0x00, 0x04, 0}));
}

TEST(MacroUpload, PacketsOfLongerMacros) {
    MacroKey nine;
    for (int i = 0; i < 9; ++i) {
        nine.InsertAction(2 * i, MacroAction::Key(static_cast<uint8_t>(0x41 + i), false));
        nine.InsertAction(2 * i + 1, MacroAction::Delay(10));
    }
    nine.MacroCommandActionNum = 9;
    const auto two = MacroPackets(ComposeMacroImage(nine, 3), 9);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].nPacket, 0x02);
    EXPECT_EQ(two[0].nLength, 26);
    EXPECT_EQ(two[1].nPacket, 0x12);
    EXPECT_EQ(two[1].nLength, 3);
    EXPECT_EQ(two[1].payload[0], 3);

    const auto none = MacroPackets(ComposeMacroImage(MacroOf({MacroAction::Delay(5)}), 1), 0);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].nLength, 1);

    // 100 commands: 300 bytes in 12 packets (counted in full, not in 8 bits).
    EXPECT_EQ(MacroPackets(MacroImage{}, 100).size(), 12u);
    EXPECT_EQ(MacroPackets(MacroImage{}, 100)[11].nPacket, 0xBC);
    EXPECT_EQ(MacroPackets(MacroImage{}, 168).size(), 21u); // 504 bytes; the nibbles wrap
}

TEST(MacroUpload, RecordTypesAndDelays) {
    struct Case {
        MacroAction action;
        uint32_t nDelay;
        Bytes record;
    };
    const Case cases[] = {
        {MacroAction::Key(0x41, false), 5000, {0x3F, 0xFF, 0x04}}, // delay capped at 4095
        {MacroAction::Key(0xA2, false), 0, {0x20, 0x00, 0x01}},    // left Ctrl: modifier bit 0x01
        {MacroAction::Key(0xA5, true), 0, {0xA0, 0x00, 0x40}},     // right Alt released
        {MacroAction::Key(0xE0, false), 256, {0x11, 0x00, 0x01}},  // left button
        {MacroAction::Key(0xE4, false), 0, {0x10, 0x00, 0x10}},    // fifth button
        {{0xE5, 0, 0, 0xFE}, 0, {0x40, 0x00, 0xFE}},               // move left 2
        {{0xE7, 0, 0, 0x03}, 0, {0x60, 0x00, 0x03}},               // wheel
        {{0x05, 0, 0, 0}, 0, {0x30, 0x00, 0x00}},                  // b0 5 is no delay for the upload
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToBytes(ComposeDeviceRecord(c.action, c.nDelay)), c.record) << int{c.action.b0};
}

TEST_F(DevicePayloadTest, MacroSlotsAndButtonCodes) {
    MacroLibrary library;
    MacroLocation selection;
    library.CreateMacro(u"Burst", selection);
    MacroKey& burst = *library.ItemAt(selection)->pMacro;
    burst.MacroKeyLoopType = 2;
    burst.MacroKeyLoopNum = 5;
    burst.InsertAction(0, MacroAction::Key(0x41, false));
    selection = {};
    library.CreateMacro(u"Toggle", selection);
    MacroKey& toggle = *library.ItemAt(selection)->pMacro;
    toggle.MacroKeyLoopType = 4;

    AssignKeyFunction(1, u"Macro: Burst", {0x90, 0, 0}, &burst);
    AssignKeyFunction(2, u"Macro: Toggle", {0x90, 0, 0}, &toggle);
    AssignKeyFunction(4, u"Macro: Burst", {0x90, 0, 0}, &burst);
    profile.Keys[3].KeyValue = {0x90, 0, 0}; // bound to a macro that is gone
    profile.Keys[3].MacroKeyIndex = 77;

    const auto slots = AssignMacroSlots(profile, library, false);
    EXPECT_EQ(slots, (std::array<int, 5>{0, 1, 2, 0, 1}));
    EXPECT_EQ(profile.Keys[1].KeyValue, (FunctionCode{0x90, 0x21, 5}));
    EXPECT_EQ(profile.Keys[2].KeyValue, (FunctionCode{0x90, 0x42, 0}));
    EXPECT_EQ(profile.Keys[4].KeyValue, (FunctionCode{0x90, 0x21, 5}));
    EXPECT_EQ(profile.Keys[3].KeyValue, (FunctionCode{0, 0, 0}));
    EXPECT_EQ(profile.Keys[3].KeyName, u"Disable");

    // Recopy takes the library's current actions into the buttons.
    burst.InsertAction(1, MacroAction::Key(0x41, true));
    EXPECT_EQ(profile.Keys[1].Macro.MacroActionNum, 1);
    AssignMacroSlots(profile, library, true);
    EXPECT_EQ(profile.Keys[1].Macro.MacroActionNum, 2);
}

TEST(DeviceInfo, ParsesTheAnswer) {
    Report answer{};
    answer[0] = 12;
    answer[2] = 0x20;
    answer[6] = 20;
    answer[8] = 'M';
    answer[9] = '6';
    answer[10] = '2';
    answer[11] = '0';
    answer[15] = 0x95;
    answer[18] = 37;
    answer[19] = 2;
    answer[21] = 1;
    auto info = ParseDeviceInfo(answer);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->bHasMarker);
    EXPECT_TRUE(info->bShowFlag);
    EXPECT_EQ(info->nBattery, 100); // full
    EXPECT_EQ(info->nChargeState, 2);
    EXPECT_EQ(SensorIdForCode(info->nSensorCode), 0x3395);

    answer[19] = 1;
    answer[8] = 'X'; // no marker: sensor and battery still count
    info = ParseDeviceInfo(answer);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->bHasMarker);
    EXPECT_EQ(info->nBattery, 37);
    EXPECT_EQ(info->nChargeState, 1);

    Report wrong = answer;
    wrong[2] = 0x21;
    EXPECT_FALSE(ParseDeviceInfo(wrong));
    wrong = answer;
    wrong[3] = 1;
    EXPECT_FALSE(ParseDeviceInfo(wrong));
    wrong = answer;
    wrong[6] = 0;
    EXPECT_FALSE(ParseDeviceInfo(wrong));
    EXPECT_FALSE(ParseDeviceInfo(std::span<const uint8_t>(answer.data(), 10)));
    EXPECT_FALSE(SensorIdForCode(0x42));
}

TEST_F(DevicePayloadTest, DeviceChangeReportAndTheDisplay) {
    const uint8_t report[33] = {5, 6, 0, 1, 3};
    const auto change = ParseDeviceChangeReport(report);
    ASSERT_TRUE(change);
    ApplyDeviceChange(profile, *change);
    EXPECT_EQ(profile.CurrentDPILevelValue, 2);
    EXPECT_EQ(profile.PollingRateValue[0], 3);
    EXPECT_EQ(profile.PollingRateName, u"1000Hz");

    profile.DPIOffOnFlagValue = 0b00101101;
    const OsdTexts texts = ComposeOsdTexts(profile, change->nDpiLevel, tables);
    EXPECT_EQ(texts.strLevel, "DPI-4");
    EXPECT_EQ(texts.strDpi, std::to_string(tables.DpiOfStep(profile.XYSettingValue[3])));
    EXPECT_EQ(texts.strRate, "1000Hz");

    profile.DPIOffOnFlagValue = 0; // no enabled level: slot 0
    EXPECT_EQ(ComposeOsdTexts(profile, 2, tables).strLevel, "DPI-1");
    EXPECT_EQ(ComposeOsdTexts(profile, 9, tables).strLevel, "DPI-1");

    const uint8_t other[33] = {5, 7, 0, 1, 3};
    EXPECT_FALSE(ParseDeviceChangeReport(other));
    // Levels 1..8 only: level 0 would be stored as 0xFF and sent back.
    for (const uint8_t nLevel : {uint8_t{0}, uint8_t{9}, uint8_t{0xFF}}) {
        const uint8_t bad[33] = {5, 6, 0, 1, nLevel};
        EXPECT_FALSE(ParseDeviceChangeReport(bad)) << int(nLevel);
    }
    const uint8_t eighth[33] = {5, 6, 0, 1, 8};
    ASSERT_TRUE(ParseDeviceChangeReport(eighth));
    EXPECT_EQ(ParseDeviceChangeReport(eighth)->nDpiLevel, 7);
    EXPECT_FALSE(ParseDeviceChangeReport(std::span<const uint8_t>(report, 4)));
}

} // namespace
