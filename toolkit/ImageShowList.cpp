#include "toolkit/ImageShowList.h"

#include "toolkit/DlgBase.h"

#include <algorithm>

namespace {

constexpr SkinColour COLOUR_LIST = 0x4B4B4B;
constexpr SkinColour COLOUR_SELECTED = 0xDEA135;
constexpr SkinColour COLOUR_NAME = 0xFFFFFF;

int RowHeight() {
    return Scaled(20);
}

} // namespace

CImageShowList::CImageShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect)
    : CControlBase(pParent, nId, rect, {}, true, true, false) {}

int CImageShowList::PageRows() const {
    return std::max(1, (m_rect.Height() + RowHeight() / 2) / RowHeight());
}

void CImageShowList::ScrollTo(int nRow) {
    m_nFirstRow = std::clamp(nRow, 0, std::max(0, RowCount() - PageRows()));
}

void CImageShowList::SetMacro(MacroKey* pMacro) {
    if (pMacro == m_pMacro) return;
    m_pMacro = pMacro;
    m_nFirstRow = 0;
    m_nSelected = -1;
}

void CImageShowList::Draw(QPainter& painter, const SkinRect&) {
    painter.save();
    painter.setClipRect(m_rect.ToQRect());
    painter.fillRect(m_rect.ToQRect(), ToQColor(COLOUR_LIST));
    painter.setFont(m_font);
    painter.setPen(ToQColor(COLOUR_NAME));
    const int nLast = std::min(RowCount(), m_nFirstRow + PageRows() + 1);
    for (int nRow = m_nFirstRow; nRow < nLast; ++nRow) {
        const MacroAction action = m_pMacro->GetAction(nRow);
        const QRect row(m_rect.left, m_rect.top + (nRow - m_nFirstRow) * RowHeight(), m_rect.Width(),
                        RowHeight());
        if (nRow == m_nSelected) painter.fillRect(row, ToQColor(COLOUR_SELECTED));
        const int xText = row.left() + Scaled(17);
        SkinImage icon;
        if (LoadSkinImage(Skin(QString::fromLatin1(GetActionIconFile(action).data())), icon))
            DrawSkinImage(
                painter, icon,
                QRect(xText - Scaled(15), row.top() + Scaled(3), Scaled(icon.nWidth), Scaled(icon.nHeight)),
                QRect(0, 0, icon.nWidth, icon.nHeight));
        const QRect text(xText, row.top(), std::max(0, row.right() - Scaled(2) - xText), row.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(QString::fromStdU16String(GetActionText(action)),
                                                          Qt::ElideRight, text.width()));
    }
    painter.restore();
}

bool CImageShowList::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    const int nRow = m_nFirstRow + (y - m_rect.top) / RowHeight();
    if (nRow < RowCount()) m_nSelected = nRow; // an empty row keeps the selection
    Notify(0, CE_PRESSED);
    return true;
}

bool CImageShowList::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    Notify(0, CE_CLICKED);
    return true;
}

bool CImageShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    Notify(0, CE_DOUBLE_CLICK);
    return true;
}

SkinRect CImageShowList::RowRect(int nRow) const {
    if (nRow < m_nFirstRow || nRow >= m_nFirstRow + PageRows() || nRow >= RowCount()) return {};
    const int nTop = m_rect.top + (nRow - m_nFirstRow) * RowHeight();
    return {m_rect.left, nTop, m_rect.right, std::min(m_rect.bottom, nTop + RowHeight())};
}

bool CImageShowList::IsRowSelected(int nRow) const {
    return nRow >= 0 && nRow == SelectedRow();
}

void CImageShowList::SelectRow(int nRow) {
    if (nRow < 0 || nRow >= RowCount()) return;
    if (nRow < m_nFirstRow) ScrollTo(nRow);
    if (nRow >= m_nFirstRow + PageRows()) ScrollTo(nRow - PageRows() + 1);
    const SkinRect row = RowRect(nRow);
    // At the right end of the row: a folder's icon is not hit.
    ClickAt(row.right - 1, (row.top + row.bottom) / 2);
}

bool CImageShowList::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    const int nRows = RowCount();
    const int nSelected = SelectedRow();
    if (nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_PageUp || nKey == Qt::Key_PageDown ||
        nKey == Qt::Key_Home || nKey == Qt::Key_End) {
        if (nRows == 0) return true;
        const int nPage = PageRows();
        int nNew = nSelected;
        switch (nKey) {
        case Qt::Key_Up: nNew = nSelected < 0 ? 0 : nSelected - 1; break;
        case Qt::Key_Down: nNew = nSelected + 1; break;
        case Qt::Key_PageUp: nNew = nSelected - nPage; break;
        case Qt::Key_PageDown: nNew = nSelected < 0 ? nPage - 1 : nSelected + nPage; break;
        case Qt::Key_Home: nNew = 0; break;
        default: nNew = nRows - 1; break;
        }
        nNew = std::clamp(nNew, 0, nRows - 1);
        if (nNew != nSelected) SelectRow(nNew);
        return true;
    }
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && nSelected >= 0) {
        const SkinRect row = RowRect(nSelected);
        OnLButtonDblClk(0, row.right - 1, (row.top + row.bottom) / 2);
        if (m_pParent != nullptr) m_pParent->InvalidateRect(m_rect);
        return true;
    }
    return CControlBase::OnKey(nKey, modifiers);
}

int CImageShowList::SelectedRow() const {
    return m_nSelected < RowCount() ? m_nSelected : -1;
}

QString CImageShowList::RowText(int nRow) const {
    if (m_pMacro == nullptr || nRow < 0 || nRow >= RowCount()) return {};
    return QString::fromStdU16String(GetActionText(m_pMacro->GetAction(nRow)));
}
