// The polling-rate section: four rate buttons as quarters of a ring, the
// rate's text in its middle; laid out where the section lands in the right
// column.
#pragma once

#include "mainwindow/MainSection.h"

class CPollingSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Place(int x, int y) override;

private:
    void OnRate(unsigned nId);
};
