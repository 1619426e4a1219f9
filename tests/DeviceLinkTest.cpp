#include "device/DeviceLink.h"
#include "app/Settings.h"
#include "device/virtual/VirtualMouse.h"
#include "model/ButtonCodes.h"
#include "tests/TestSupport.h"
#include "model/ProfileCommands.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace std::chrono_literals;

struct RecordingEvents : IDeviceLinkEvents {
    std::vector<bool> permissions;
    std::vector<std::pair<int, int>> deviceChanges;
    std::vector<uint16_t> sensors;
    int nLastDeviceRemoved = 0;
    int nPassesFinished = 0;
    int nApplyRequests = 0;
    int nSaveFailures = 0;
    void OnWindowPermission(bool bShow) override { permissions.push_back(bShow); }
    void OnDeviceChange(int nLevel, int nRate) override { deviceChanges.emplace_back(nLevel, nRate); }
    void OnSensorChanged(uint16_t nSensor, bool) override { sensors.push_back(nSensor); }
    void OnLastDeviceRemoved() override { ++nLastDeviceRemoved; }
    void OnPassFinished(bool) override { ++nPassesFinished; }
    void OnApplyRequested() override { ++nApplyRequests; }
    void OnSaveFailed() override { ++nSaveFailures; }
};

class DeviceLinkTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        LoadSettingsAndProfiles();
        ASSERT_TRUE(BuildDpiTable(SensorId, g_DpiTables));
    }
    void Make(const std::string& strOptions = "") {
        std::string strError;
        const auto options = ParseVirtualMouseOptions(strOptions, strError);
        ASSERT_TRUE(options) << strError;
        mouse = std::make_unique<CVirtualMouse>(*options);
        link = std::make_unique<CDeviceLink>(*mouse, dispatcher, events);
    }
    // As the window starts with NeedPassword 0: permitted, shadows primed.
    void Start(const std::string& strOptions = "") {
        Make(strOptions);
        link->SetWindowAllowed(true);
        link->RegisterForDeviceChanges();
        link->PrimeShadows();
        link->EnumerateDevices();
        link->ApplyPendingChanges(); // the scan's pass: nothing differs from the primed shadows
        Drain();
        mouse->ClearReceivedReports();
    }
    // Runs the owner's work until everything queued so far has left.
    void Drain() { ASSERT_TRUE(RunUntilReportsLeft(*link, dispatcher)); }
    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const auto& report : mouse->ReceivedReports()) commands.push_back(report.bytes[2]);
        return commands;
    }
    Profile& Current() { return CurrentProfileRecord(); }

    CQueueDispatcher dispatcher;
    RecordingEvents events;
    std::unique_ptr<CVirtualMouse> mouse;
    std::unique_ptr<CDeviceLink> link;
};

TEST_F(DeviceLinkTest, OneChangedSettingSendsOneReport) {
    Start();
    Current().DPIOffOnFlagValue = 0x1F;
    link->MarkChanged(Change::Settings);
    const PassResult result = link->ApplyPendingChanges();
    EXPECT_TRUE(result.bSentSomething);
    EXPECT_FALSE(result.bShowProgress); // one report: over before a box could be read
    Drain();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_SET_DPI}));
    const auto payload = mouse->StoredPayload(CMD_SET_DPI);
    ASSERT_EQ(payload.size(), 18u);
    EXPECT_EQ(payload[0], 0x25);
    EXPECT_EQ(payload[1], 0x1F);

    // Nothing changed: nothing sent, no progress box.
    mouse->ClearReceivedReports();
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake}) link->MarkChanged(change);
    EXPECT_FALSE(link->ApplyPendingChanges().bSentSomething);
    Drain();
    EXPECT_TRUE(Commands().empty());

    // The whole profile (as after a switch): a long pass, with the box.
    link->ForgetShadows();
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake}) link->MarkChanged(change);
    EXPECT_TRUE(link->ApplyPendingChanges().bShowProgress);
    Drain();
    EXPECT_GT(Commands().size(), 1u);
}

