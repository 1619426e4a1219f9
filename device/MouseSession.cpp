#include "device/MouseSession.h"

#include "app/Log.h"
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "device/DpiTable.h"
#include "model/ButtonCodes.h"

#include <algorithm>
#include <utility>

CMouseSession::CMouseSession(IHidAccess& access, IDispatcher& dispatcher, IMouseSessionEvents& events,
                             SavePolicy policy)
    : m_events(events), m_policy(policy),
      m_pLink(std::make_unique<CDeviceLink>(access, dispatcher, static_cast<IDeviceLinkEvents&>(*this))) {}

CMouseSession::~CMouseSession() {
    m_pLink->Shutdown(); // no news of the link's threads after this
}

void CMouseSession::Start(bool bAskMouse) {
    BuildDpiTable(SensorId, g_DpiTables);
    RememberSaved();
    Remember();
    m_pLink->SetStartPermission(GetNeedPassword() == 0);
    m_pLink->RegisterForDeviceChanges();
    m_pLink->PrimeShadows();
    // A process that has just started cannot know what the mouse holds (it
    // was set elsewhere, reset, or plugged in as the program started).
    if (m_bResyncMouse) m_pLink->ForgetShadows();
    m_pLink->EnumerateDevices();
    if (bAskMouse && m_pLink->IsConnected()) m_pLink->QueryDeviceInfo();
}

void CMouseSession::Mark(uint8_t nGroups) {
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake, Change::MacroCopies})
        if ((nGroups & ChangeBit(change)) != 0) m_pLink->MarkChanged(change);
}

bool CMouseSession::HasUnsentEdits() const {
    for (Change change : {Change::Keys, Change::Settings, Change::Power, Change::Wake})
        if (m_pLink->IsChanged(change)) return true;
    return false;
}

void CMouseSession::RequestApply(ApplyWhen when) {
    switch (when) {
    case ApplyWhen::Held:
        return; // goes with the next pass
    case ApplyWhen::Soon:
        m_events.ScheduleApply(ApplyDelay);
        return;
    case ApplyWhen::Now:
        ApplyNow();
        return;
    }
}

void CMouseSession::RequestSave() {
    m_bSaveDue = true;
    if (m_policy == SavePolicy::Deferred) m_events.ScheduleSave(SaveDelay);
}

void CMouseSession::RememberSaved() {
    m_savedProfiles = ProfileTable;
    m_savedSettings = g_SettingsPairs;
}

void CMouseSession::ProfileEdited(ApplyWhen when) {
    const Profile& current = CurrentProfileRecord();
    const bool bEdited = !(current == m_recorded);
    const uint8_t nGroups = ChangedGroups(m_recorded, current, g_DpiTables);
    Remember();
    Mark(nGroups);
    if (bEdited) RequestSave();
    m_events.OnProfileShown();
    // A macro's content is not in the groups: any edit runs a pass, which
    // sends the macros that differ from what the mouse holds; so do edits
    // held back before (a slider let go).
    if (when == ApplyWhen::Held) {
        m_bEditsHeld = m_bEditsHeld || bEdited;
        return;
    }
    if (bEdited || when == ApplyWhen::Now || std::exchange(m_bEditsHeld, false)) RequestApply(when);
}

void CMouseSession::ProfilesEdited() {
    RequestSave();
    m_events.OnProfileShown();
}

void CMouseSession::MacroLibraryEdited() {
    Mark(ChangeBit(Change::MacroCopies));
    const auto& keys = CurrentProfileRecord().Keys;
    if (std::any_of(keys.begin(), keys.end(), [](const KeyAssignment& key) { return key.KeyValue[0] == FK_MACRO; })) {
        Mark(ChangeBit(Change::Keys));
        ApplyNow();
    }
    m_events.OnProfileShown();
}

void CMouseSession::ApplyWholeProfile() {
    Mark(WHOLE_PROFILE_CHANGES);
    ApplyNow();
}

std::string CMouseSession::ChooseResyncMouse(bool bResync) {
    m_bResyncMouse = bResync;
    if (SaveResyncMouse(OwnSettingsPath(), bResync)) return {};
    const std::string strWhy = LastLoggedError();
    return strWhy.empty() ? OwnSettingsPath() + " could not be written" : strWhy;
}

void CMouseSession::ResumedFromSleep() {
    if (m_bResyncMouse) m_pLink->ResendWholeProfile();
}

void CMouseSession::OnMouseSideAppeared() {
    // The scan that found it has marked every group and asked for a pass.
    if (m_bResyncMouse) m_pLink->ForgetShadows();
}

