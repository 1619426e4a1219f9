#include "device/MouseSession.h"

#include "app/Settings.h"
#include "device/DpiTable.h"
#include "device/virtual/VirtualMouse.h"
#include "model/ButtonCodes.h"
#include "model/ProfileFile.h"
#include "tests/TestSupport.h"

#include <functional>

namespace {

using namespace std::chrono_literals;

struct SessionEvents : IMouseSessionEvents {
    std::vector<std::chrono::milliseconds> applies;
    std::vector<std::chrono::milliseconds> saves;
    std::vector<int> switches;
    std::vector<std::string> saveFailures;
    std::vector<bool> resets;
    int nShown = 0;
    void ScheduleApply(std::chrono::milliseconds delay) override { applies.push_back(delay); }
    void ScheduleSave(std::chrono::milliseconds delay) override { saves.push_back(delay); }
    void OnProfileShown() override { ++nShown; }
    void OnProfileSwitched(int nProfile) override { switches.push_back(nProfile); }
    void OnSaveFailed(const std::string& strWhy) override { saveFailures.push_back(strWhy); }
    void OnFactoryReset(bool bTaken, ProfileCommandResult) override { resets.push_back(bTaken); }
    int nProgress = 0; // passes that would show a progress box
    void OnPassQueued(const PassResult& result) override { nProgress += result.bShowProgress ? 1 : 0; }
};

// Runs `edit` on profile `nProfile` through the current-profile setters.
void OnProfile(int nProfile, const std::function<void()>& edit) {
    const int nCurrent = GetCurrentProfile();
    SwitchProfile(nProfile);
    edit();
    SwitchProfile(nCurrent);
}

class MouseSessionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        LoadSettingsAndProfiles();
    }
    // The program's start on the virtual mouse, with the files as they are now.
    void Start(SavePolicy policy = SavePolicy::Deferred) {
        mouse = std::make_unique<CVirtualMouse>();
        session = std::make_unique<CMouseSession>(*mouse, dispatcher, events, policy);
        session->Start(true);
        session->ApplyNow(); // the scan's pass: the mouse is taken to hold the current profile
        Drain();
        mouse->ClearReceivedReports();
        events = {};
    }
    void Drain() { ASSERT_TRUE(RunUntilReportsLeft(session->Link(), dispatcher)); }
    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const auto& report : mouse->ReceivedReports()) commands.push_back(report.bytes[2]);
        return commands;
    }

    CQueueDispatcher dispatcher;
    SessionEvents events;
    std::unique_ptr<CVirtualMouse> mouse;
    std::unique_ptr<CMouseSession> session;
};

// Two profiles that differ in one part each; a switch from the first to the
// second sends exactly the commands of what differs, power saving and
// wake-up included.
struct SwitchCase {
    const char* pName; // also the test's name
    std::function<void()> first;  // run on profile 1
    std::function<void()> second; // run on profile 2
    std::vector<uint8_t> commands;
};

const SwitchCase SwitchCases[] = {
    {"nothing_differs", [] {}, [] {}, {}},
    {"sleep_9_min_instead_of_5_and_wake_up_on_motion",
     [] {
         SetPowerDownTime(5);
         SetMotionWakeup(0);
     },
     [] {
         SetPowerDownTime(9);
         SetMotionWakeup(1);
     },
     {CMD_SET_POWER, CMD_SET_WAKEUP}},
    {"sleep_time_only", [] { SetPowerDownTime(5); }, [] { SetPowerDownTime(30); }, {CMD_SET_POWER}},
    {"wake_up_only", [] { SetMotionWakeup(1); }, [] { SetMotionWakeup(0); }, {CMD_SET_WAKEUP}},
    {"polling_rate", [] {}, [] { CurrentProfileRecord().PollingRateValue = {1, 0, 0}; }, {CMD_SET_POLLING}},
    {"lift_off_and_debounce",
     [] { SetLiftDetectionHeight(1); },
     [] {
         SetLiftDetectionHeight(2);
         SetKeyDebounce(8);
     },
     {CMD_SET_LIFT, CMD_SET_DEBOUNCE}},
    {"a_button", [] {}, [] { CurrentProfileRecord().Keys[3].KeyValue = {0x70, 0x02, 0x04}; }, {CMD_SET_BUTTON}},
    {"a_dpi_level_and_the_sleep_time",
     [] {},
     [] {
         CurrentProfileRecord().XYSettingValue[1] = 40;
         SetPowerDownTime(2);
     },
     {CMD_SET_DPI, CMD_SET_POWER}},
};

