#include "toolkit/SelectorControls.h"

#include <QFontMetrics>

#include "toolkit/ButtonControls.h"
#include "toolkit/DlgBase.h"

#include <algorithm>


namespace {

SkinColour StateColour(int nState) {
    return nState == MS_PRESSED ? COLOUR_TEXT_CHECKED
           : nState == MS_HOVER ? COLOUR_TEXT_HOVER
                                : COLOUR_TEXT_GREY;
}

// The dial's triangles: two rim points per minute value 3..10 (design pixels,
// from the control's top-left corner) and the centre.
struct DialRegion {
    int ax, ay, bx, by;
};
constexpr DialRegion DialRegions[8] = {{3, 71, 7, 51},     {7, 51, 17, 32},   {17, 32, 40, 13},
                                       {40, 13, 70, 5},    {70, 5, 100, 14},  {100, 14, 121, 31},
                                       {121, 31, 131, 51}, {131, 51, 134, 71}};
constexpr int DialCentreX = 70;
constexpr int DialCentreY = 71;

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The point lies in the triangle (edges included).
bool InTriangle(const QPoint& a, const QPoint& b, const QPoint& c, int x, int y) {
    const int64_t d1 = Cross(a.x(), a.y(), b.x(), b.y(), x, y);
    const int64_t d2 = Cross(b.x(), b.y(), c.x(), c.y(), x, y);
    const int64_t d3 = Cross(c.x(), c.y(), a.x(), a.y(), x, y);
    const bool bNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool bPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(bNegative && bPositive);
}

} // namespace

int CDPIRadioButton::VisualState() const {
    const bool bSelected = m_pParent != nullptr && m_nId >= 3290 && m_nId < 3298 &&
                           (m_pParent->m_nDpiLevelMask & (1u << (m_nId - 3290))) != 0;
    return bSelected ? 2 : m_nState;
}

QFont CDPIRadioButton::TextFont() const {
    QFont font = m_font;
    const int nRoom = m_rect.Width() - 1;
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(ValueText()) > nRoom)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void CDPIRadioButton::Draw(QPainter& painter, const SkinRect&) {
    m_pictures.Draw(painter, m_rect, VisualState());
    painter.save();
    painter.setFont(TextFont());
    painter.setPen(ToQColor(m_crText));
    painter.drawText(QRect(m_rect.left, m_rect.top, m_rect.Width(), Scaled(11)),
                     Qt::AlignHCenter | Qt::AlignVCenter, ValueText());
    painter.restore();
}

void CLinkButton::Draw(QPainter& painter, const SkinRect&) {
    if (!m_pictures.IsEmpty()) {
        m_pictures.Draw(painter, m_rect, m_nState);
        return;
    }
    DrawCaption(painter, m_strText, StateColour(m_nState), m_nFormat, 0, 0);
}

bool CLinkButton::OnMouseMove(unsigned nFlags, int x, int y) {
    const bool bChanged = CControlBase::OnMouseMove(nFlags, x, y);
    const bool bInside = m_rect.Contains(x, y);
    if (bInside && !m_bEnterSent) {
        m_bEnterSent = true;
        Notify(0, CE_ENTERED);
    } else if (!bInside && m_bEnterSent) {
        m_bEnterSent = false;
        Notify(0, CE_LEFT);
    }
    return bChanged;
}

void CColorSelectButton::Draw(QPainter& painter, const SkinRect&) {
    painter.fillRect(m_rcInner.ToQRect(), ToQColor(m_crColour));
}

void CColorSelectCheckButton::Draw(QPainter& painter, const SkinRect&) {
    m_pictures.Draw(painter, m_rect, m_bSelected == 1 ? 2 : 0);
    painter.fillRect(m_rcInner.ToQRect(), ToQColor(m_crColour));
}

bool CColorSelectCheckButton::OnLButtonDblClk(unsigned, int x, int y) {
    if (m_bStatic == 0 && m_rect.Contains(x, y)) Notify(0, CE_DOUBLE_CLICK);
    return false;
}

