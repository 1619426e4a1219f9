// A question the user answers with OK or Cancel before something that
// cannot be undone (the factory reset, deleting a library profile).
#pragma once

#include "mainwindow/SecondaryDlg.h"

class CConfirmDlg : public CSecondaryDlg {
public:
    CConfirmDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner);

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    void OnEnterKey() override { Finish(QDialog::Accepted); }

private:
    QString m_strMessage;
};
