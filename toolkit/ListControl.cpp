#include "toolkit/ListControl.h"

#include "toolkit/DlgBase.h"

#include <algorithm>

SkinRect CListControl::RowRect(int nRow) const {
    const int nFirst = FirstRow();
    if (nRow < nFirst || nRow >= nFirst + PageRows() || nRow >= RowCount()) return {};
    const int nTop = m_rect.top + (nRow - nFirst) * RowHeight();
    return {m_rect.left, nTop, m_rect.right, std::min(m_rect.bottom, nTop + RowHeight())};
}

QPoint CListControl::RowPoint(int nRow) const {
    const SkinRect row = RowRect(nRow);
    return {row.right - 1, (row.top + row.bottom) / 2};
}

void CListControl::SelectRow(int nRow) {
    if (nRow < 0 || nRow >= RowCount()) return;
    if (nRow < FirstRow()) ScrollTo(nRow);
    if (nRow >= FirstRow() + PageRows()) ScrollTo(nRow - PageRows() + 1);
    const QPoint point = RowPoint(nRow);
    ClickAt(point.x(), point.y());
}

bool CListControl::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    const int nRows = RowCount();
    const int nSelected = SelectedRow();
    const int nPage = PageRows();
    int nNew = nSelected;
    switch (nKey) {
    case Qt::Key_Up:
        nNew = nSelected < 0 ? 0 : nSelected - 1;
        break;
    case Qt::Key_Down:
        nNew = nSelected + 1;
        break;
    case Qt::Key_PageUp:
        nNew = nSelected - nPage;
        break;
    case Qt::Key_PageDown:
        nNew = nSelected < 0 ? nPage - 1 : nSelected + nPage;
        break;
    case Qt::Key_Home:
        nNew = 0;
        break;
    case Qt::Key_End:
        nNew = nRows - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (nSelected < 0) return CControlBase::OnKey(nKey, modifiers);
        {
            const QPoint point = RowPoint(nSelected);
            OnLButtonDblClk(0, point.x(), point.y());
        }
        if (m_pParent != nullptr) m_pParent->InvalidateRect(m_rect);
        return true;
    default:
        return CControlBase::OnKey(nKey, modifiers);
    }
    if (nRows > 0) {
        nNew = std::clamp(nNew, 0, nRows - 1);
        if (nNew != nSelected) SelectRow(nNew);
    }
    return true;
}
