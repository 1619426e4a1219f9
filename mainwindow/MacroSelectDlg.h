// The macro selection window: the library tree, from which the user picks
// the macro a button is to play.
#pragma once

#include "mainwindow/SecondaryDlg.h"

class CEditShowList;
class CVScrollBar;

constexpr unsigned MACRO_CHOSEN_MESSAGE = 1066;

class CMacroSelectDlg : public CSecondaryDlg {
public:
    explicit CMacroSelectDlg(CDlgBase* pOwner);
    // OK: the owner is told (message 1066) when a macro is selected; with a
    // folder or nothing selected the user is told and the window stays.
    bool Confirm();

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    // Enter and Escape do nothing.
    void OnEnterKey() override {}
    void OnEscapeKey() override {}

private:
    // The scroll bar follows the list.
    void SyncScrollBar();

    CDlgBase* m_pOwner;
    CEditShowList* m_pTree = nullptr;
    CVScrollBar* m_pScrollBar = nullptr;
};
