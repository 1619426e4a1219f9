// The factory-reset confirmation.
#pragma once

#include "mainwindow/ConfirmDlg.h"

class CFirmwareResetDlg : public CConfirmDlg {
public:
    explicit CFirmwareResetDlg(QWidget* pOwner);

protected:
    void OnEscapeKey() override {}
};
