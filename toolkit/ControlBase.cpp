#include "toolkit/ControlBase.h"

#include "toolkit/DlgBase.h"

#include "app/Language.h"

#include <QFontMetrics>

CControlBase::CControlBase(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                           bool bPageVisible, bool bShown, bool bStatic)
    : m_nId(nId), m_rect(rect), m_bPageVisible(bPageVisible ? 1 : 0), m_bShown(bShown ? 1 : 0),
      m_bStatic(bStatic ? 1 : 0), m_strText(strText), m_pParent(pParent),
      m_font(CreateControlFont(g_nFontHeight)) {}

void CControlBase::SetText(const QString& strText) {
    if (strText == m_strText) return;
    m_strText = strText;
    if (m_pParent != nullptr) m_pParent->InvalidateRect(m_rect);
}

bool CControlBase::OnMouseMove(unsigned, int x, int y) {
    if (m_bStatic != 0 || m_nState == MS_PRESSED) return false;
    const int nOld = m_nState;
    m_nState = m_rect.Contains(x, y) ? MS_HOVER : MS_NORMAL;
    return m_nState != nOld;
}

bool CControlBase::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    const int nOld = m_nState;
    m_nState = MS_PRESSED;
    Notify(0, CE_PRESSED);
    return m_nState != nOld;
}

bool CControlBase::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (m_rect.Contains(x, y)) {
        m_nState = MS_HOVER;
        OnClickAction();
        Notify(ClickParam(), CE_CLICKED);
    } else {
        m_nState = MS_NORMAL;
    }
    return m_nState != nOld;
}

intptr_t CControlBase::Notify(uintptr_t wParam, intptr_t lParam) {
    return NotifyAs(m_nId, wParam, lParam);
}

intptr_t CControlBase::NotifyAs(unsigned nMessage, uintptr_t wParam, intptr_t lParam) {
    return m_pParent != nullptr ? m_pParent->SendMessage(nMessage, wParam, lParam) : 0;
}

void CControlBase::DrawCaption(QPainter& painter, const QString& strText, SkinColour nColour, int nFormat,
                               int nLeftInset, int nRightInset) const {
    const QRect area(m_rect.left + nLeftInset, m_rect.top, m_rect.Width() - nLeftInset - nRightInset,
                     m_rect.Height());
    if (area.width() <= 0 || strText.isEmpty()) return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(ToQColor(nColour));
    const int nAlign = ((nFormat & TF_CENTER) != 0  ? Qt::AlignHCenter
                        : (nFormat & TF_RIGHT) != 0 ? Qt::AlignRight
                                                    : Qt::AlignLeft) |
                       Qt::AlignVCenter;
    const QString strShown = QFontMetrics(m_font).elidedText(strText, Qt::ElideRight, area.width());
    painter.drawText(area, nAlign | Qt::TextSingleLine, strShown);
    painter.restore();
}