std::string CMouseSession::SwitchProfile(int nProfile) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT)
        return "there is no profile " + std::to_string(nProfile + 1) + " (profiles are 1 to 5)";
    if (!IsProfileVisible(nProfile))
        return "profile " + std::to_string(nProfile + 1) + " is hidden; add it in the profile list first";
    ::SwitchProfile(nProfile);
    // Every per-profile setting of the new profile: what the mouse does not
    // hold of it goes out (buttons, settings, power saving and wake-up).
    Remember();
    Mark(WHOLE_PROFILE_CHANGES);
    m_bSaveDue = true;
    // The program writes it at once: tavrinctl and scripts read the current
    // profile from the files (tavrinctl writes once the mouse has it).
    const std::string strWhy = m_policy == SavePolicy::Deferred ? SaveNow() : std::string();
    m_events.OnProfileSwitched(nProfile);
    m_events.OnProfileShown();
    RequestApply(ApplyWhen::Soon);
    if (strWhy.empty()) return {};
    return "switched to profile " + std::to_string(nProfile + 1) + ", but it could not be saved: " + strWhy;
}

ProfileCommandResult CMouseSession::ImportProfile(int nProfile, const std::string& strPath) {
    const ProfileCommandResult nResult = ::ImportProfile(nProfile, strPath);
    if (nResult == ProfileCommandResult::RefusedBadFile || nResult == ProfileCommandResult::BadIndex) return nResult;
    if (nResult == ProfileCommandResult::Done) RememberSaved();
    else RequestSave();
    if (nProfile == GetCurrentProfile()) {
        // The current profile was replaced: all of it goes where the mouse differs.
        Remember();
        Mark(WHOLE_PROFILE_CHANGES);
        RequestApply(ApplyWhen::Soon);
    }
    m_events.OnProfileShown();
    return nResult;
}

void CMouseSession::FactoryReset() {
    const size_t nBefore = m_pLink->UndeliveredReports();
    if (!m_pLink->SendFactoryReset()) { // no mouse: nothing changes
        m_events.OnFactoryReset(false, ProfileCommandResult::Done);
        return;
    }
    m_pLink->ResetPollCounter();
    PassResult result;
    result.bSentSomething = true;
    result.bShowProgress = true;
    m_events.OnPassQueued(result);
    // The profile follows the mouse only once the mouse has taken the reset.
    m_pLink->AfterQueuedReports([this, nBefore] {
        if (m_pLink->UndeliveredReports() != nBefore) {
            m_events.OnFactoryReset(false, ProfileCommandResult::Done);
            return;
        }
        const ProfileCommandResult nResult = ResetProfileKeepName(GetCurrentProfile());
        if (nResult == ProfileCommandResult::Done) RememberSaved();
        else RequestSave();
        m_pLink->PrimeShadows(); // the mouse holds its defaults, as the profile now does
        m_pLink->ClearChangeFlags();
        Remember();
        m_events.OnProfileShown();
        m_events.OnFactoryReset(true, nResult);
    });
}

PassResult CMouseSession::ApplyNow() {
    const PassResult result = m_pLink->ApplyPendingChanges();
    m_events.OnPassQueued(result);
    return result;
}

std::string CMouseSession::WriteDueSave() {
    if (!m_bSaveDue) return {};
    return SaveNow();
}

std::string CMouseSession::SaveNow() {
    m_bSaveDue = false;
    if (ProfileTable == m_savedProfiles && g_SettingsPairs == m_savedSettings) return {};
    if (SaveSettingsAndProfiles()) {
        RememberSaved();
        m_bSaveFailing = false;
        return {};
    }
    std::string strWhy = LastLoggedError(); // what the core logged of the failure
    if (strWhy.empty()) strWhy = "the files could not be written";
    TellSaveFailed(strWhy);
    return strWhy;
}

void CMouseSession::Shutdown() {
    if (m_bShutDown) return;
    m_bShutDown = true;
    if (m_policy == SavePolicy::Deferred) WriteDueSave();
    m_pLink->Shutdown();
}

void CMouseSession::OnSensorChanged(uint16_t nSensorId, bool bWide) {
    // The link had the files rewritten for the new sensor.
    RememberSaved();
    Remember();
    m_events.OnSensorChanged(nSensorId, bWide);
    m_events.OnProfileShown();
}

void CMouseSession::OnSaveFailed() {
    TellSaveFailed("the settings and profiles for the mouse's sensor could not all be written");
}

void CMouseSession::TellSaveFailed(const std::string& strWhy) {
    if (std::exchange(m_bSaveFailing, true)) return; // told once, until a save succeeds again
    m_events.OnSaveFailed(strWhy);
}

void CMouseSession::OnDeviceChange(int nDpiLevel, int nRateIndex) {
    // The mouse changed it itself: the profile holds it and the mouse is
    // known to hold it; only the files are behind.
    Remember();
    RequestSave();
    m_events.OnDeviceChange(nDpiLevel, nRateIndex);
}