TEST_F(DeviceLinkTest, ButtonGoesToItsDevicePosition) {
    Start();
    Current().Keys[3].KeyValue = {0x70, 0x02, 0x04};
    link->MarkChanged(Change::Keys);
    link->ApplyPendingChanges();
    Drain();
    const auto reports = mouse->ReceivedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(reports[0].bytes.begin() + 5, reports[0].bytes.begin() + 11),
              (std::vector<uint8_t>{0x01, 4, 4, 0x70, 0x02, 0x04}));
    EXPECT_EQ(mouse->StoredButton(4), (std::array<uint8_t, 3>{0x70, 0x02, 0x04}));
}

TEST_F(DeviceLinkTest, SequenceRunsAcrossCommandsAndWraps) {
    Start();
    link->SetNextSequence(254);
    Current().DPIOffOnFlagValue = 0x0F;
    Current().DPILevelIndicationValue[0] = 0x123456;
    Current().PollingRateValue[0] = 0;
    link->MarkChanged(Change::Settings);
    link->ApplyPendingChanges();
    Drain();
    const auto reports = mouse->ReceivedReports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].bytes[4], 254);
    EXPECT_EQ(reports[1].bytes[4], 255);
    EXPECT_EQ(reports[2].bytes[4], 0);
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POLLING), (std::vector<uint8_t>{8}));
    // At least 60 ms between consecutive reports.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].time - reports[i - 1].time, 60ms);
}

TEST_F(DeviceLinkTest, NothingIsSentWhileNotPermitted) {
    Start();
    link->SetWindowAllowed(false);
    Current().PollingRateValue[0] = 1;
    link->MarkChanged(Change::Settings);
    EXPECT_FALSE(link->ApplyPendingChanges().bSentSomething);
    Drain();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(link->IsChanged(Change::Settings)); // kept for the first permitted pass
    link->SetWindowAllowed(true);
    link->ApplyPendingChanges();
    Drain();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_SET_POLLING}));
}

TEST_F(DeviceLinkTest, WiredIsPreferredAndTheReceiverTakesOver) {
    Start("link=both");
    Current().Settings[PS_KEY_DEBOUNCE].strValue = u"8";
    link->MarkChanged(Change::Settings);
    link->ApplyPendingChanges();
    Drain();
    auto reports = mouse->ReceivedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].nLink, VirtualLink::Wired);

    mouse->Unplug(VirtualLink::Wired);
    link->HandleHidChanges();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_FALSE(link->HasWiredHandle());
    EXPECT_TRUE(link->HasReceiverHandle());
    mouse->ClearReceivedReports();
    Current().Settings[PS_KEY_DEBOUNCE].strValue = u"4";
    link->MarkChanged(Change::Settings);
    link->ApplyPendingChanges();
    Drain();
    reports = mouse->ReceivedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].nLink, VirtualLink::Receiver);

    mouse->Unplug(VirtualLink::Receiver);
    link->HandleHidChanges();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(events.nLastDeviceRemoved, 1);
    EXPECT_FALSE(link->IsWindowAllowed());
}

TEST_F(DeviceLinkTest, ArrivalConnectsAndAsksTheMouse) {
    Make("link=receiver");
    mouse->Unplug(VirtualLink::Receiver);
    mouse->TakeChanges();
    link->RegisterForDeviceChanges();
    link->EnumerateDevices();
    EXPECT_FALSE(link->IsConnected());
    mouse->Plug(VirtualLink::Wired);
    link->HandleHidChanges();
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->PollCounter(), 19);
    Drain();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_GET_INFO}));
    EXPECT_TRUE(link->HasAnswered());
    EXPECT_EQ(events.permissions, (std::vector<bool>{true})); // show=1 permits the window
}

TEST_F(DeviceLinkTest, EmptyAnswerIsAskedAgainOnce) {
    struct Case {
        const char* pOptions;
        size_t nRequests;
        bool bAnswered;
    };
    for (const Case& c :
         {Case{"empty-answers=1", 2, true}, Case{"empty-answers=2", 2, false}, Case{"", 1, true}}) {
        Start(c.pOptions);
        link->QueryDeviceInfo();
        Drain();
        EXPECT_EQ(Commands().size(), c.nRequests) << c.pOptions;
        EXPECT_EQ(link->HasAnswered(), c.bAnswered) << c.pOptions;
        link.reset();
    }
}

