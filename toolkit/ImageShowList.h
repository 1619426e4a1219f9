// The action list of the macro manager: one row per action of the current
// macro, its icon (delay, press, release) and its text; a click selects an
// action, a double click asks for it to be modified, the wheel scrolls.
#pragma once

#include "macros/MacroKey.h"
#include "toolkit/ControlBase.h"

class CImageShowList : public CControlBase {
public:
    CImageShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    bool OnLButtonDblClk(unsigned nFlags, int x, int y) override;
    // The macro shown (none: an empty list); the list starts at its top.
    void SetMacro(MacroKey* pMacro);
    MacroKey* Macro() const { return m_pMacro; }
    int PageRows() const;
    int RowCount() const override { return m_pMacro != nullptr ? m_pMacro->ValidActionCount() : 0; }
    int FirstRow() const { return m_nFirstRow; }
    // Up, Down, Page Up, Page Down, Home and End select a row as a click on
    // it does; Enter does what a double click on the selected row does.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
    QString RowText(int nRow) const override;
    SkinRect RowRect(int nRow) const override;
    bool IsRowSelected(int nRow) const override;
    void SelectRow(int nRow) override;
    int SelectedRow() const;
    void ScrollTo(int nRow);
    // Scrolls so that the last action is on the last row.
    void ShowLast() { ScrollTo(RowCount() - PageRows()); }
    int m_nSelected = -1;

private:
    MacroKey* m_pMacro = nullptr;
    int m_nFirstRow = 0;
};
