#include "toolkit/ImageShowList.h"

#include "toolkit/DlgBase.h"

#include <algorithm>

namespace {

constexpr SkinColour COLOUR_LIST = 0x4B4B4B;
constexpr SkinColour COLOUR_SELECTED = 0xDEA135;
constexpr SkinColour COLOUR_NAME = 0xFFFFFF;

} // namespace

CImageShowList::CImageShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect)
    : CListControl(pParent, nId, rect, {}, true, true, false) {}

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
        if (LoadSkinImage(Skin(QString::fromLatin1(GetActionIconFile(action).data())), icon)) {
            const QRect at(xText - Scaled(15), row.top() + Scaled(3), Scaled(icon.nWidth), Scaled(icon.nHeight));
            // On the selected row the icon keeps the list's own background
            // (the blue arrow would vanish in the blue of the selection).
            if (nRow == m_nSelected) painter.fillRect(at.adjusted(-1, -1, 1, 1), ToQColor(COLOUR_LIST));
            DrawSkinImage(painter, icon, at, QRect(0, 0, icon.nWidth, icon.nHeight));
        }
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

int CImageShowList::SelectedRow() const {
    return m_nSelected < RowCount() ? m_nSelected : -1;
}

QString CImageShowList::RowText(int nRow) const {
    if (m_pMacro == nullptr || nRow < 0 || nRow >= RowCount()) return {};
    return QString::fromStdU16String(GetActionText(m_pMacro->GetAction(nRow)));
}
