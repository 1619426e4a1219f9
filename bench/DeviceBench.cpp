// The device link's costs: composing an apply pass, the time from
// ApplyPendingChanges to the last report the (virtual) mouse receives next
// to the floor the 60 ms gaps set, and how long the calling thread is held.
#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "bench/ScratchFolder.h"
#include "device/DeviceLink.h"
#include "device/virtual/VirtualMouse.h"
#include "macros/MacroLibrary.h"
#include "model/ButtonCodes.h"
#include "model/ProfileCommands.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A data folder, the default profiles, and five library macros of 100
// actions bound to the five buttons.
void Prepare() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    static CScratchFolder scratch("tavrin-device-bench");
    InitAppFolders(scratch.Path());
    InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", g_AppFolders.strConfigFolder, "EN");
    LoadLanguage(g_AppFolders.strConfigFolder, 1.0F);
    LoadSettingsAndProfiles();
    BuildDpiTable(SensorId, g_DpiTables);
}

void BindMacros() {
    g_MacroLibrary.ClearLibrary();
    for (int k = 0; k < PROFILE_BUTTON_COUNT; ++k) {
        MacroLocation selection;
        g_MacroLibrary.CreateMacro(u"m" + FormatDecimal(k), selection);
        MacroKey& macro = *g_MacroLibrary.ItemAt(selection)->pMacro;
        for (int i = 0; i < 100; ++i)
            macro.InsertAction(
                i, i % 2 == 0 ? MacroAction::Key(static_cast<uint8_t>(0x41 + (i + k) % 26), i % 4 == 2)
                              : MacroAction::Delay(static_cast<uint32_t>(5 * i)));
        macro.MacroCommandActionNum = 50;
        AssignKeyFunction(k, u"m", {0x90, 0, 0}, &macro);
    }
}

void UnbindMacros() {
    ResetProfile(GetCurrentProfile());
    g_MacroLibrary.ClearLibrary();
}

struct Rig {
    CVirtualMouse mouse;
    CQueueDispatcher dispatcher;
    IDeviceLinkEvents events;
    CDeviceLink link{mouse, dispatcher, events};
    Rig() {
        link.RegisterForDeviceChanges();
        link.SetWindowAllowed(true);
        link.EnumerateDevices();
        link.PrimeShadows();
        link.DropQueuedReports();
        // The scan marked everything; start from a link with nothing pending.
        link.ClearChangeFlags();
    }
    void Wait() {
        bool bDone = false;
        link.AfterQueuedReports([&bDone] { bDone = true; });
        while (!bDone) dispatcher.WaitAndRun(50ms);
    }
};

void AllDirty(CDeviceLink& link) {
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake}) link.MarkChanged(change);
}

// (1) Composing a pass that sends everything: every payload and five macro
// images of 100 actions (the reports are dropped, not sent).
void BM_ComposeFullPass(benchmark::State& state) {
    Prepare();
    BindMacros();
    Rig rig;
    for (auto _ : state) {
        rig.link.ForgetShadows();
        AllDirty(rig.link);
        benchmark::DoNotOptimize(rig.link.ApplyPendingChanges());
        state.PauseTiming();
        rig.link.DropQueuedReports();
        state.ResumeTiming();
    }
    UnbindMacros();
}
BENCHMARK(BM_ComposeFullPass)->Unit(benchmark::kMicrosecond);

// (1) A pass in which nothing changed.
void BM_ComposeUnchangedPass(benchmark::State& state) {
    Prepare();
    BindMacros();
    Rig rig;
    for (auto _ : state) {
        AllDirty(rig.link);
        benchmark::DoNotOptimize(rig.link.ApplyPendingChanges());
        state.PauseTiming();
        rig.link.DropQueuedReports();
        state.ResumeTiming();
    }
    UnbindMacros();
}
BENCHMARK(BM_ComposeUnchangedPass)->Unit(benchmark::kMicrosecond);

// (2) and (3): from ApplyPendingChanges to the last report received, next to
// the floor of 60 ms x (reports - 1); and the longest the calling thread is
// held (the call itself, and each piece of work posted back to it).
void BM_EndToEnd(benchmark::State& state) {
    Prepare();
    const bool bWhole = state.range(0) != 0;
    Rig rig;
    double fOverheadMs = 0;
    double fFloorMs = 0;
    double fMaxBlockedUs = 0;
    size_t nReports = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(100ms); // the gap after the previous pass is not this pass's time
        rig.mouse.ClearReceivedReports();
        if (bWhole) {
            rig.link.ForgetShadows();
            AllDirty(rig.link);
        } else {
            CurrentProfileRecord().PollingRateValue[0] ^= 1;
            rig.link.MarkChanged(Change::Settings);
        }
        const auto t0 = Clock::now();
        rig.link.ApplyPendingChanges();
        const auto tReturned = Clock::now();
        fMaxBlockedUs =
            std::max(fMaxBlockedUs, std::chrono::duration<double, std::micro>(tReturned - t0).count());
        bool bDone = false;
        rig.link.AfterQueuedReports([&bDone] { bDone = true; });
        while (!bDone) {
            rig.dispatcher.WaitAndRun(1ms);
        }
        const auto reports = rig.mouse.ReceivedReports();
        nReports = reports.size();
        const double fElapsedMs = std::chrono::duration<double, std::milli>(reports.back().time - t0).count();
        fFloorMs = 60.0 * static_cast<double>(nReports - 1);
        fOverheadMs = std::max(fOverheadMs, fElapsedMs - fFloorMs);
        state.SetIterationTime(fElapsedMs / 1000.0);
    }
    state.counters["reports"] = static_cast<double>(nReports);
    state.counters["floor_ms"] = fFloorMs;
    state.counters["worst_overhead_ms"] = fOverheadMs;
    state.counters["caller_blocked_max_us"] = fMaxBlockedUs;
    state.SetLabel(bWhole ? "whole profile" : "one report");
}
BENCHMARK(BM_EndToEnd)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
