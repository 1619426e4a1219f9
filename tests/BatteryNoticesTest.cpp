#include "app/BatteryNotices.h"
#include "app/OwnSettings.h"
#include "app/TrayStatus.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Reading = std::pair<int, int>; // level, charge state
constexpr int D = CHARGE_DISCHARGING;
constexpr int C = CHARGE_CHARGING;
constexpr int F = CHARGE_FULL;
constexpr BatteryNotice N = BatteryNotice::None;
constexpr BatteryNotice LOW = BatteryNotice::Low;
constexpr BatteryNotice CRIT = BatteryNotice::Critical;
constexpr BatteryNotice FULL = BatteryNotice::Charged;

TEST(BatteryNoticesTest, NotifiesOnceForEachStepOfASequence) {
    struct Case {
        const char* pWhat;
        std::vector<Reading> readings;
        std::vector<BatteryNotice> expected;
    };
    const Case cases[] = {
        {"falling through both thresholds",
         {{50, D}, {16, D}, {15, D}, {14, D}, {6, D}, {5, D}, {3, D}},
         {N, N, LOW, N, N, CRIT, N}},
        {"a level wobbling at the threshold",
         {{16, D}, {15, D}, {16, D}, {15, D}, {19, D}, {15, D}},
         {N, LOW, N, N, N, N}},
        {"climbing back by the hysteresis allows it again", {{15, D}, {20, D}, {15, D}}, {LOW, N, LOW}},
        {"a fall straight to critical gives one notice", {{40, D}, {4, D}, {8, D}, {4, D}}, {N, CRIT, N, N}},
        {"nothing while charging", {{14, C}, {4, C}, {20, C}}, {N, N, N}},
        {"charging up re-arms the low notice", {{15, D}, {60, C}, {60, D}, {15, D}}, {LOW, N, N, LOW}},
        {"charging completes", {{90, C}, {100, F}, {100, F}}, {N, FULL, N}},
        {"full at the first answer is no news", {{100, F}}, {N}},
        {"a zero level is not a reading", {{0, D}, {0, D}, {30, D}}, {N, N, N}},
        {"a zero between readings changes nothing", {{15, D}, {0, D}, {15, D}}, {LOW, N, N}},
        {"out-of-range answers are ignored", {{101, D}, {-3, D}}, {N, N}},
    };
    for (const Case& c : cases) {
        CBatteryNotices notices;
        std::vector<BatteryNotice> got;
        for (const auto& [nLevel, nCharge] : c.readings) got.push_back(notices.OnAnswer(nLevel, nCharge));
        EXPECT_EQ(got, c.expected) << c.pWhat;
    }
}

TEST(BatteryNoticesTest, SwitchedOffGivesNothingButKeepsTrack) {
    BatteryNoticeSettings settings;
    settings.bEnabled = false;
    CBatteryNotices notices(settings);
    EXPECT_EQ(notices.OnAnswer(10, D), N);
    EXPECT_EQ(notices.OnAnswer(4, D), N);
    EXPECT_EQ(notices.OnAnswer(100, F), N);
}

TEST(BatteryNoticesTest, ThresholdsComeFromTheSettings) {
    BatteryNoticeSettings settings;
    settings.nLowPercent = 30;
    settings.nCriticalPercent = 10;
    settings.nHysteresis = 2;
    CBatteryNotices notices(settings);
    EXPECT_EQ(notices.OnAnswer(30, D), LOW);
    EXPECT_EQ(notices.OnAnswer(32, D), N);
    EXPECT_EQ(notices.OnAnswer(30, D), LOW);
    EXPECT_EQ(notices.OnAnswer(10, D), CRIT);
}

class OwnSettingsTest : public CoreTest {};

TEST_F(OwnSettingsTest, AMissingFileGivesTheDefaultsAndIsWritten) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    const OwnSettings settings = LoadOwnSettings(strPath);
    EXPECT_TRUE(settings.battery.bEnabled);
    EXPECT_EQ(settings.battery.nLowPercent, 15);
    EXPECT_EQ(settings.battery.nCriticalPercent, 5);
    EXPECT_EQ(settings.battery.nHysteresis, 5);
    EXPECT_TRUE(settings.autoSwitch.bEnabled);
    EXPECT_TRUE(settings.autoSwitch.rules.empty());
    EXPECT_TRUE(settings.bResyncMouse);
    EXPECT_EQ(FileText(strPath), "[Tavrin]\nBatteryNotifications=1\nBatteryLowPercent=15\n"
                                 "BatteryCriticalPercent=5\nBatteryHysteresis=5\nAutoSwitch=1\nAutoSwitchNotify=0\n"
                                 "ResyncMouse=1\n");
}