TEST_F(DeviceLinkTest, AMouseThatAnswersEmptyAtFirstIsAskedEveryTickUntilItAnswers) {
    Make("empty-answers=3"); // the first query and its retry get nothing
    link->RegisterForDeviceChanges();
    link->EnumerateDevices();
    link->QueryDeviceInfo();
    Drain();
    ASSERT_FALSE(link->HasAnswered());
    for (int nTick = 0; nTick < 3 && !link->HasAnswered(); ++nTick) {
        link->PollTick();
        Drain();
    }
    EXPECT_TRUE(link->HasAnswered());
    EXPECT_EQ(events.permissions, (std::vector<bool>{true})); // its answer permits the window
    // Once it has answered, a tick asks nothing before the periodic query.
    const size_t nAsked = Commands().size();
    link->PollTick();
    Drain();
    EXPECT_EQ(Commands().size(), nAsked);
}

TEST_F(DeviceLinkTest, AMouseThatPermitsTheWindowLaterIsAskedAtEveryPoll) {
    Make("show=0");
    link->RegisterForDeviceChanges();
    link->EnumerateDevices();
    link->QueryDeviceInfo();
    Drain();
    ASSERT_TRUE(link->HasAnswered());
    ASSERT_FALSE(link->IsWindowAllowed());
    mouse->SetShow(true); // the user allows it on the mouse
    for (int nTick = 0; nTick < 21; ++nTick) link->PollTick();
    Drain();
    EXPECT_TRUE(link->IsWindowAllowed());
    EXPECT_EQ(events.permissions, (std::vector<bool>{true}));
}

TEST_F(DeviceLinkTest, AChangeMadeBeforeTheMousePermittedSendingGoesOnceItDoes) {
    Make("empty-answers=2"); // asleep: the first query and its retry get nothing
    link->SetStartPermission(false); // NeedPassword=1: nothing goes out before the mouse permits it
    link->RegisterForDeviceChanges();
    link->PrimeShadows();
    link->EnumerateDevices();
    link->QueryDeviceInfo();
    Drain();
    ASSERT_FALSE(link->IsWindowAllowed());
    Current().PollingRateValue[0] = Current().PollingRateValue[0] == 2 ? 1 : 2; // a switch made meanwhile
    link->MarkChanged(Change::Settings);
    link->ApplyPendingChanges(); // held back
    Drain();
    const int nRequestsBefore = events.nApplyRequests;
    link->PollTick(); // the mouse wakes and answers: it permits sending
    Drain();
    ASSERT_TRUE(link->IsWindowAllowed());
    EXPECT_GT(events.nApplyRequests, nRequestsBefore); // the held-back change asks for its pass
    link->ApplyPendingChanges();
    Drain();
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POLLING), (std::vector<uint8_t>{Current().PollingRateValue[0]}));
}

TEST_F(DeviceLinkTest, BatteryAndPermissionFromTheAnswer) {
    Make("battery=37,charge=2,show=0");
    link->RegisterForDeviceChanges();
    link->EnumerateDevices();
    link->QueryDeviceInfo();
    Drain();
    EXPECT_EQ(link->Battery(), 100);
    EXPECT_EQ(link->ChargeState(), 2);
    EXPECT_FALSE(link->IsWindowAllowed());
    EXPECT_TRUE(events.permissions.empty());

    mouse->SetShow(true);
    mouse->SetBattery(55, 1);
    link->QueryDeviceInfo();
    Drain();
    EXPECT_TRUE(link->IsWindowAllowed());
    EXPECT_EQ(link->Battery(), 55);
    EXPECT_EQ(link->ChargeState(), 1);
    // The mouse withdraws its flag: the window it showed is minimised.
    mouse->SetShow(false);
    link->QueryDeviceInfo();
    Drain();
    EXPECT_EQ(events.permissions, (std::vector<bool>{true, false}));
    EXPECT_TRUE(link->IsWindowAllowed());
}

TEST_F(DeviceLinkTest, SensorChangeRewritesSettingsAndProfiles) {
    Start("sensor=0x60");
    link->QueryDeviceInfo();
    Drain();
    EXPECT_EQ(SensorId, 0x3360);
    EXPECT_EQ(events.sensors, (std::vector<uint16_t>{0x3360}));
    EXPECT_EQ(g_DpiTables.m_nDpiStepCount, 121);
    EXPECT_NE(FileText(ConfigFolder() + "config.ini").find("Sensor=0x3360\nPreST=0xCC9F\n"),
              std::string::npos);
    EXPECT_EQ(ProfileTable[4].XYSettingValue[0], 0x03);

    // A code outside the table changes nothing.
    const Profile before = ProfileTable[0];
    mouse->SetSensorCode(0x42);
    link->QueryDeviceInfo();
    Drain();
    EXPECT_EQ(SensorId, 0x3360);
    EXPECT_EQ(ProfileTable[0], before);
    EXPECT_EQ(link->SensorCode(), 0x42);
}

