// The link to the mouse: finding its interfaces and following hot-plug,
// the reader threads, the apply pass that sends only what changed (with the
// shadows of what the mouse holds), the information request and the mouse's
// own change reports. It owns all of that state; the window (or tavrinctl)
// drives it from one thread, the owner's, and hears back through the events
// below, which always arrive on the owner's thread.
#pragma once

#include "device/ButtonUpload.h"
#include "device/DeviceStatus.h"
#include "device/Dispatcher.h"
#include "device/HidAccess.h"
#include "device/ReportSender.h"
#include "device/SettingCommands.h"
#include "model/ProfileStore.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class IDeviceLinkEvents {
public:
    virtual ~IDeviceLinkEvents() = default;
    // The mouse's show flag permits the window (show it in front) or, when
    // it had shown it, withdraws it (minimise it).
    virtual void OnWindowPermission(bool /*bShow*/) {}
    virtual void OnBatteryChanged(int /*nBattery*/, int /*nChargeState*/) {}
    // The mouse has another sensor: settings and profiles were rewritten and
    // the DPI tables rebuilt.
    virtual void OnSensorChanged(uint16_t /*nSensorId*/, bool /*bWide*/) {}
    // Files the link wrote could not all be written (the reason is in the log).
    virtual void OnSaveFailed() {}
    // The mouse changed its DPI level or rate: the current profile holds it
    // already; show the display and refresh (the shadows are primed after).
    virtual void OnDeviceChange(int /*nDpiLevel*/, int /*nRateIndex*/) {}
    // A scan asks for an apply pass 20 ms from now.
    virtual void OnApplyRequested() {}
    // The last mouse device went.
    virtual void OnLastDeviceRemoved() {}
    // A side of the mouse (the cable or the receiver) that was not there is
    // found (plugged in, or its interface came back): it may hold anything.
    virtual void OnMouseSideAppeared() {}
    // The last report of a pass (or query) has left.
    virtual void OnPassFinished(bool /*bSentSomething*/) {}
    virtual void OnRefresh() {}
};

struct PassResult {
    bool bSentSomething = false;
    // A long pass (more than one report: apply, a profile switch, a factory
    // reset) that did not follow a scan; a single report shows no box.
    bool bShowProgress = false;
};

constexpr int MAX_PROBED_INTERFACES = 150;

class CDeviceLink {
public:
    using TraceSink = std::function<void(const std::string&)>; // one trace line, without a line feed

    CDeviceLink(IHidAccess& access, IDispatcher& dispatcher, IDeviceLinkEvents& events,
                IProfileStore& profiles = ProcessProfileStore());
    ~CDeviceLink();
    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    // Report trace: "T > HEX" sent, "T < HEX" read back, "T i HEX" input.
    void SetTraceSink(TraceSink sink);

    void RegisterForDeviceChanges();
    void EnumerateDevices();
    // News from the HID layer's change descriptor.
    void HandleHidChanges();
    PassResult ApplyPendingChanges();
    void PrimeShadows();
    // Forgets what the mouse holds, so the next pass sends everything.
    void ForgetShadows();
    // The whole profile goes again in a pass 20 ms from now, without a
    // progress box (the mouse may hold anything: a resume from sleep).
    void ResendWholeProfile();
    void QueryDeviceInfo();
    // False when no mouse is there to take it (nothing queued).
    bool SendFactoryReset();
    // Drops the reports that have not left yet (passes still finish).
    void DropQueuedReports() { m_sender.DropQueued(); }
    // Runs `done` on the owner's thread once everything queued so far has left.
    void AfterQueuedReports(std::function<void()> done);
    // The once-a-second poll step of the window's timer.
    void PollTick();
    // Stops the reader threads and the sender and closes the handles.
    void Shutdown();

    // The owner changed part of the current profile: the next pass sends it.
    void MarkChanged(Change change);
    bool IsChanged(Change change) const;
    void ClearChangeFlags() { m_nChanges = 0; }

    // Whether the mouse permits the window and sending (a pass sends nothing
    // while it does not); the answers of the mouse change it from then on.
    void SetWindowAllowed(bool bAllowed) { m_bWindowAllowed = bAllowed; }
    // The program's start: the settings permit the window, and the mouse is
    // taken to show it, until its first answer says otherwise.
    void SetStartPermission(bool bAllowed) { m_bWindowAllowed = m_bDeviceShowFlag = bAllowed; }
    bool IsWindowAllowed() const { return m_bWindowAllowed; }
    bool DeviceShowFlag() const { return m_bDeviceShowFlag; }

