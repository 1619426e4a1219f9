#include "toolkit/EditShowList.h"

#include "toolkit/DlgBase.h"

#include <algorithm>

namespace {

constexpr SkinColour COLOUR_LIST = 0x4B4B4B;
constexpr SkinColour COLOUR_SELECTED = 0xDEA135; // 0x00BBGGRR: RGB(53, 161, 222)
constexpr SkinColour COLOUR_NAME = 0xFFFFFF;

} // namespace

CEditShowList::CEditShowList(CDlgBase* pParent, unsigned nId, const SkinRect& rect, MacroLibrary& library)
    : CListControl(pParent, nId, rect, {}, true, true, false), m_library(library) {}

int CEditShowList::PageRows() const {
    return std::max(1, m_rect.Height() / RowHeight());
}

void CEditShowList::ScrollTo(int nRow) {
    m_nFirstRow = std::clamp(nRow, 0, std::max(0, RowCount() - PageRows()));
}

void CEditShowList::ShowSelection() {
    const int nRow = m_library.LocationToRow(g_MacroSelection);
    if (nRow < 0) return;
    if (nRow < m_nFirstRow) ScrollTo(nRow);
    if (nRow >= m_nFirstRow + PageRows()) ScrollTo(nRow - PageRows() + 1);
}

int CEditShowList::RowAt(int y) const {
    if (y < m_rect.top) return -1;
    const int nRow = m_nFirstRow + (y - m_rect.top) / RowHeight();
    return nRow < RowCount() ? nRow : -1;
}

void CEditShowList::Draw(QPainter& painter, const SkinRect&) {
    painter.save();
    painter.setClipRect(m_rect.ToQRect());
    painter.fillRect(m_rect.ToQRect(), ToQColor(COLOUR_LIST));
    painter.setFont(m_font);
    const int nIconWidth = std::max(m_open.nWidth, m_closed.nWidth);
    const int nIndent = Scaled(nIconWidth + 3);
    const int nSelectedRow = m_library.LocationToRow(g_MacroSelection);
    const int nLastRow = std::min(RowCount(), m_nFirstRow + PageRows() + 1);
    for (int nRow = m_nFirstRow; nRow < nLastRow; ++nRow) {
        const MacroLocation location = m_library.RowToLocation(nRow);
        const MacroItem* pItem = m_library.ItemAt(location);
        if (pItem == nullptr) continue;
        const QRect row(m_rect.left, m_rect.top + (nRow - m_nFirstRow) * RowHeight(), m_rect.Width(),
                        RowHeight());
        if (nRow == nSelectedRow && g_MacroSelection.stage >= 0)
            painter.fillRect(row, ToQColor(COLOUR_SELECTED));
        int x = row.left() + location.stage * nIndent;
        if (pItem->IsFolder()) {
            const SkinImage& icon = pItem->MacroItemFolderIsOpen != 0 ? m_open : m_closed;
            const int w = Scaled(icon.nWidth);
            const int h = Scaled(icon.nHeight);
            DrawSkinImage(painter, icon, QRect(x, row.top() + (row.height() - h) / 2, w, h),
                          QRect(0, 0, icon.nWidth, icon.nHeight));
            x += nIndent;
        }
        const QRect text(x, row.top(), std::max(0, row.right() - x), row.height());
        painter.setPen(ToQColor(COLOUR_NAME));
        const QString strName = QString::fromStdU16String(pItem->MacroItemName);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(strName, Qt::ElideRight, text.width()));
    }
    painter.restore();
}

void CEditShowList::SelectAt(int x, int y, bool bToggleOnIcon) {
    const int nRow = RowAt(y);
    if (nRow < 0) {
        g_MacroSelection = MacroLocation{};
        return;
    }
    g_MacroSelection = m_library.RowToLocation(nRow);
    MacroItem* pItem = m_library.ItemAt(g_MacroSelection);
    const int nIconWidth = Scaled(std::max(m_open.nWidth, m_closed.nWidth));
    if (bToggleOnIcon && pItem != nullptr && pItem->IsFolder() &&
        x - m_rect.left < nIconWidth * (g_MacroSelection.stage + 1))
        pItem->MacroItemFolderIsOpen = pItem->MacroItemFolderIsOpen != 0 ? 0 : 1;
}

bool CEditShowList::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    SelectAt(x, y, true);
    ScrollTo(m_nFirstRow); // a folder that closed may leave rows below the end
    Notify(0, CE_PRESSED);
    return true;
}

bool CEditShowList::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    ShowSelection();
    Notify(0, CE_CLICKED);
    return true;
}

bool CEditShowList::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    const int nRow = RowAt(y);
    if (nRow >= 0)
        if (MacroItem* pItem = m_library.ItemAt(m_library.RowToLocation(nRow)); pItem != nullptr)
            pItem->MacroItemFolderIsOpen = pItem->MacroItemFolderIsOpen != 0 ? 0 : 1;
    ScrollTo(m_nFirstRow);
    Notify(0, CE_DOUBLE_CLICK);
    return true;
}

bool CEditShowList::OnRButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    SelectAt(x, y, false);
    Notify(0, CE_RIGHT_CLICK);
    return true;
}

bool CEditShowList::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    const int nSelected = SelectedRow();
    if ((nKey != Qt::Key_Left && nKey != Qt::Key_Right) || nSelected < 0)
        return CListControl::OnKey(nKey, modifiers);
    const MacroItem* pItem = m_library.ItemAt(m_library.RowToLocation(nSelected));
    const bool bOpen = pItem != nullptr && pItem->MacroItemFolderIsOpen != 0;
    if (pItem != nullptr && pItem->IsFolder() && bOpen == (nKey == Qt::Key_Left)) {
        const QPoint point = RowPoint(nSelected);
        OnLButtonDblClk(0, point.x(), point.y());
        if (m_pParent != nullptr) m_pParent->InvalidateRect(m_rect);
    }
    return true;
}

int CEditShowList::SelectedRow() const {
    return g_MacroSelection.stage >= 0 ? m_library.LocationToRow(g_MacroSelection) : -1;
}

QString CEditShowList::RowText(int nRow) const {
    const MacroItem* pItem = m_library.ItemAt(m_library.RowToLocation(nRow));
    return pItem != nullptr ? QString::fromStdU16String(pItem->MacroItemName) : QString();
}

void CEditShowList::OpenContextMenu() {
    const int nSelected = SelectedRow();
    if (nSelected >= 0 && RowRect(nSelected).Width() > 0)
        OnRButtonUp(0, RowPoint(nSelected).x(), RowPoint(nSelected).y());
    else // no row: the menu for the empty list area
        OnRButtonUp(0, m_rect.right - 1, m_rect.bottom - 1);
}