void CComboButton::Draw(QPainter& painter, const SkinRect&) {
    const bool bHover = m_bPopupOpen || m_nState != MS_NORMAL;
    m_pictures.Draw(painter, m_rect, bHover ? 1 : 0);
    DrawCaption(painter, m_bShowDisabled ? QStringLiteral("Disable") : m_strDisplay,
                bHover ? COLOUR_TEXT_HOVER : COLOUR_TEXT_GREY, m_nFormat, m_nLeftInset, m_nRightInset);
}

bool CComboButton::OnMouseMove(unsigned, int x, int y) {
    if (m_bStatic != 0 || m_nState == MS_PRESSED) return false;
    const int nOld = m_nState;
    if (m_rect.Contains(x, y)) {
        m_nState = MS_HOVER;
        if (!m_bHoverEntered) {
            // Up to five "entered" notifications while the pointer comes in
            // and moves inside, then none.
            if (m_nEnterCount < 4) {
                m_bLeavePending = false;
                ++m_nEnterCount;
            } else {
                m_bHoverEntered = true;
                m_bLeavePending = false;
            }
            NotifyAs(m_nMessage, m_nId, CE_ENTERED);
        }
    } else {
        m_nState = MS_NORMAL;
        if (!m_bLeavePending && !m_bPopupOpen) {
            m_bHoverEntered = false;
            m_nEnterCount = 0;
            m_bLeavePending = true;
            NotifyAs(m_nMessage, m_nId, CE_LEFT);
        }
    }
    return m_nState != nOld;
}

bool CComboButton::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    const int nOld = m_nState;
    m_nState = MS_PRESSED;
    if (!m_bDisabled) Notify(0, CE_PRESSED);
    return m_nState != nOld;
}

bool CComboButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (m_rect.Contains(x, y)) {
        m_nState = MS_HOVER;
        if (!m_bDisabled) NotifyAs(m_nMessage, m_nId, CE_CLICKED); // the owner opens the list
    } else {
        m_nState = MS_NORMAL;
    }
    return m_nState != nOld;
}

int CTabControl::Index() const {
    if (m_nId >= 2049 && m_nId <= 2053) return static_cast<int>(m_nId - 2049);
    if (m_nId >= 3001 && m_nId <= 3004) return static_cast<int>(m_nId - 3001);
    if (m_nId >= 3007 && m_nId <= 3009) return static_cast<int>(m_nId - 3000);
    return -1;
}

int& CTabControl::SharedSelection(CDlgBase& dialog) const {
    return m_nId >= 2049 && m_nId <= 2053 ? dialog.m_nSelectedProfileSlot : dialog.m_nSelectedPage;
}

bool CTabControl::IsSelected() const {
    const int nIndex = Index();
    if (nIndex < 0) return false;
    return m_pParent != nullptr && SharedSelection(*m_pParent) == nIndex;
}

void CTabControl::Draw(QPainter& painter, const SkinRect&) {
    const int nVisual = VisualState();
    if (nVisual >= 2)
        m_selected.Draw(painter, m_rect, nVisual - 2);
    else
        m_pictures.Draw(painter, m_rect, nVisual);
    DrawCaption(painter, m_strText, COLOUR_TEXT_GREY, m_nFormat, m_nLeftInset, m_nRightInset);
}

bool CTabControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (m_rect.Contains(x, y)) {
        const int nIndex = Index();
        if (nIndex >= 0 && m_pParent != nullptr) SharedSelection(*m_pParent) = nIndex;
        m_nState = MS_HOVER;
        Notify(0, CE_CLICKED);
    } else {
        m_nState = MS_NORMAL;
    }
    return m_nState != nOld;
}

bool CTabControl::OnRButtonUp(unsigned, int x, int y) {
    if (m_bStatic == 0 && m_rect.Contains(x, y)) Notify(m_nId, CE_RIGHT_CLICK);
    return false;
}

CPowerManageButton::CPowerManageButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect,
                                       const QString& strText, bool bPageVisible, bool bShown, bool bStatic,
                                       int nFormat)
    : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}

bool CPowerManageButton::LoadMinutes(int nMinutes, const QString& strPath) {
    if (nMinutes < 3 || nMinutes > 10) return false;
    return LoadSkinImage(strPath, m_minutes[static_cast<size_t>(nMinutes - 3)]);
}

