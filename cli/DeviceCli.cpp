// tavrinctl's device commands: devices, info, status, apply, reset, watch, and
// the profile switch when the program is not running.
#include "app/InstanceChannel.h"
#include "app/Settings.h"
#include "cli/CtlContext.h"
#include "cli/Json.h"
#include "cli/ProfileCli.h"
#include "device/MouseSession.h"
#include "device/linux/LinuxHidAccess.h"
#include "device/virtual/VirtualMouse.h"
#include "model/ProfileCommands.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <poll.h>

namespace ctl {

namespace {

using namespace std::chrono_literals;

std::atomic<bool> g_bInterrupted{false};

const char* ChargeText(int nCharge) {
    return nCharge == 1 ? "charging" : nCharge == 2 ? "full" : "discharging";
}

std::string Hex4(unsigned n) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04X", n);
    return text;
}

class CtlEvents : public IMouseSessionEvents {
public:
    bool bWatching = false;
    bool bRemoved = false;
    bool bSaveFailed = false;
    std::optional<bool> resetTaken;
    ProfileCommandResult nResetResult = ProfileCommandResult::Done;
    void OnDeviceChange(int nLevel, int nRate) override {
        if (!bWatching) return;
        const OsdTexts texts = ComposeOsdTexts(CurrentProfileRecord(), nLevel, g_DpiTables);
        std::cout << "device change: " << texts.strLevel << ' ' << texts.strDpi << " DPI, " << texts.strRate
                  << " (level " << nLevel + 1 << ", rate index " << nRate << ")" << std::endl;
    }
    void OnSensorChanged(uint16_t nSensor, bool) override {
        std::cerr << "tavrinctl: the mouse has sensor " << Hex4(nSensor)
                  << "; settings and profiles were rewritten with its DPI defaults\n";
    }
    void OnLastDeviceRemoved() override { bRemoved = true; }
    void OnSaveFailed(const std::string&) override { bSaveFailed = true; }
    void OnFactoryReset(bool bTaken, ProfileCommandResult nResult) override {
        resetTaken = bTaken;
        nResetResult = nResult;
    }
    // tavrinctl runs each pass itself and writes the files once the mouse has what they record.
};

// A link to the mouse (or the virtual one) for one command.
class DeviceSession {
public:
    explicit DeviceSession(const Options& options) : m_options(options) {}

