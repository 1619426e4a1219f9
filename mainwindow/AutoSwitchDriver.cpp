#include "mainwindow/AutoSwitchDriver.h"

#include "app/ProcessNames.h"

#include <algorithm>

CAutoSwitchDriver::CAutoSwitchDriver(std::function<void(int)> switchTo) : m_switchTo(std::move(switchTo)) {
    m_scanTimer.setInterval(2000); // a process started is noticed within 2 s
    QObject::connect(&m_scanTimer, &QTimer::timeout, [this] { Scan(); });
}

void CAutoSwitchDriver::Start(const std::string& strSettingsPath, OwnSettings settings,
                              std::function<int()> currentProfile) {
    m_strSettingsPath = strSettingsPath;
    m_currentProfile = std::move(currentProfile);
    m_settings = std::move(settings);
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
    const std::optional<int> nSwitch = m_switcher.Update(m_settings.autoSwitch, m_scene, m_currentProfile());
    if (!nSwitch) return;
    m_bSwitching = true;
    m_switchTo(*nSwitch);
    m_bSwitching = false;
    if (!m_settings.autoSwitch.bNotify || !m_notice) return;
    m_notice(*nSwitch, m_switcher.ActiveRule());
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
