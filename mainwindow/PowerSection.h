// The power-saving section of the left column: the sleep-time dial, its
// text, and the wake-up-on-motion box.
#pragma once

#include "mainwindow/MainSection.h"

class CPowerSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;
    void Refresh(const Profile& profile) override;
    void Collect(Profile& profile) override;
};