void PrintTo(const SwitchCase& c, std::ostream* pOut) {
    *pOut << c.pName;
}

class SwitchTest : public MouseSessionTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, ASwitchSendsEveryPartOfTheNewProfileThatDiffers) {
    const SwitchCase& c = GetParam();
    AddProfile(u"Second");
    OnProfile(0, c.first);
    OnProfile(1, c.second);
    ASSERT_EQ(GetCurrentProfile(), 0);
    Start();
    EXPECT_EQ(session->SwitchProfile(1), "");
    EXPECT_EQ(GetCurrentProfile(), 1);
    EXPECT_EQ(events.switches, std::vector<int>{1});
    ASSERT_EQ(events.applies, std::vector<std::chrono::milliseconds>{CMouseSession::ApplyDelay});
    session->ApplyNow();
    Drain();
    EXPECT_EQ(Commands(), c.commands);
    // Written at once: scripts read the current profile from the files.
    LoadSettings();
    EXPECT_EQ(GetCurrentProfile(), 1) << "config.ini names the new profile";
}

INSTANTIATE_TEST_SUITE_P(ProfilePairs, SwitchTest, ::testing::ValuesIn(SwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& param) { return std::string(param.param.pName); });

TEST_F(MouseSessionTest, ASwitchToAHiddenOrMissingProfileIsRefusedAndChangesNothing) {
    Start();
    EXPECT_EQ(session->SwitchProfile(3), "profile 4 is hidden; add it in the profile list first");
    EXPECT_EQ(session->SwitchProfile(5), "there is no profile 6 (profiles are 1 to 5)");
    EXPECT_EQ(GetCurrentProfile(), 0);
    EXPECT_TRUE(events.applies.empty());
    EXPECT_TRUE(events.switches.empty());
}

// An edit is compared with the profile as last recorded: only the commands
// of what changed go out, after the 20 ms the frontend's timer waits, and the
// files are written later; an edit that changed nothing sends and writes nothing.
TEST_F(MouseSessionTest, AnEditSendsWhatItChangedAndSchedulesOneSave) {
    Start();
    session->ProfileEdited();
    EXPECT_TRUE(events.applies.empty());
    EXPECT_TRUE(events.saves.empty());
    EXPECT_EQ(events.nShown, 1); // shown once all the same

    CurrentProfileRecord().PollingRateValue = {2, 0, 0};
    SetMotionWakeup(GetSettingInt(PS_MOTION_WAKEUP) == 0 ? 1 : 0);
    session->ProfileEdited();
    EXPECT_EQ(events.applies, std::vector<std::chrono::milliseconds>{CMouseSession::ApplyDelay});
    EXPECT_EQ(events.saves, std::vector<std::chrono::milliseconds>{CMouseSession::SaveDelay});
    session->ApplyNow();
    Drain();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_SET_POLLING, CMD_SET_WAKEUP}));
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POLLING), std::vector<uint8_t>{2});

    // The pass alone writes nothing; the save when it is due does.
    const std::string strSlot = GetProfileSlotPath(0);
    const std::string strBefore = ReadFileBytes(strSlot);
    EXPECT_EQ(session->WriteDueSave(), "");
    EXPECT_NE(ReadFileBytes(strSlot), strBefore);
    EXPECT_EQ(session->WriteDueSave(), ""); // nothing due any more
}

TEST_F(MouseSessionTest, AHeldEditGoesWithTheNextPass) {
    Start();
    CurrentProfileRecord().XYSettingValue[1] = 40;
    session->ProfileEdited(ApplyWhen::Held); // a slider still dragged
    EXPECT_TRUE(events.applies.empty());
    EXPECT_TRUE(session->HasUnsentEdits());
    session->ProfileEdited(); // let go where it was
    EXPECT_EQ(events.applies.size(), 1u);
    session->ApplyNow();
    Drain();
    EXPECT_EQ(Commands(), std::vector<uint8_t>{CMD_SET_DPI});
    EXPECT_FALSE(session->HasUnsentEdits());
}

