// The profile button and list: switching profiles, and the list's context
// menu (import, export, rename, hide, the rules, the profile library) and
// its add row.
#pragma once

#include "mainwindow/MainSection.h"

#include <QString>
#include <string>

struct Profile;
class CAutoSwitchDriver;

class CProfileSection : public CMainSection {
public:
    CProfileSection(CDlgBase& dlg, CMouseSession& session, CAutoSwitchDriver& autoSwitch)
        : CMainSection(dlg, session), m_autoSwitch(autoSwitch) {}
    void Create() override;
    void Refresh(const Profile& current) override;

private:
    void OpenList();
    // Empty, or why the switch could not be saved (told in the window too).
    std::string SwitchToShown(int nPosition);
    void RunAction(int nAction, int nProfile);
    void RenameAction(int nProfile);
    void AddAction();

    CAutoSwitchDriver& m_autoSwitch; // the rules window
};

// A profile's name as the window shows it (a default name in the current language).
QString ProfileShownName(const Profile& profile);
