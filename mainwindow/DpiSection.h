// The DPI section: eight level columns (two hidden), each with its bar, its
// value, its enable box and its colour; the active level in red.
#pragma once

#include "mainwindow/MainSection.h"

class CDpiSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;

private:
    void OnLevelEnable(int nLevel);
    void OnColour(int nLevel);
    void OnValue(int nLevel);
};