TEST_F(MouseSessionTest, AnImportIntoTheCurrentProfileSendsIt) {
    AddProfile(u"Second");
    OnProfile(1, [] { SetPowerDownTime(9); });
    ASSERT_TRUE(WriteProfileFile(1, DataFolder() + "nine.psf"));
    Start();
    // Into another slot: nothing goes to the mouse.
    EXPECT_EQ(session->ImportProfile(1, DataFolder() + "nine.psf"), ProfileCommandResult::Done);
    EXPECT_TRUE(events.applies.empty());
    // Into the current one: what differs does.
    EXPECT_EQ(session->ImportProfile(0, DataFolder() + "nine.psf"), ProfileCommandResult::Done);
    ASSERT_EQ(events.applies.size(), 1u);
    session->ApplyNow();
    Drain();
    EXPECT_EQ(Commands(), std::vector<uint8_t>{CMD_SET_POWER});
    // A file that is no profile changes nothing and sends nothing.
    WriteFileBytes(DataFolder() + "bad.psf", "not a profile");
    EXPECT_EQ(session->ImportProfile(0, DataFolder() + "bad.psf"), ProfileCommandResult::RefusedBadFile);
    EXPECT_EQ(events.applies.size(), 1u);
}

TEST_F(MouseSessionTest, TheMousesOwnChangeIsSavedNotSentBack) {
    Start();
    mouse->EmitDeviceChange(3, 2);
    for (int i = 0; i < 40 && CurrentProfileRecord().CurrentDPILevelValue != 2; ++i) dispatcher.WaitAndRun(50ms);
    EXPECT_EQ(CurrentProfileRecord().CurrentDPILevelValue, 2);
    EXPECT_EQ(events.saves.size(), 1u);
    session->ProfileEdited();
    session->ApplyNow();
    Drain();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MouseSessionTest, AFactoryResetChangesTheProfileOnlyOnceTheMouseHasIt) {
    Start();
    SetPowerDownTime(9);
    session->ProfileEdited();
    session->ApplyNow();
    Drain();
    session->FactoryReset();
    Drain();
    EXPECT_EQ(Commands().back(), CMD_FACTORY_RESET);
    EXPECT_EQ(events.resets, std::vector<bool>{true});
    EXPECT_NE(GetSettingInt(PS_POWER_DOWN_TIME), 9);

    // No mouse there any more: nothing is queued and the profile stays as it is
    // (a mouse that refuses it is tested on the kernel's interface, through tavrinctl).
    SetPowerDownTime(9);
    session->ProfileEdited();
    session->ApplyNow();
    Drain();
    mouse->Unplug(VirtualLink::Wired);
    mouse->Unplug(VirtualLink::Receiver);
    session->Link().HandleHidChanges();
    session->FactoryReset();
    Drain();
    EXPECT_EQ(events.resets, (std::vector<bool>{true, false}));
    EXPECT_EQ(GetSettingInt(PS_POWER_DOWN_TIME), 9);
}

// When the mouse may hold something else than the current profile (the
// program's start, a side of it plugged in again, a resume from sleep), the
// whole profile goes, in the background, when the user's setting says so;
// otherwise the mouse is taken to hold it and nothing goes.
struct ResyncCase {
    const char* pName;
    // What happens, on a session started with the virtual mouse (both sides
    // plugged in); it runs the pass that follows.
    std::function<void(MouseSessionTest&)> happen;
};

void PrintTo(const ResyncCase& c, std::ostream* pOut) {
    *pOut << c.pName;
}

class ResyncTest : public MouseSessionTest, public ::testing::WithParamInterface<std::tuple<ResyncCase, bool>> {
public:
    using MouseSessionTest::mouse;
    using MouseSessionTest::session;
    void RunPass() {
        session->ApplyNow();
        Drain();
    }
    // Waits for the mouse's answer to permit sending (after a start or when
    // it comes back), then runs the pass.
    void RunPassOnceAllowed() {
        for (int i = 0; i < 100 && !session->Link().IsWindowAllowed(); ++i) dispatcher.WaitAndRun(50ms);
        ASSERT_TRUE(session->Link().IsWindowAllowed());
        RunPass();
    }
    void Replug(VirtualLink nLink) {
        mouse->Unplug(nLink);
        session->Link().HandleHidChanges();
        RunPass();
        mouse->Plug(nLink);
        session->Link().HandleHidChanges();
        RunPassOnceAllowed();
    }
    // The setting commands the mouse received, without the information requests.
    std::vector<uint8_t> SettingsReceived() const {
        std::vector<uint8_t> commands = Commands();
        std::erase(commands, CMD_GET_INFO);
        return commands;
    }
};