TEST_F(DeviceLinkTest, ASensorChangeThatCannotBeWrittenIsTold) {
    // A folder where a slot file belongs: no one can write the file there.
    ASSERT_TRUE(std::filesystem::remove(GetProfileSlotPath(2)));
    std::filesystem::create_directory(GetProfileSlotPath(2));
    Start("sensor=0x60");
    link->QueryDeviceInfo();
    Drain();
    EXPECT_EQ(events.sensors, (std::vector<uint16_t>{0x3360}));
    EXPECT_EQ(events.nSaveFailures, 1);
}

TEST_F(DeviceLinkTest, TheMousesOwnChangeUpdatesTheProfileAndIsNotSentBack) {
    Start();
    mouse->EmitDeviceChange(3, 4);
    for (int i = 0; i < 40 && events.deviceChanges.empty(); ++i) dispatcher.WaitAndRun(50ms);
    ASSERT_EQ(events.deviceChanges, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(Current().CurrentDPILevelValue, 2);
    EXPECT_EQ(Current().PollingRateValue[0], 1);
    EXPECT_EQ(Current().PollingRateName, u"250Hz");
    link->MarkChanged(Change::Settings);
    EXPECT_FALSE(link->ApplyPendingChanges().bSentSomething);
    Drain();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DeviceLinkTest, MacroUploadAndAMissingMacro) {
    Start();
    MacroLocation selection;
    g_MacroLibrary.CreateMacro(u"Nine", selection);
    MacroKey& macro = *g_MacroLibrary.ItemAt(selection)->pMacro;
    for (int i = 0; i < 9; ++i) {
        macro.InsertAction(2 * i, MacroAction::Key(static_cast<uint8_t>(0x41 + i), false));
        macro.InsertAction(2 * i + 1, MacroAction::Delay(20));
    }
    macro.MacroCommandActionNum = 9;
    AssignKeyFunction(1, u"Macro: Nine", {0x90, 0, 0}, &macro);
    link->MarkChanged(Change::Keys);
    link->ApplyPendingChanges();
    Drain();
    const auto reports = mouse->ReceivedReports();
    std::vector<std::pair<uint8_t, uint8_t>> macroPackets;
    for (const auto& report : reports)
        if (report.bytes[2] == CMD_MACRO_DATA) macroPackets.emplace_back(report.bytes[5], report.bytes[6]);
    EXPECT_EQ(macroPackets, (std::vector<std::pair<uint8_t, uint8_t>>{{0x02, 26}, {0x12, 3}}));
    EXPECT_EQ(mouse->StoredButton(1), (std::array<uint8_t, 3>{0x90, 0x21, 1}));
    EXPECT_EQ(mouse->StoredMacro(1).size(), 25u + 2u);

    // The macro leaves the library: the button turns off at the next pass.
    g_MacroLibrary.RemoveItem(selection);
    mouse->ClearReceivedReports();
    link->MarkChanged(Change::Keys);
    link->ApplyPendingChanges();
    Drain();
    EXPECT_EQ(Current().Keys[1].KeyValue, (FunctionCode{0, 0, 0}));
    EXPECT_EQ(mouse->StoredButton(1), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(DeviceLinkTest, DeviceGoneInTheMiddleOfAPassEndsItCleanly) {
    Start();
    link->ForgetShadows();
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake}) link->MarkChanged(change);
    link->ApplyPendingChanges();
    std::this_thread::sleep_for(150ms);
    mouse->Unplug(VirtualLink::Wired);
    Drain(); // the pass ends although most of it had nowhere to go
    EXPECT_LT(mouse->ReceivedReports().size(), 10u);
    link->HandleHidChanges();
    EXPECT_FALSE(link->IsConnected());

    // The program would end here; plugged in again, the link asks the mouse
    // for permission and works as before.
    mouse->Plug(VirtualLink::Wired);
    link->HandleHidChanges();
    Drain();
    EXPECT_TRUE(link->IsWindowAllowed());
    mouse->ClearReceivedReports();
    Current().PollingRateValue[0] = 2;
    link->MarkChanged(Change::Settings);
    link->ApplyPendingChanges();
    Drain();
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POLLING), (std::vector<uint8_t>{2}));
}

