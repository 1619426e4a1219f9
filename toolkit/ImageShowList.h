// The action list of the macro manager: one row per action of the current
// macro, its icon (delay, press, release) and its text; a click selects an
// action, a double click asks for it to be modified, the wheel scrolls.
#pragma once

#include "macros/MacroKey.h"
#include "toolkit/ListControl.h"

class CImageShowList : public CListControl {
public:
    CImageShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    bool OnLButtonDblClk(unsigned nFlags, int x, int y) override;
    // The macro shown (none: an empty list); the list starts at its top.
    void SetMacro(MacroKey* pMacro);
    MacroKey* Macro() const { return m_pMacro; }
    int PageRows() const override;
    int RowCount() const override { return m_pMacro != nullptr ? m_pMacro->ValidActionCount() : 0; }
    int FirstRow() const override { return m_nFirstRow; }
    void ScrollTo(int nRow) override;
    int SelectedRow() const override;
    QString RowText(int nRow) const override;
    // Scrolls so that the last action is on the last row.
    void ShowLast() { ScrollTo(RowCount() - PageRows()); }
    int m_nSelected = -1;

private:
    MacroKey* m_pMacro = nullptr;
    int m_nFirstRow = 0;
};
