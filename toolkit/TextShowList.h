// A list of text rows: a click selects a row, the wheel and the keys of a
// row list move through it. Its dialog sets the rows.
#pragma once

#include "toolkit/ListControl.h"

#include <vector>

class CTextShowList : public CListControl {
public:
    CTextShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    // The rows; the selection stays on its row number when it still exists.
    void SetRows(std::vector<QString> rows);
    int PageRows() const override;
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    int FirstRow() const override { return m_nFirstRow; }
    void ScrollTo(int nRow) override;
    int SelectedRow() const override { return m_nSelected < RowCount() ? m_nSelected : -1; }
    QString RowText(int nRow) const override;
    // Selects a row (-1: none) and scrolls it into view.
    void Select(int nRow);

private:
    std::vector<QString> m_rows;
    int m_nFirstRow = 0;
    int m_nSelected = -1;
};