TEST_F(DeviceLinkTest, APassCutShortByAnUnplugIsCompletedWhenTheMouseIsBack) {
    Start();
    // Every section differs from what the mouse holds.
    Current().PollingRateValue[0] = 2;
    Current().Keys[1].KeyValue = {0x10, 0x04, 0x00};
    SetPowerDownTime(GetSettingInt(PS_POWER_DOWN_TIME) == 3 ? 4 : 3);
    SetMotionWakeup(GetSettingInt(PS_MOTION_WAKEUP) == 0 ? 1 : 0);
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake}) link->MarkChanged(change);
    link->ApplyPendingChanges();
    std::this_thread::sleep_for(150ms);
    mouse->Unplug(VirtualLink::Wired);
    Drain();
    link->HandleHidChanges();
    ASSERT_LT(mouse->ReceivedReports().size(), 10u); // most of the pass had nowhere to go
    mouse->Plug(VirtualLink::Wired);
    link->HandleHidChanges(); // the scan marks the sections and asks for a pass
    Drain();                  // once the mouse has answered (and permits it)
    link->ApplyPendingChanges();
    Drain();
    // The mouse holds the whole profile now.
    EXPECT_EQ(mouse->StoredPayload(CMD_SET_POLLING), (std::vector<uint8_t>{2}));
    EXPECT_EQ(mouse->StoredButton(1), (std::array<uint8_t, 3>{0x10, 0x04, 0x00}));
    const std::vector<uint8_t> commands = Commands();
    for (const uint8_t nCommand : {uint8_t{0x0B}, uint8_t{0x0C}})
        EXPECT_NE(std::find(commands.begin(), commands.end(), nCommand), commands.end()) << int(nCommand);
}

TEST_F(DeviceLinkTest, TraceLinesAndShutdown) {
    Start();
    std::vector<std::string> lines;
    std::mutex linesMutex;
    link->SetTraceSink([&](const std::string& strLine) {
        std::lock_guard lock(linesMutex);
        lines.push_back(strLine);
    });
    link->QueryDeviceInfo();
    Drain();
    mouse->EmitDeviceChange(1, 8);
    for (int i = 0; i < 40 && events.deviceChanges.empty(); ++i) dispatcher.WaitAndRun(50ms);
    link->Shutdown();
    EXPECT_FALSE(link->IsReaderActive(true));
    std::lock_guard lock(linesMutex);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" > 0C 01 20 00 "), std::string::npos);
    EXPECT_NE(lines[1].find(" < 0C 01 20 00 "), std::string::npos);
    EXPECT_NE(lines[2].find(" i 05 06 00 08 01"), std::string::npos);
    // T, a kind and 33 bytes of two upper-case hex digits.
    EXPECT_EQ(lines[0].size() - lines[0].find('>'), 1 + 33 * 3u);
}

} // namespace

// A reader waits without a time limit; stopping it wakes it at once.
TEST(VirtualMouseReader, CancelReadWakesAReaderThatWaitsWithoutLimit) {
    std::string strError;
    const auto options = ParseVirtualMouseOptions("", strError);
    ASSERT_TRUE(options) << strError;
    CVirtualMouse mouse(*options);
    std::unique_ptr<IHidDevice> pInput;
    for (const HidInterfaceInfo& info : mouse.Enumerate())
        if (info.nInputReportLength > 0) pInput = mouse.Open(info.strPath);
    ASSERT_NE(pInput, nullptr);
    HidReadResult nResult = HidReadResult::GotReport;
    std::thread reader([&] {
        std::array<uint8_t, 64> buffer{};
        size_t nRead = 0;
        nResult = pInput->ReadInput(buffer, nRead, -1);
    });
    pInput->CancelRead();
    reader.join(); // hangs (and the test times out) when the cancel is lost
    EXPECT_EQ(nResult, HidReadResult::Timeout);
    // A report that arrives afterwards is still read.
    mouse.EmitDeviceChange(1, 8);
    std::array<uint8_t, 64> buffer{};
    size_t nRead = 0;
    EXPECT_EQ(pInput->ReadInput(buffer, nRead, -1), HidReadResult::GotReport);
}