const ResyncCase ResyncCases[] = {
    {"the_start", nullptr}, // what the start sent
    {"the_cable_plugged_in_again_beside_the_receiver",
     [](MouseSessionTest& t) { static_cast<ResyncTest&>(t).Replug(VirtualLink::Wired); }},
    {"the_receiver_plugged_in_again_beside_the_cable",
     [](MouseSessionTest& t) { static_cast<ResyncTest&>(t).Replug(VirtualLink::Receiver); }},
    {"the_mouse_gone_and_back",
     [](MouseSessionTest& t) {
         auto& test = static_cast<ResyncTest&>(t);
         test.mouse->Unplug(VirtualLink::Receiver);
         test.session->Link().HandleHidChanges();
         test.Replug(VirtualLink::Wired);
     }},
    {"a_resume_from_sleep",
     [](MouseSessionTest& t) {
         auto& test = static_cast<ResyncTest&>(t);
         test.session->ResumedFromSleep();
         test.RunPass();
     }},
};

TEST_P(ResyncTest, TheWholeProfileGoesWhenTheMouseMayHoldSomethingElse) {
    const auto& [c, bResync] = GetParam();
    SetPowerDownTime(9);
    SetMotionWakeup(1);
    ASSERT_TRUE(SaveSettingsAndProfiles());
    VirtualMouseOptions options;
    options.bReceiver = true; // and the cable
    mouse = std::make_unique<CVirtualMouse>(options);
    session = std::make_unique<CMouseSession>(*mouse, dispatcher, events, SavePolicy::Deferred);
    session->SetResyncMouse(bResync);
    session->Start(true);
    RunPassOnceAllowed(); // the mouse's first answer permits sending
    if (c.happen) {
        mouse->ClearReceivedReports();
        c.happen(*this);
    }
    const std::vector<uint8_t> commands = SettingsReceived();
    if (!bResync) {
        EXPECT_TRUE(commands.empty());
        return;
    }
    // Every button and every setting command, each once.
    std::vector<uint8_t> whole(PROFILE_BUTTON_COUNT, CMD_SET_BUTTON);
    for (const SettingCommand& command : SettingCommands()) whole.push_back(command.nCommand);
    EXPECT_EQ(commands, whole);
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POWER).at(0), 9) << "the profile's sleep time, not a default";
    EXPECT_EQ(events.nProgress, 0) << "no progress box: it goes in the background";
}

INSTANTIATE_TEST_SUITE_P(Cases, ResyncTest, ::testing::Combine(::testing::ValuesIn(ResyncCases), ::testing::Bool()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).pName) +
                                    (std::get<1>(param.param) ? "_resync_on" : "_resync_off");
                         });

// Which groups an edit touches decides what a pass composes: the buttons'
// pass costs 60 ms per button even when nothing of them changed.
class SettingCommandsTest : public CoreTest {};

TEST_F(SettingCommandsTest, ChangedGroupsNameWhatDiffersOnTheWire) {
    ASSERT_TRUE(BuildDpiTable(SensorId, g_DpiTables));
    const Profile base = ProfileTable[0];
    struct Case {
        const char* pName;
        std::function<void(Profile&)> edit;
        uint8_t nGroups;
    };
    const Case cases[] = {
        {"no change", [](Profile&) {}, 0},
        {"the name only", [](Profile& p) { p.Settings[PS_PROFILE_NAME].strValue = u"Other"; }, 0},
        {"a button", [](Profile& p) { p.Keys[0].KeyValue = {0x70, 0x02, 0x04}; }, ChangeBit(Change::Keys)},
        {"polling", [](Profile& p) { p.PollingRateValue = {1, 0, 0}; }, ChangeBit(Change::Settings)},
        {"sleep time", [](Profile& p) { p.Settings[PS_POWER_DOWN_TIME].strValue = u"7"; }, ChangeBit(Change::Power)},
        {"wake-up and a colour",
         [](Profile& p) {
             p.Settings[PS_MOTION_WAKEUP].strValue = p.Settings[PS_MOTION_WAKEUP].strValue == u"1" ? u"0" : u"1";
             p.DPILevelIndicationValue[0] ^= 0xFF;
         },
         static_cast<uint8_t>(ChangeBit(Change::Wake) | ChangeBit(Change::Settings))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Profile edited = base;
        c.edit(edited);
        EXPECT_EQ(ChangedGroups(base, edited, g_DpiTables), c.nGroups);
    }
}

} // namespace