TEST_F(OwnSettingsTest, ReadsItsValuesAndKeepsDefaultsForBadOnes) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    WriteFileBytes(strPath,
                   Utf16File(std::string_view("[Tavrin]\nBatteryNotifications=0\nBatteryLowPercent=25x\n"
                                              "BatteryCriticalPercent=8\r\nBatteryHysteresis=3\n"
                                              "ResyncMouse=2\nUnknown=1\n")));
    const OwnSettings settings = LoadOwnSettings(strPath);
    EXPECT_FALSE(settings.battery.bEnabled);
    EXPECT_EQ(settings.battery.nLowPercent, 15) << "25x is not a number";
    EXPECT_EQ(settings.battery.nCriticalPercent, 8);
    EXPECT_EQ(settings.battery.nHysteresis, 3);
    EXPECT_TRUE(settings.bResyncMouse) << "2 is neither off nor on";
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[0].find("BatteryLowPercent=25x"), std::string::npos);
    EXPECT_NE(m_messages[1].find("ResyncMouse=2"), std::string::npos);
}

TEST_F(OwnSettingsTest, ACriticalLevelAboveTheLowOneFallsBackToTheDefaults) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    WriteFileBytes(strPath, Utf16File(std::string_view("BatteryLowPercent=10\nBatteryCriticalPercent=20\n")));
    const OwnSettings settings = LoadOwnSettings(strPath);
    EXPECT_EQ(settings.battery.nLowPercent, 15);
    EXPECT_EQ(settings.battery.nCriticalPercent, 5);
}

TEST_F(OwnSettingsTest, SavedSettingsReadBackTheSame) {
    const std::string strPath = ConfigFolder() + "tavrin.ini";
    OwnSettings settings;
    settings.battery = {false, 40, 12, 7};
    settings.bResyncMouse = false;
    ASSERT_TRUE(SaveOwnSettings(strPath, settings));
    const OwnSettings back = LoadOwnSettings(strPath);
    EXPECT_FALSE(back.bResyncMouse);
    EXPECT_FALSE(back.battery.bEnabled);
    EXPECT_EQ(back.battery.nLowPercent, 40);
    EXPECT_EQ(back.battery.nCriticalPercent, 12);
    EXPECT_EQ(back.battery.nHysteresis, 7);
}

} // namespace

namespace {

TEST(TrayStatusTest, TheIconFollowsTheLevelInFourStepsAndCharging) {
    struct Case {
        bool bAnswered;
        int nLevel;
        int nCharge;
        int nStep;
    };
    const Case cases[] = {
        {false, 10, CHARGE_DISCHARGING, 0}, {true, 1, CHARGE_DISCHARGING, 1},
        {true, 15, CHARGE_DISCHARGING, 1},  {true, 16, CHARGE_DISCHARGING, 2},
        {true, 40, CHARGE_DISCHARGING, 2},  {true, 41, CHARGE_DISCHARGING, 3},
        {true, 70, CHARGE_DISCHARGING, 3},  {true, 71, CHARGE_DISCHARGING, 4},
        {true, 100, CHARGE_FULL, 4},        {true, 255, CHARGE_DISCHARGING, 0},
        {true, 12, CHARGE_CHARGING, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrayBatteryStep(c.bAnswered, c.nLevel, c.nCharge), c.nStep) << c.nLevel << ' ' << c.nCharge;
}

class TrayTooltipTest : public CoreTest {};

TEST_F(TrayTooltipTest, ShowsTheLevelAndChargeStateOfTheLastAnswer) {
    LoadEnglishTexts();
    EXPECT_EQ(ToUtf8(TrayTooltip(true, 80, CHARGE_DISCHARGING)), "Tavrin\nBattery: 80%");
    EXPECT_EQ(ToUtf8(TrayTooltip(true, 37, CHARGE_CHARGING)), "Tavrin\nBattery: 37% (charging)");
    EXPECT_EQ(ToUtf8(TrayTooltip(true, 100, CHARGE_FULL)), "Tavrin\nBattery: 100% (full)");
    EXPECT_EQ(ToUtf8(TrayTooltip(false, 10, CHARGE_DISCHARGING)),
              "Tavrin\nBattery: waiting for the mouse's answer")
        << "the placeholder level is never shown";
    EXPECT_EQ(ToUtf8(TrayTooltip(true, 255, CHARGE_DISCHARGING)),
              "Tavrin\nBattery: waiting for the mouse's answer")
        << "a level the mouse could not measure";
}

} // namespace
