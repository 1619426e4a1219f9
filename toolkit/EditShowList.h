// The macro library's tree as a list: one row per shown item (folders with
// their open or closed icon), the selected row highlighted, a click selecting
// a row (and opening or closing a folder when it hits the folder's icon), a
// double click opening or closing it, the wheel moving the list by rows. The
// selection is the shared `g_MacroSelection`.
#pragma once

#include "macros/MacroLibrary.h"
#include "toolkit/ListControl.h"

class CEditShowList : public CListControl {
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
    int PageRows() const override;
    int RowCount() const override { return m_library.CountVisibleRows(); }
    int FirstRow() const override { return m_nFirstRow; }
    void ScrollTo(int nRow) override;
    int SelectedRow() const override;
    // Right opens a closed folder and Left closes an open one; the other keys
    // as every list takes them.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    // The context menu of the selected row.
    void OpenContextMenu() override;
    QString RowText(int nRow) const override;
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