    bool IsConnected() const { return m_bConnected; }
    bool HasWiredHandle() const;
    bool HasReceiverHandle() const;
    int Battery() const { return m_nBattery; }
    int ChargeState() const { return m_nChargeState; }
    uint8_t SensorCode() const { return m_nSensorCode; }
    int DeviceDpiLevel() const { return m_nDeviceDpiLevel; }
    void SetDeviceDpiLevel(int nLevel) { m_nDeviceDpiLevel = nLevel; }
    bool HasAnswered() const { return m_bAnswered; }
    // Reports and information requests that did not reach the mouse since
    // the link started (counted on the owner's thread, before the marker of
    // their pass runs).
    size_t UndeliveredReports() const { return m_nUndelivered; }
    uint8_t NextSequence() const { return m_sender.NextSequence(); }
    void SetNextSequence(uint8_t nSequence) { m_sender.SetNextSequence(nSequence); }
    int PollCounter() const { return m_nPollCounter; }
    void ResetPollCounter() { m_nPollCounter = 0; }
    bool IsReaderActive(bool bWired) const { return (bWired ? m_wiredReader : m_receiverReader).bActive; }

    // Handlers of what the threads learn; public so that tests and fuzzers
    // can feed them directly (they run on the owner's thread).
    void HandleDeviceInfo(const Report& answer);
    void HandleInputReport(std::span<const uint8_t> report);

private:
    struct Reader {
        bool bActive = false;
        std::string strInputPath;
        int nInputIndex = -1;
        bool bSeen = false;        // the scan found strInputPath
        std::string strCandidate;  // another input interface of this side the scan found
        int nCandidate = -1;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> pStop;
        std::shared_ptr<IHidDevice> pDevice; // woken through CancelRead when the reader must stop
    };
    struct FeatureSide {
        bool bFound = false;
        std::string strPath;
        int nIndex = -1;
        std::string strCandidate; // another feature interface of this side the scan found
        int nCandidate = -1;
        std::shared_ptr<IHidDevice> pHandle;
    };

    void Probe(int nIndex, const HidInterfaceInfo& info);
    void StartReader(bool bWired, uint16_t nProduct);
    void StopReader(Reader& reader);
    void OpenFeature(FeatureSide& side, uint16_t nProduct);
    // After a scan: a remembered interface the scan did not find, while
    // another of its kind is there, is replaced by that one.
    void FollowMovedInterfaces(bool bWired);
    std::shared_ptr<IHidDevice> ChooseDevice() const;
    void HandleLostReports(size_t nLost);
    bool AnyHandle() const;
    // One trace line: the kind, the bytes, stamped with `tAt`.
    void Trace(char cKind, std::span<const uint8_t> bytes, std::chrono::steady_clock::time_point tAt);

    // The senders of one pass append their jobs.
    void SendKeyMap(std::deque<SendJob>& jobs, bool& bSent);
    // The setting commands of the marked groups that differ from what the mouse holds.
    void SendCommands(std::deque<SendJob>& jobs, bool& bSent);
    void SendMacros(bool bSend, std::deque<SendJob>* pJobs, bool& bSent);

    IHidAccess& m_access;
    IDispatcher& m_dispatcher;
    IDeviceLinkEvents& m_events;
    IProfileStore& m_profiles;

    uint8_t m_nChanges = 0; // a bit for each Change
    bool m_bWindowAllowed = false;
    bool m_bDeviceShowFlag = false;
    bool m_bShownByDevice = false;
    bool m_bConnected = false;
    bool m_bWiredFound = false;
    bool m_bReceiverFound = false;
    bool m_bFirstQueryPending = true;
    bool m_bSuppressProgress = false;
    bool m_bAnswered = false;
    std::vector<std::string> m_removedNodes; // removed since the last scan: handles there are opened afresh
    bool m_bResendPending = false; // reports were lost while the mouse stayed: send again
    size_t m_nUndelivered = 0;
    FeatureSide m_wired;
    FeatureSide m_receiver;
    Reader m_wiredReader;
    Reader m_receiverReader;
    mutable std::mutex m_handleMutex; // the sender thread picks a handle while scans change them

    int m_nBattery = 10;
    int m_nChargeState = 0;
    uint8_t m_nSensorCode = 0;
    int m_nDeviceDpiLevel = 2;
    int m_nPollCounter = 0;

    // What the mouse is believed to hold; empty = not known.
    std::optional<KeyMap> m_keyShadow;
    std::vector<std::optional<CommandPayload>> m_commandShadows; // a row of SettingCommands() each
    std::map<int, MacroImage> m_macroShadows;

    std::mutex m_traceMutex;
    TraceSink m_trace;
    std::chrono::steady_clock::time_point m_tStart;
    std::shared_ptr<bool> m_pAlive; // posted work checks it: nothing runs after the link is gone

    CReportSender m_sender; // last: its thread uses everything above
};