    // False (after saying why) when the virtual options are bad or no mouse is there.
    bool Open(bool bNeedMouse = true) {
        if (m_options.IsVirtual()) {
            std::string strError;
            const auto virtualOptions = ParseVirtualMouseOptions(m_options.strVirtual, strError);
            if (!virtualOptions) {
                Fail(strError);
                return false;
            }
            m_pAccess = std::make_unique<CVirtualMouse>(*virtualOptions);
        } else {
            m_pAccess = std::make_unique<CLinuxHidAccess>();
        }
        m_pSession = std::make_unique<CMouseSession>(*m_pAccess, m_dispatcher, m_events, SavePolicy::OnRequest);
        m_pLink = &m_pSession->Link();
        if (m_options.bTrace)
            m_pLink->SetTraceSink([](const std::string& strLine) { std::cout << strLine << '\n'; });
        // The information request goes out when the command asks (AskInfo).
        m_pSession->Start(false);
        if (bNeedMouse && !m_pLink->IsConnected()) {
            Fail("no mouse found (neither the cable nor the receiver; see 'tavrinctl devices')");
            return false;
        }
        // The mouse is there but its device would not open: most often the
        // udev rule is missing, which the user must be told instead of "no answer".
        if (bNeedMouse && !m_pLink->HasWiredHandle() && !m_pLink->HasReceiverHandle()) {
            const std::vector<std::string> nodes = m_pAccess->InaccessibleMouseNodes();
            Fail(nodes.empty() ? std::string("the mouse is plugged in but its device could not be opened; "
                                             "see 'tavrinctl doctor'")
                               : "you may not open the mouse's device " + nodes.front() +
                                     " (the udev rule is missing, or the mouse was plugged in before it was "
                                     "installed); 'tavrinctl doctor' prints the fix");
            return false;
        }
        return true;
    }
    // Waits (running the owner's work) until everything queued has left.
    void WaitForQueue() {
        bool bDone = false;
        m_pLink->AfterQueuedReports([&bDone] { bDone = true; });
        while (!bDone) m_dispatcher.WaitAndRun(100ms);
        m_dispatcher.RunPending();
    }
    // Waits like WaitForQueue; how many of the reports queued did not reach the mouse.
    size_t WaitForDelivery() {
        const size_t nBefore = m_pLink->UndeliveredReports();
        WaitForQueue();
        return m_pLink->UndeliveredReports() - nBefore;
    }
    // The information request, as the program sends it at start.
    bool AskInfo() {
        m_pLink->QueryDeviceInfo();
        if (WaitForDelivery() != 0) {
            Fail("the information request did not reach the mouse (it was unplugged or refused it); "
                 "nothing was sent");
            return false;
        }
        if (m_pLink->HasAnswered()) return true;
        Fail("the mouse did not answer the information request (asleep or out of range?)");
        return false;
    }
    bool CheckPermitted() {
        if (m_pLink->IsWindowAllowed()) return true;
        Fail("the mouse does not permit changes now (its show flag is off); nothing was sent");
        return false;
    }
    IHidAccess& Access() { return *m_pAccess; }
    CDeviceLink& Link() { return *m_pLink; }
    CMouseSession& Session() { return *m_pSession; }
    CQueueDispatcher& Dispatcher() { return m_dispatcher; }
    CtlEvents& Events() { return m_events; }

private:
    const Options& m_options;
    std::unique_ptr<IHidAccess> m_pAccess;
    CQueueDispatcher m_dispatcher;
    CtlEvents m_events;
    std::unique_ptr<CMouseSession> m_pSession;
    CDeviceLink* m_pLink = nullptr; // the session's
};

int Devices(const Options& options) {
    DeviceSession session(options);
    if (!session.Open(false)) return EXIT_FAILED;
    int nFound = 0;
    Json list = Json::array();
    for (const HidInterfaceInfo& info : session.Access().Enumerate()) {
        if (info.nVendorId != MOUSE_VENDOR_ID ||
            (info.nProductId != MOUSE_PRODUCT_WIRED && info.nProductId != MOUSE_PRODUCT_RECEIVER))
            continue;
        const char* pKind = info.nInputReportLength == REPORT_LENGTH     ? "input"
                            : info.nFeatureReportLength == REPORT_LENGTH ? "feature"
                                                                         : "other";
        const char* pLink = info.nProductId == MOUSE_PRODUCT_WIRED ? "wired" : "receiver";
        if (options.bJson)
            list.push_back({{"link", pLink},
                            {"kind", pKind},
                            {"path", info.strPath},
                            {"input_report_length", info.nInputReportLength},
                            {"feature_report_length", info.nFeatureReportLength}});
        else
            std::cout << pLink << ' ' << pKind << ' ' << info.strPath << " input=" << info.nInputReportLength
                      << " feature=" << info.nFeatureReportLength << '\n';
        ++nFound;
    }
    if (options.bJson) PrintJson(list);
    if (nFound == 0) return Fail("no mouse found (neither the cable nor the receiver is plugged in)");
    return EXIT_OK;
}

void PrintInfo(const Options& options, const MouseInfoAnswer& info) {
    const auto nSensor = SensorIdForCode(static_cast<uint8_t>(info.nSensorCode));
    const std::string strSensor = nSensor ? Hex4(*nSensor) : std::string("unknown");
    const std::string strCode = Hex4(static_cast<unsigned>(info.nSensorCode)).substr(4);
    if (options.bJson) {
        PrintJson({{"sensor", nSensor ? Json(strSensor) : Json(nullptr)},
                   {"sensor_code", strCode},
                   {"battery", info.nBattery},
                   {"charge", ChargeText(info.nCharge)},
                   {"show", info.bShow}});
        return;
    }
    std::cout << "sensor " << strSensor << " (code " << strCode << ")\n"
              << "battery " << info.nBattery << "%\n"
              << "charge " << ChargeText(info.nCharge) << '\n'
              << "show " << (info.bShow ? 1 : 0) << '\n';
}

int Info(const Options& options) {
    DeviceSession session(options);
    if (!session.Open() || !session.AskInfo()) return EXIT_FAILED;
    CDeviceLink& link = session.Link();
    // A new sensor learnt on a disk that takes nothing: said, and a failure.
    if (session.Events().bSaveFailed)
        return Fail("the settings and profiles for the mouse's sensor could not all be written: " + LastError());
    PrintInfo(options, {link.SensorCode(), link.Battery(), link.ChargeState(), link.DeviceShowFlag()});
    return EXIT_OK;
}

// `info` about the running program's mouse: the program's last answer from
// it (the program owns the mouse); otherwise tavrinctl asks the mouse.
void InfoCommand(const Options& options, int& nExit) {
    if (!options.IsVirtual() && options.strDataDir.empty()) {
        if (const auto answer = AskRunningProgram("info")) {
            if (const auto info = ParseMouseInfoAnswer(*answer)) {
                PrintInfo(options, *info);
                nExit = EXIT_OK;
            } else {
                nExit = Fail(AnswerReason(*answer));
            }
            return;
        }
    }
    Command(
        options, nExit, [&options] { return Info(options); }, Access::UsesMouse)();
}

std::string CurrentProfileText() {
    return "profile " + std::to_string(GetCurrentProfile() + 1) + " (" +
           ToUtf8(CurrentProfileRecord().Settings[PS_PROFILE_NAME].strValue) + ")";
}

// Sends the whole current profile and, once the mouse has all of it, saves
// the files. A pass that did not reach the mouse whole changes no file.
int SendWholeProfile(DeviceSession& session) {
    // Nothing is known of the mouse: every command of the profile goes out once.
    session.Session().ForgetMouseState();
    session.Session().ApplyWholeProfile();
    if (const size_t nLost = session.WaitForDelivery(); nLost != 0)
        return Fail("the mouse did not get all of " + CurrentProfileText() + ": " + std::to_string(nLost) +
                    " reports did not reach it (it was unplugged or refused them); no file was changed. "
                    "Plug it in again and run 'tavrinctl apply'");
    if (!SaveSettingsAndProfiles()) return Fail(LastError());
    std::cerr << "tavrinctl: sent " << CurrentProfileText() << " to the mouse\n";
    return EXIT_OK;
}

int Apply(const Options& options) {
    DeviceSession session(options);
    if (!session.Open() || !session.AskInfo() || !session.CheckPermitted()) return EXIT_FAILED;
    return SendWholeProfile(session);
}

int Reset(const Options& options) {
    DeviceSession session(options);
    if (!session.Open() || !session.AskInfo() || !session.CheckPermitted()) return EXIT_FAILED;
    // The profile follows the mouse only once the mouse has taken the reset.
    session.Session().FactoryReset();
    session.WaitForQueue();
    if (session.Events().resetTaken != true)
        return Fail("the factory reset did not reach the mouse (it was unplugged or refused it); " +
                    CurrentProfileText() + " and the mouse were left as they were");
    if (session.Events().nResetResult != ProfileCommandResult::Done) return Fail(LastError());
    std::cerr << "tavrinctl: the mouse was reset and profile " << GetCurrentProfile() + 1
              << " holds its factory defaults\n";
    return EXIT_OK;
}

int Watch(const Options& options) {
    DeviceSession session(options);
    if (!session.Open() || !session.AskInfo()) return EXIT_FAILED;
    CDeviceLink& link = session.Link();
    session.Events().bWatching = true;
    auto printInfo = [&link] {
        std::cout << "battery " << link.Battery() << "% " << ChargeText(link.ChargeState()) << ", show "
                  << (link.DeviceShowFlag() ? 1 : 0) << std::endl;
    };
    printInfo();
    g_bInterrupted = false;
    std::signal(SIGINT, [](int) { g_bInterrupted = true; });
    std::signal(SIGTERM, [](int) { g_bInterrupted = true; });
    auto tNextTick = std::chrono::steady_clock::now() + 1s;
    while (!g_bInterrupted && !session.Events().bRemoved) {
        if (const int fd = session.Access().ChangeFd(); fd >= 0) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 0) > 0) link.HandleHidChanges();
        }
        session.Dispatcher().WaitAndRun(100ms);
        if (std::chrono::steady_clock::now() >= tNextTick) {
            tNextTick += 1s;
            const int nCounter = link.PollCounter();
            link.PollTick();
            if (nCounter == 20) { // an information request went out: show its answer once it is in
                link.AfterQueuedReports(printInfo);
            }
        }
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (session.Events().bRemoved) std::cout << "the last mouse device was unplugged" << std::endl;
    // The mouse's own changes went into the profile: save it, as the program does.
    if (!SaveSettingsAndProfiles()) return Fail(LastError());
    return EXIT_OK;
}

