// One session with the mouse, behind every frontend (the window, tavrinctl,
// the instance channel): the start-up sequence, the link, the edits of the
// current profile and what they changed, the apply pass coalesced behind a
// deadline, the switch, import and reset of profiles, and when the files are
// written. It includes no Qt: the frontend's timer drives the deadlines it
// asks for, and everything runs on the frontend's thread.
#pragma once

#include "app/Settings.h"
#include "device/DeviceLink.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>

class IMouseSessionEvents {
public:
    virtual ~IMouseSessionEvents() = default;
    // An apply pass is due `delay` from now: the frontend calls ApplyNow()
    // then (a pass due again before that keeps the earlier time).
    virtual void ScheduleApply(std::chrono::milliseconds /*delay*/) {}
    // Changes wait to be written `delay` from now: the frontend calls
    // WriteDueSave() then.
    virtual void ScheduleSave(std::chrono::milliseconds /*delay*/) {}
    // The current profile, or which profile is current, changed: show it
    // (once per change, whatever the change was).
    virtual void OnProfileShown() {}
    // Profile `nProfile` became the current one (automatic switching keeps
    // the profile to return to).
    virtual void OnProfileSwitched(int /*nProfile*/) {}
    // A pass was queued (the frontend may show its progress).
    virtual void OnPassQueued(const PassResult& /*result*/) {}
    // The mouse took the factory reset (or it did not reach it: nothing
    // changed); `nResult` is how the current profile's reset was written.
    virtual void OnFactoryReset(bool /*bTaken*/, ProfileCommandResult /*nResult*/) {}
    // The files could not be written; `strWhy` is what the core logged. Told
    // once, until a save succeeds again.
    virtual void OnSaveFailed(const std::string& /*strWhy*/) {}

    // What the mouse told, as the link hears it.
    virtual void OnWindowPermission(bool /*bShow*/) {}
    virtual void OnBatteryChanged(int /*nBattery*/, int /*nChargeState*/) {}
    virtual void OnSensorChanged(uint16_t /*nSensorId*/, bool /*bWide*/) {}
    // The mouse changed its DPI level or rate itself; the profile holds it already.
    virtual void OnDeviceChange(int /*nDpiLevel*/, int /*nRateIndex*/) {}
    virtual void OnLastDeviceRemoved() {}
    virtual void OnPassFinished(bool /*bSentSomething*/) {}
};

// When the files are written.
enum class SavePolicy {
    // The program: some seconds after a change (at once on a switch), and
    // whatever is due at the end.
    Deferred,
    // tavrinctl: only when the frontend says, once the mouse has what they record.
    OnRequest,
};

// How soon an edit goes to the mouse.
enum class ApplyWhen {
    Soon, // with the edits that follow within 20 ms, in one pass
    Now,
    Held, // with the next pass (a slider still being dragged)
};

class CMouseSession final : private IDeviceLinkEvents {
public:
    static constexpr std::chrono::milliseconds ApplyDelay{20};
    static constexpr std::chrono::milliseconds SaveDelay{10000};

    CMouseSession(IHidAccess& access, IDispatcher& dispatcher, IMouseSessionEvents& events, SavePolicy policy);
    ~CMouseSession() override;
    CMouseSession(const CMouseSession&) = delete;
    CMouseSession& operator=(const CMouseSession&) = delete;

    // The start, after the files were loaded: the DPI tables of the stored
    // sensor, the window permission of the settings, the interfaces found
    // and hot-plug followed, and the first information request when the
    // mouse is there. The mouse is taken to hold the current profile unless
    // the session resyncs it: then all of it goes in the first pass.
    void Start(bool bAskMouse);
    // The link, for what the mouse told (battery, handles, answers) and for
    // driving it (hot-plug news, the poll, the trace).
    CDeviceLink& Link() { return *m_pLink; }
    const CDeviceLink& Link() const { return *m_pLink; }

