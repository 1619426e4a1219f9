#include "toolkit/ControlBase.h"

#include "toolkit/DlgBase.h"

#include "app/Language.h"

#include <QFontMetrics>
#include <algorithm>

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

void CControlBase::ClickAt(int x, int y) {
    OnLButtonDown(0, x, y);
    OnLButtonUp(0, x, y);
    const bool bUnderPointer = m_pParent != nullptr && m_pParent->m_pHot == this;
    if (!bUnderPointer && m_nState == MS_HOVER) m_nState = MS_NORMAL;
    if (m_pParent != nullptr) m_pParent->InvalidateRect(m_rect);
}

void CControlBase::Activate() {
    ClickAt((m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2);
}

void CControlBase::OpenContextMenu() {
    OnRButtonUp(0, (m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2);
}

bool CControlBase::OnKey(int nKey, Qt::KeyboardModifiers) {
    if (nKey != Qt::Key_Space && nKey != Qt::Key_Return && nKey != Qt::Key_Enter) return false;
    Activate();
    return true;
}

bool CControlBase::StepValueByKey(int nKey) {
    const std::optional<ControlValue> value = Value();
    if (!value) return false;
    const std::optional<int> nNew = ValueAfterKey(nKey, *value);
    if (!nNew) return false;
    if (*nNew != value->nValue) SetValueByUser(*nNew);
    return true;
}

QString CControlBase::ToolTip() const {
    if (m_nTipEntry == 0) return {};
    QString strTip = QString::fromStdU16String(GetLanguageText(m_nTipEntry));
    if (m_nTipNumber >= 0) strTip += QString::number(m_nTipNumber);
    return strTip;
}

QString CControlBase::LabelText() const {
    if (m_nLabelId != 0 && m_pParent != nullptr)
        if (const CControlBase* pLabel = m_pParent->FindControlById(m_nLabelId); pLabel != nullptr)
            if (QString strLabel = pLabel->VisibleText().trimmed(); !strLabel.isEmpty()) return strLabel;
    return ToolTip().trimmed();
}

QString CControlBase::AccessibleName() const {
    const QString strLabel = LabelText();
    const QString strSetting = SettingText().trimmed();
    if (!strSetting.isEmpty() && !strLabel.isEmpty()) return strLabel + QStringLiteral(": ") + strSetting;
    const QString strVisible = VisibleText().trimmed();
    return !strVisible.isEmpty() ? strVisible : strLabel;
}

QAccessible::State CControlBase::AccessibleState() const {
    QAccessible::State state;
    state.focusable = TakesFocus();
    state.focused = m_pParent != nullptr && m_pParent->KeyFocus() == this && m_pParent->hasFocus();
    state.invisible = !IsDrawn();
    state.disabled = m_bMouseEnabled == 0;
    state.hotTracked = m_nState == MS_HOVER;
    state.pressed = m_nState == MS_PRESSED;
    return state;
}

std::optional<int> ValueAfterKey(int nKey, const ControlValue& value) {
    const int nStep = std::max(1, value.nStep);
    const int nRange = value.nMaximum - value.nMinimum;
    const int nPage = std::max(nStep, (nRange / 10) / nStep * nStep);
    int nNew = value.nValue;
    switch (nKey) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        nNew -= nStep;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        nNew += nStep;
        break;
    case Qt::Key_PageDown:
        nNew -= nPage;
        break;
    case Qt::Key_PageUp:
        nNew += nPage;
        break;
    case Qt::Key_Home:
        nNew = value.nMinimum;
        break;
    case Qt::Key_End:
        nNew = value.nMaximum;
        break;
    default:
        return std::nullopt;
    }
    return std::clamp(nNew, value.nMinimum, value.nMaximum);
}
