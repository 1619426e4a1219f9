// The window's command buttons: apply (hidden), factory reset and the web
// link.
#pragma once

#include "mainwindow/MainSection.h"

class CCommandSection : public CMainSection {
public:
    using CMainSection::CMainSection;
    void Create() override;

private:
    void FactoryReset();
};
