// The macro library's tree as a list: one row per shown item (folders with
// their open or closed icon), the selected row highlighted, a click selecting
// a row (and opening or closing a folder when it hits the folder's icon), a
// double click opening or closing it, the wheel moving the list by rows. The
// selection is the shared `g_MacroSelection`.
#pragma once

#include "macros/MacroLibrary.h"
#include "toolkit/ControlBase.h"

class CEditShowList : public CControlBase {
public:
    CEditShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect, MacroLibrary& library);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    bool OnLButtonDblClk(unsigned nFlags, int x, int y) override;
    bool OnRButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override {
        m_open = {};
        m_closed = {};
    }
    // The rows that fit, the rows there are, the first one shown.
    int PageRows() const;
    int RowCount() const override { return m_library.CountVisibleRows(); }
    int FirstRow() const { return m_nFirstRow; }
    // Up, Down, Page Up, Page Down, Home and End select a row as a click on
    // it does; Enter does what a double click on the selected row does;
    // Right opens a closed folder and Left closes an open one.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    // The context menu of the selected row.
    void OpenContextMenu() override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
    QString RowText(int nRow) const override;
    SkinRect RowRect(int nRow) const override;
    bool IsRowSelected(int nRow) const override;
    void SelectRow(int nRow) override;
    int SelectedRow() const;
    // Moves the list so that `nRow` is the first row shown (kept in range).
    void ScrollTo(int nRow);
    // Brings the selected row into view.
    void ShowSelection();
    // The row under a point, or -1 below the last row.
    int RowAt(int y) const;
    SkinImage m_open;
    SkinImage m_closed;

private:
    void SelectAt(int x, int y, bool bToggleOnIcon);

    MacroLibrary& m_library;
    int m_nFirstRow = 0;
};
