#include "toolkit/TextShowList.h"

#include "toolkit/DlgBase.h"

#include <algorithm>

namespace {

constexpr SkinColour COLOUR_LIST = 0x4B4B4B;
constexpr SkinColour COLOUR_SELECTED = 0xDEA135;
constexpr SkinColour COLOUR_ROW_TEXT = 0xFFFFFF;

} // namespace

CTextShowList::CTextShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect)
    : CListControl(pParent, nId, rect, {}, true, true, false) {}

int CTextShowList::PageRows() const {
    return std::max(1, m_rect.Height() / RowHeight());
}

void CTextShowList::ScrollTo(int nRow) {
    m_nFirstRow = std::clamp(nRow, 0, std::max(0, RowCount() - PageRows()));
}

void CTextShowList::SetRows(std::vector<QString> rows) {
    m_rows = std::move(rows);
    if (m_nSelected >= RowCount()) m_nSelected = RowCount() - 1;
    ScrollTo(m_nFirstRow);
}

void CTextShowList::Select(int nRow) {
    m_nSelected = nRow >= 0 && nRow < RowCount() ? nRow : -1;
    if (m_nSelected < 0) return;
    if (m_nSelected < m_nFirstRow) ScrollTo(m_nSelected);
    if (m_nSelected >= m_nFirstRow + PageRows()) ScrollTo(m_nSelected - PageRows() + 1);
}

QString CTextShowList::RowText(int nRow) const {
    return nRow >= 0 && nRow < RowCount() ? m_rows[static_cast<size_t>(nRow)] : QString();
}

void CTextShowList::Draw(QPainter& painter, const SkinRect&) {
    painter.save();
    painter.setClipRect(m_rect.ToQRect());
    painter.fillRect(m_rect.ToQRect(), ToQColor(COLOUR_LIST));
    painter.setFont(m_font);
    painter.setPen(ToQColor(COLOUR_ROW_TEXT));
    const int nLast = std::min(RowCount(), m_nFirstRow + PageRows());
    for (int nRow = m_nFirstRow; nRow < nLast; ++nRow) {
        const QRect row(m_rect.left, m_rect.top + (nRow - m_nFirstRow) * RowHeight(), m_rect.Width(), RowHeight());
        if (nRow == m_nSelected) painter.fillRect(row, ToQColor(COLOUR_SELECTED));
        const QRect text = row.adjusted(Scaled(6), 0, -Scaled(4), 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(RowText(nRow), Qt::ElideRight, text.width()));
    }
    painter.restore();
}

bool CTextShowList::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    const int nRow = m_nFirstRow + (y - m_rect.top) / RowHeight();
    if (nRow < RowCount()) m_nSelected = nRow; // an empty row keeps the selection
    Notify(0, CE_PRESSED);
    return true;
}

bool CTextShowList::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    Notify(0, CE_CLICKED);
    return true;
}
