// Automatic profile switching in the running program: the rules of
// tavrin.ini, a scan of the running processes every 2 s while a process rule
// exists, the focused window's names as a focus watcher reports them, and
// the switch through the same path as a choice in the profile list.
#pragma once

#include "app/OwnSettings.h"
#include "app/ProcessNames.h"
#include "model/AutoSwitch.h"

#include <QTimer>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CAutoSwitchDriver {
public:
    // `switchTo` switches to a profile as the profile list does; `importInto`
    // reads a profile file into a profile slot as an import does (true when
    // it was taken), for rules that name a library profile.
    using ImportInto = std::function<bool(int nSlot, const std::string& strPath)>;
    explicit CAutoSwitchDriver(std::function<void(int)> switchTo, ImportInto importInto = {});
    // Starts watching with the settings read from `strSettingsPath` (edits
    // are saved there). A profile a library rule had loaded into when the
    // program last ended gets its own settings back first.
    void Start(const std::string& strSettingsPath, OwnSettings settings, std::function<int()> currentProfile);
    // Whether the focused window can be followed here (window rules work),
    // and whether it needs our GNOME Shell extension enabled first.
    void SetFocusWatched(bool bWatched, bool bNeedsExtension) {
        m_bFocusWatched = bWatched;
        m_bNeedsExtension = bNeedsExtension;
    }
    bool IsFocusWatched() const { return m_bFocusWatched; }
    bool NeedsExtension() const { return m_bNeedsExtension; }
    // The focused window's names (empty: none, or one of our own windows).
    void SetFocusedNames(std::vector<std::string> names);
    // Every profile switch; one the user made becomes the profile to return to.
    void OnProfileSwitched(int nProfile);
    // An edit from tavrinctl ("add ...", "remove N", "on", "off"), saved at
    // once; empty when done, else why not.
    std::string Edit(std::string_view strEdit);
    // The rule that chose the current profile, as tavrin.ini writes it; empty when none.
    std::string ActiveRuleText() const;
    // Looks at the processes and the focus now (the timer does it every 2 s).
    void Scan();
    const AutoSwitchSettings& Settings() const { return m_settings.autoSwitch; }
    // The windows (their first name) that had the focus lately, the latest first.
    const std::vector<std::string>& RecentWindowNames() const { return m_recentWindows; }
    // Told after each switch a rule made (the rule; none: back to the user's
    // profile) while notifications are on.
    using SwitchNotice = std::function<void(int nProfile, const AutoRule* pRule)>;
    void SetSwitchNotice(SwitchNotice notice) { m_notice = std::move(notice); }
    // Told (and logged) when a library rule's profile could not be loaded or
    // a profile's own settings could not be given back.
    void SetFailureNotice(std::function<void(const std::string&)> notice) { m_failure = std::move(notice); }

private:
    void Evaluate();
    void ArmTimer();
    // Library profile `strName` into slot `nSlot`, the slot's own profile kept aside.
    void LoadForRule(int nSlot, const std::string& strName);
    // The slot's own profile back; what was edited in the library profile
    // `strName` meanwhile goes to the library.
    void RestoreAfterRule(int nSlot, const std::string& strName);
    void Fail(const std::string& strWhy);

    std::function<void(int)> m_switchTo;
    ImportInto m_importInto;
    std::function<int()> m_currentProfile;
    std::string m_strSettingsPath;
    OwnSettings m_settings;
    CAutoSwitcher m_switcher;
    AutoSwitchScene m_scene;
    CProcessScanner m_processes;
    QTimer m_scanTimer;
    bool m_bSwitching = false;
    bool m_bFocusWatched = false;
    bool m_bNeedsExtension = false;
    std::vector<std::string> m_recentWindows;
    SwitchNotice m_notice;
    std::function<void(const std::string&)> m_failure;
};