// The running program's view of the battery, without asking the mouse.
int Status(const Options& options) {
    const auto answer = AskRunningProgram("status");
    if (!answer) return Fail("the program is not running (try 'tavrinctl info', which asks the mouse)");
    if (answer->rfind("ok ", 0) != 0) return Fail(AnswerReason(*answer));
    const std::string strText = answer->substr(3);
    if (!options.bJson) {
        std::cout << strText << '\n';
        return EXIT_OK;
    }
    // The current profile as the program saved it at its last switch, and
    // the rule of automatic switching that chose it.
    Json profile = nullptr;
    if (StartUp(options, Access::ReadOnly)) profile = ToUtf8(CurrentProfileRecord().Settings[PS_PROFILE_NAME].strValue);
    Json rule = nullptr;
    if (const auto active = AskRunningProgram("auto active"); active && active->size() > 3 && active->rfind("ok ", 0) == 0)
        rule = active->substr(3);
    PrintJson({{"tooltip", strText}, {"profile", profile}, {"auto", rule}});
    return EXIT_OK;
}

} // namespace

int SwitchAndSendProfile(const Options& options, int nProfile) {
    if (!IsProfileVisible(nProfile))
        return Fail("profile " + std::to_string(nProfile + 1) +
                    " is hidden; add it in the program's profile list first (see 'tavrinctl profile list')");
    DeviceSession session(options);
    if (!session.Open() || !session.AskInfo() || !session.CheckPermitted()) return EXIT_FAILED;
    // The program's switch: the new profile becomes current and all of it goes out.
    if (std::string strWhy = session.Session().SwitchProfile(nProfile); !strWhy.empty()) return Fail(strWhy);
    return SendWholeProfile(session);
}

