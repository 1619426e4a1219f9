// The fire-key editor: an interval and a count; OK sends the fire-key
// function (30, interval, count) to the main window for the button that
// opened the menu.
#pragma once

#include "mainwindow/SecondaryDlg.h"
#include "toolkit/WndPopup.h"

#include <QTimer>

class QLineEdit;

class CFireKeyDlg : public CSecondaryDlg {
public:
    CFireKeyDlg(CDlgBase* pOwner, unsigned nTarget);
    // OK: false (and the dialog stays) when the interval is 4 or less.
    bool Confirm();
    // The 100 ms check: a value above 255 becomes 255, with a message.
    void CheckRanges();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    // Enter and Escape neither confirm nor cancel.
    void OnEnterKey() override {}
    void OnEscapeKey() override {}

private:
    CDlgBase* m_pOwner;
    unsigned m_nTarget;
    QLineEdit* m_pInterval = nullptr;
    QLineEdit* m_pCount = nullptr; // 2017
    PopupResult m_result;
    QTimer m_checkTimer;
};

constexpr unsigned FIRE_KEY_RESULT_MESSAGE = 0x427;