void CPowerManageButton::Draw(QPainter& painter, const SkinRect&) {
    if (m_nSelectedMinutes < 3 || m_nSelectedMinutes > 10) return;
    const SkinImage& image = m_minutes[static_cast<size_t>(m_nSelectedMinutes - 3)];
    DrawSkinImage(painter, image, m_rect.ToQRect(), QRect(0, 0, image.nWidth, image.nHeight));
}

int CPowerManageButton::MinutesAt(int x, int y) const {
    auto point = [this](int dx, int dy) {
        return QPoint(static_cast<int>(static_cast<float>(m_rect.left) + static_cast<float>(dx) * g_fUiScale),
                      static_cast<int>(static_cast<float>(m_rect.top) + static_cast<float>(dy) * g_fUiScale));
    };
    const QPoint centre = point(DialCentreX, DialCentreY);
    for (int i = 0; i < 8; ++i) {
        const DialRegion& region = DialRegions[i];
        if (InTriangle(point(region.ax, region.ay), point(region.bx, region.by), centre, x, y)) return i + 3;
    }
    return 0;
}

bool CPowerManageButton::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (!m_rect.Contains(x, y)) {
        m_nState = MS_NORMAL;
        return m_nState != nOld;
    }
    const int nMinutes = MinutesAt(x, y);
    if (nMinutes == 0) return false; // in the rectangle but on no triangle: nothing
    m_nSelectedMinutes = nMinutes;
    m_nState = MS_HOVER;
    Notify(0, CE_CLICKED);
    return m_nState != nOld;
}

QAccessible::State CDPIRadioButton::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.checkable = true;
    state.checked = m_pParent != nullptr && m_nId >= 3290 && m_nId < 3298 &&
                    (m_pParent->m_nDpiLevelMask & (1u << (m_nId - 3290))) != 0;
    return state;
}

bool CColorSelectCheckButton::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
        const int x = (m_rect.left + m_rect.right) / 2;
        const int y = (m_rect.top + m_rect.bottom) / 2;
        ClickAt(x, y);
        OnLButtonDblClk(0, x, y);
        return true;
    }
    return CControlBase::OnKey(nKey, modifiers);
}

QAccessible::State CColorSelectCheckButton::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.checkable = true;
    state.checked = m_bSelected == 1;
    return state;
}

bool CComboButton::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    if (nKey == Qt::Key_Down && (modifiers & Qt::AltModifier) != 0) {
        Activate();
        return true;
    }
    return CControlBase::OnKey(nKey, modifiers);
}

QAccessible::State CComboButton::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.expandable = true;
    state.expanded = m_bPopupOpen;
    state.hasPopup = true;
    state.disabled = state.disabled || m_bDisabled;
    return state;
}

QAccessible::State CTabControl::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.selectable = true;
    state.selected = IsSelected();
    return state;
}

QPoint CPowerManageButton::PointOfMinutes(int nMinutes) const {
    const DialRegion& region = DialRegions[std::clamp(nMinutes, 3, 10) - 3];
    // The middle of the triangle, in design pixels from the corner.
    const float fx = static_cast<float>(region.ax + region.bx + DialCentreX) / 3.0F;
    const float fy = static_cast<float>(region.ay + region.by + DialCentreY) / 3.0F;
    return {static_cast<int>(static_cast<float>(m_rect.left) + fx * g_fUiScale),
            static_cast<int>(static_cast<float>(m_rect.top) + fy * g_fUiScale)};
}

bool CPowerManageButton::SetValueByUser(int nMinutes) {
    if (nMinutes < 3 || nMinutes > 10) return false;
    const QPoint point = PointOfMinutes(nMinutes);
    ClickAt(point.x(), point.y());
    return true;
}

bool CPowerManageButton::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    if (StepValueByKey(nKey)) return true;
    return nKey == Qt::Key_Space || nKey == Qt::Key_Return || nKey == Qt::Key_Enter
               ? true // the dial has no press of its own
               : CControlBase::OnKey(nKey, modifiers);
}