bool Options::IsVirtual() const {
    return pVirtualOption != nullptr && pVirtualOption->count() > 0;
}

void AddDeviceCommands(CLI::App& app, const Options& options, int& nExit) {
    app.add_subcommand("devices",
                       "List the mouse's HID interfaces: wired or receiver, input or feature, path and "
                       "report lengths")
        ->callback(Command(options, nExit, [&options] { return Devices(options); }));
    app.add_subcommand("info",
                       "Ask the mouse for its information and print sensor, battery, charge state and show "
                       "flag (a new sensor rewrites the settings and profiles as the program does); while "
                       "the program runs, its last answer from the mouse")
        ->callback([&options, &nExit] { InfoCommand(options, nExit); });
    app.add_subcommand("status", "Print the running program's tray tooltip: the battery from its last poll "
                                 "(nothing is sent to the mouse)")
        ->callback([&options, &nExit] { nExit = Status(options); });
    app.add_subcommand("apply", "Send the whole current profile to the mouse: buttons, DPI levels, colours, "
                                "polling, lift, debounce, lighting, power, wake-up and macros")
        ->callback(Command(
            options, nExit, [&options] { return Apply(options); }, Access::UsesMouse));
    app.add_subcommand("reset",
                       "Factory-reset the mouse, then reset the current profile (keeping its name) as the "
                       "program's reset button does")
        ->callback(Command(
            options, nExit, [&options] { return Reset(options); }, Access::UsesMouse));
    app.add_subcommand("watch",
                       "Print the mouse's own DPI and polling changes, and its battery every 21 s, until "
                       "interrupted; changes go into the current profile")
        ->callback(Command(
            options, nExit, [&options] { return Watch(options); }, Access::UsesMouse));
}

} // namespace ctl
