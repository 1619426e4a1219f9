#include "mainwindow/AutoSwitchDriver.h"

#include "app/Log.h"
#include "app/ProcessNames.h"
#include "model/Profile.h"
#include "model/ProfileLibrary.h"

#include <algorithm>

CAutoSwitchDriver::CAutoSwitchDriver(std::function<void(int)> switchTo, ImportInto importInto)
    : m_switchTo(std::move(switchTo)), m_importInto(std::move(importInto)) {
    m_scanTimer.setInterval(2000); // a process started is noticed within 2 s
    QObject::connect(&m_scanTimer, &QTimer::timeout, [this] { Scan(); });
}

void CAutoSwitchDriver::Start(const std::string& strSettingsPath, OwnSettings settings,
                              std::function<int()> currentProfile) {
    m_strSettingsPath = strSettingsPath;
    m_currentProfile = std::move(currentProfile);
    m_settings = std::move(settings);
    // The program ended while a library rule applied: the slot holds the
    // library profile under its name.
    for (int nSlot = 0; nSlot < PROFILE_COUNT; ++nSlot)
        if (HasKeptSlot(nSlot))
            RestoreAfterRule(nSlot, ToUtf8(ProfileTable[static_cast<size_t>(nSlot)].Settings[PS_PROFILE_NAME].strValue));
    ArmTimer();
    Scan();
}

void CAutoSwitchDriver::ArmTimer() {
    // /proc is read only while a process rule can switch something.
    const auto& rules = m_settings.autoSwitch.rules;
    const bool bProcessRules =
        m_settings.autoSwitch.bEnabled && std::any_of(rules.begin(), rules.end(), [](const AutoRule& rule) {
            return rule.nKind == AutoRuleKind::Process;
        });
    if (bProcessRules && !m_scanTimer.isActive()) m_scanTimer.start();
    if (!bProcessRules) {
        m_scanTimer.stop();
        m_scene.processes.clear();
    }
}

void CAutoSwitchDriver::Scan() {
    if (m_scanTimer.isActive()) {
        std::vector<std::string> wanted;
        for (const AutoRule& rule : m_settings.autoSwitch.rules)
            if (rule.nKind == AutoRuleKind::Process) wanted.push_back(rule.strMatch);
        m_scene.processes = m_processes.Running(wanted);
    }
    Evaluate();
}

void CAutoSwitchDriver::SetFocusedNames(std::vector<std::string> names) {
    if (names == m_scene.focusedNames) return;
    if (!names.empty()) {
        std::erase(m_recentWindows, names.front());
        m_recentWindows.insert(m_recentWindows.begin(), names.front());
        if (m_recentWindows.size() > 8) m_recentWindows.pop_back();
    }
    m_scene.focusedNames = std::move(names);
    Evaluate();
}

void CAutoSwitchDriver::Evaluate() {
    if (!m_currentProfile) return;
    const AutoSwitchStep step = m_switcher.Update(m_settings.autoSwitch, m_scene, m_currentProfile());
    if (step.nRestore) RestoreAfterRule(*step.nRestore, step.strRestoreFrom);
    if (step.nSwitch) {
        m_bSwitching = true;
        m_switchTo(*step.nSwitch);
        m_bSwitching = false;
    }
    if (!step.strLoad.empty()) LoadForRule(m_currentProfile(), step.strLoad);
    if (!step.nSwitch && step.strLoad.empty()) return;
    if (!m_settings.autoSwitch.bNotify || !m_notice) return;
    m_notice(m_currentProfile(), m_switcher.ActiveRule());
}

void CAutoSwitchDriver::LoadForRule(int nSlot, const std::string& strName) {
    if (!m_importInto) return;
    if (!KeepSlotAside(nSlot)) {
        Fail("the library profile '" + strName + "' was not loaded: profile " + std::to_string(nSlot + 1) +
             " could not be kept aside in " + KeptSlotPath(nSlot));
        return;
    }
    if (!m_importInto(nSlot, ProfileLibraryPath(strName))) {
        Fail("the library profile '" + strName + "' could not be loaded into profile " + std::to_string(nSlot + 1));
        DropKeptSlot(nSlot);
    }
}

void CAutoSwitchDriver::RestoreAfterRule(int nSlot, const std::string& strName) {
    if (!m_importInto || !HasKeptSlot(nSlot)) return; // nothing was loaded
    Profile library;
    const Profile& loaded = ProfileTable[static_cast<size_t>(nSlot)];
    if (ReadLibraryProfile(strName, library) == LibraryResult::Done && !(library == loaded) &&
        SaveToLibrary(nSlot, strName, true) != LibraryResult::Done)
        Fail("what was changed in the library profile '" + strName + "' could not be saved in the library");
    if (m_importInto(nSlot, KeptSlotPath(nSlot))) DropKeptSlot(nSlot);
    else Fail("profile " + std::to_string(nSlot + 1) + " could not be given back; it is kept in " + KeptSlotPath(nSlot));
}

void CAutoSwitchDriver::Fail(const std::string& strWhy) {
    LogMessage(LogLevel::Error, strWhy);
    if (m_failure) m_failure(strWhy);
}

void CAutoSwitchDriver::OnProfileSwitched(int nProfile) {
    if (!m_bSwitching) m_switcher.ManualSwitch(nProfile);
}

std::string CAutoSwitchDriver::Edit(std::string_view strEdit) {
    // The rules as the file holds them now: an edit by hand since the start
    // is the list this edit applies to (and is not undone by it).
    OwnSettings settings = LoadOwnSettings(m_strSettingsPath);
    std::string strWhy = EditAutoSwitch(settings.autoSwitch, strEdit);
    if (!strWhy.empty()) return strWhy;
    if (!SaveOwnSettings(m_strSettingsPath, settings)) return "the rules could not be saved in " + m_strSettingsPath;
    m_settings = std::move(settings);
    ArmTimer();
    Scan();
    return {};
}

std::string CAutoSwitchDriver::ActiveRuleText() const {
    const AutoRule* pRule = m_switcher.ActiveRule();
    return pRule != nullptr ? FormatAutoRule(*pRule) : std::string();
}
