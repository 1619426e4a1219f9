// The shortcut-key editor: one key captured from the keyboard and the keys
// held with it; OK sends the keyboard function (70, modifiers, usage) to the
// main window for the button that opened the menu.
#pragma once

#include "mainwindow/SecondaryDlg.h"
#include "toolkit/KeyboardHook.h"
#include "toolkit/WndPopup.h"

class CShortcutDlg : public CSecondaryDlg {
public:
    // `nTarget`: the button combo the result is for.
    CShortcutDlg(CDlgBase* pOwner, unsigned nTarget);
    ~CShortcutDlg() override { m_hook.StopHook(); }
    // A key from the key source: a modifier alone changes nothing.
    void OnKey(uint8_t nVirtualKey);
    // OK: the result goes to the owner (message 0x40C) unless it is empty.
    void Confirm();

protected:
    void CreateControls(int left, int top, int right, int bottom) override;
    // While the key's field has the focus every key is taken; once a key
    // is taken, Tab moves on (Shift+Tab back to the field takes keys again).
    bool CapturesKeys() const override;
    bool FocusFollowsPress() const override;
    void OnEnterKey() override {}
    void OnEscapeKey() override {}

private:
    void ShowModifierBoxes();

    CDlgBase* m_pOwner;
    unsigned m_nTarget;
    QString m_strKeyName;
    uint8_t m_nUsage = 0;
    bool m_bTabbingOut = false;
    PopupResult m_result;
    CKeyboardHook m_hook;
};

constexpr unsigned SHORTCUT_RESULT_MESSAGE = 0x40C;
