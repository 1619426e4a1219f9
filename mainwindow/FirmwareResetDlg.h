// The factory-reset confirmation.
#pragma once

#include "mainwindow/SecondaryDlg.h"

class CFirmwareResetDlg : public CSecondaryDlg {
public:
    explicit CFirmwareResetDlg(QWidget* pOwner);

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    void OnEnterKey() override { Finish(QDialog::Accepted); }
    void OnEscapeKey() override {}
};
