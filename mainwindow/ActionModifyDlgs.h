// The two action editors of the macro manager: a delay in milliseconds, and
// the key of a key action (taken from the keyboard).
#pragma once

#include "macros/MacroKey.h"
#include "mainwindow/SecondaryDlg.h"
#include "toolkit/KeyboardHook.h"

class QLineEdit;

class CActionTimeModifyDlg : public CSecondaryDlg {
public:
    // Edits `action` (a delay) in place on OK.
    CActionTimeModifyDlg(MacroAction& action, QWidget* pOwner);
    void Confirm();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void OnEnterKey() override { Confirm(); }
    void OnEscapeKey() override {}

private:
    MacroAction& m_action;
    QLineEdit* m_pEdit = nullptr;
};

class CActionKeyModifyDlg : public CSecondaryDlg {
public:
    // Changes only the key code of `action` on OK.
    CActionKeyModifyDlg(MacroAction& action, QWidget* pOwner);
    ~CActionKeyModifyDlg() override { m_hook.StopHook(); }
    void OnKey(uint8_t nKey);
    void Confirm();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    // While the key's field has the focus every key is taken; once a key
    // is taken, Tab moves on (Shift+Tab back to the field takes keys again).
    bool CapturesKeys() const override;
    bool FocusFollowsPress() const override { return !CapturesKeys(); }
    void OnEnterKey() override {}
    void OnEscapeKey() override {}

private:
    MacroAction& m_action;
    uint8_t m_nKey;
    bool m_bTaken = false; // a key was taken since the editor opened
    bool m_bTabbingOut = false;
    CKeyboardHook m_hook;
};