    // The frontend edited the current profile (CurrentProfileRecord()):
    // what differs on the wire from before goes to the mouse, and the files
    // are written later. An edit that changed nothing sends nothing.
    void ProfileEdited(ApplyWhen when = ApplyWhen::Soon);
    // Names, visibility or other parts the mouse does not hold changed: written later.
    void ProfilesEdited();
    // The macro library was edited: buttons that play a macro take a fresh copy of it, sent now.
    void MacroLibraryEdited();
    // Everything the window shows goes again where it differs from what the
    // mouse holds (the window's Apply button), at once.
    void ApplyWholeProfile();
    // Forgets what the mouse holds: the next pass sends the whole profile
    // (a process that has just started knows nothing of the mouse).
    void ForgetMouseState() { m_pLink->ForgetShadows(); }

    // Whether the whole current profile goes to the mouse, in the background,
    // whenever it may hold something else: at the start, when a side of it
    // (the cable, the receiver) is plugged in again, after a resume from
    // sleep (the user's setting; off: the mouse is taken to hold it).
    void SetResyncMouse(bool bResync) { m_bResyncMouse = bResync; }
    bool ResyncsMouse() const { return m_bResyncMouse; }
    // The user's choice: in use at once and written to tavrin.ini. Empty, or
    // why the file does not hold it (it is in use all the same).
    std::string ChooseResyncMouse(bool bResync);
    // The computer resumed from sleep: the mouse may have lost or changed
    // what it held.
    void ResumedFromSleep();

    // Makes profile `nProfile` (0-based) current and sends every setting of
    // it the mouse does not hold yet. Empty, or why it was refused or not saved.
    std::string SwitchProfile(int nProfile);
    // A profile file into slot `nProfile`; the current one goes to the mouse.
    ProfileCommandResult ImportProfile(int nProfile, const std::string& strPath);
    // Queues the mouse's factory reset; once the mouse has taken it, the
    // current profile takes the factory defaults (its name kept) and the
    // mouse is taken to hold them. OnFactoryReset tells how it went.
    void FactoryReset();

    // The pass of everything edited since the last one.
    PassResult ApplyNow();
    // Edits recorded that no pass has sent yet.
    bool HasUnsentEdits() const;
    // A held edit goes out now, with those that follow within 20 ms.
    void ApplySoon() { RequestApply(ApplyWhen::Soon); }
    // Writes what waits to be written, if it differs from the files. Empty,
    // or why it could not be written (also told through OnSaveFailed).
    std::string WriteDueSave();
    // Writes now whatever differs from the files.
    std::string SaveNow();
    // Ends the session: what is due written, the link shut down.
    void Shutdown();

private:
    // IDeviceLinkEvents: the link's news, handled here and passed on.
    void OnWindowPermission(bool bShow) override { m_events.OnWindowPermission(bShow); }
    void OnBatteryChanged(int nBattery, int nChargeState) override { m_events.OnBatteryChanged(nBattery, nChargeState); }
    void OnSensorChanged(uint16_t nSensorId, bool bWide) override;
    void OnSaveFailed() override;
    void OnDeviceChange(int nDpiLevel, int nRateIndex) override;
    void OnApplyRequested() override { RequestApply(ApplyWhen::Soon); }
    void OnLastDeviceRemoved() override { m_events.OnLastDeviceRemoved(); }
    void OnMouseSideAppeared() override;
    void OnPassFinished(bool bSentSomething) override { m_events.OnPassFinished(bSentSomething); }
    void OnRefresh() override { m_events.OnProfileShown(); }

    // Marks `nGroups` (bits of ChangeBit) for the next pass.
    void Mark(uint8_t nGroups);
    void RequestApply(ApplyWhen when);
    void RequestSave();
    // What the current profile is from now on compared with.
    void Remember() { m_recorded = CurrentProfileRecord(); }
    void RememberSaved();
    void TellSaveFailed(const std::string& strWhy);

    IMouseSessionEvents& m_events;
    SavePolicy m_policy;
    bool m_bSaveDue = false;
    bool m_bShutDown = false;
    bool m_bEditsHeld = false; // edits recorded without a pass asked for (ApplyWhen::Held)
    bool m_bSaveFailing = false; // told once, until a save succeeds again
    bool m_bResyncMouse = false;
    Profile m_recorded; // the current profile as of the last recorded edit
    std::array<Profile, PROFILE_COUNT> m_savedProfiles;
    std::array<SettingsPair, SETTINGS_PAIR_COUNT> m_savedSettings;
    std::unique_ptr<CDeviceLink> m_pLink; // last: its threads report to the members above
};
