// The performance section (the desktop's mouse settings; the pointer and
// wheel values it keeps without showing them), the lift-off section (option
// D) and the debounce section (option F, never shown).
#pragma once

#include "mainwindow/MainSection.h"

// Starts the desktop's own mouse settings; false when none is installed.
bool OpenDesktopMouseSettings();

class CPerformanceSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;
    void Place(int x, int y) override;
};

class CLiftOffSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;
    void Place(int x, int y) override;
};

class CDebounceSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;
};
