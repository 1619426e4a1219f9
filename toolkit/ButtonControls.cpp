#include "toolkit/ButtonControls.h"

#include <QFontMetrics>

#include "toolkit/DlgBase.h"


namespace {

struct RadioBit {
    unsigned nId;
    uint32_t nBit;
};

constexpr RadioBit RadioBits[] = {
    {2006, 0x1},     {2080, 0x2},     {2081, 0x4},      {2082, 0x8},      {2083, 0x10},    {2084, 0x20},
    {2085, 0x40},    {2009, 0x80},    {2010, 0x100},    {3501, 0x200},    {3502, 0x400},   {3240, 0x800},
    {3250, 0x1000},  {2031, 0x2000},  {2032, 0x4000},   {2033, 0x8000},   {3030, 0x10000}, {3031, 0x20000},
    {3032, 0x40000}, {3033, 0x80000}, {3510, 0x100000}, {3511, 0x200000},
};

SkinColour TextColour(int nVisual, SkinColour nNormal, SkinColour nHover, SkinColour nChecked) {
    return nVisual == 2 ? nChecked : nVisual == 1 ? nHover : nNormal;
}

} // namespace

uint32_t RadioMaskBit(unsigned nId) {
    for (const RadioBit& entry : RadioBits)
        if (entry.nId == nId) return entry.nBit;
    return 0;
}

void CCheckButton::Draw(QPainter& painter, const SkinRect&) {
    if (m_pictures.IsEmpty()) return;
    const int nVisual = VisualState();
    m_pictures.Draw(painter, m_rect, nVisual);
    QString strText = m_strText;
    if (nVisual < 2 && !m_strUnchecked.isEmpty()) strText = m_strUnchecked;
    if (nVisual == 2 && !m_strChecked.isEmpty()) strText = m_strChecked;
    DrawCaption(painter, strText, TextColour(nVisual, m_crNormal, m_crHover, m_crChecked), m_nFormat,
                m_nLeftInset, m_nRightInset);
}

int CRadioButton::VisualState() const {
    const bool bChecked = m_pParent != nullptr && (m_pParent->m_nRadioMask & RadioMaskBit(m_nId)) != 0;
    return bChecked ? 2 : m_nState;
}

void CRadioButton::Draw(QPainter& painter, const SkinRect&) {
    m_pictures.Draw(painter, m_rect, VisualState());
}

void CImageButton::Draw(QPainter& painter, const SkinRect&) {
    if (m_pictures.IsEmpty()) return;
    if (!m_pictures.strip.IsEmpty()) {
        m_pictures.Draw(painter, m_rect, m_nState);
        return;
    }
    // Normal picture with a grey caption, the hover picture with a white
    // (hover) or yellow (pressed) one.
    m_pictures.Draw(painter, m_rect, m_nState == MS_NORMAL ? 0 : 1);
    DrawCaption(painter, m_strText,
                TextColour(m_nState, COLOUR_TEXT_GREY, COLOUR_TEXT_HOVER, COLOUR_TEXT_CHECKED), m_nFormat,
                m_nLeftInset, m_nRightInset);
}

bool CImageButton::OnMouseMove(unsigned nFlags, int x, int y) {
    const bool bChanged = CControlBase::OnMouseMove(nFlags, x, y);
    if (m_nId == 3502 && m_bStatic == 0 && m_rect.Contains(x, y)) Notify(0, CE_HOVER);
    return bChanged;
}

void CStaticText::Draw(QPainter& painter, const SkinRect&) {
    if (m_strLabel.isEmpty()) return;
    painter.save();
    painter.setFont(m_font);
    painter.setPen(ToQColor(m_crText));
    const int nAlign = ((m_nFormat & TF_CENTER) != 0  ? Qt::AlignHCenter
                        : (m_nFormat & TF_RIGHT) != 0 ? Qt::AlignRight
                                                      : Qt::AlignLeft) |
                       Qt::AlignVCenter | Qt::TextWordWrap;
    if (m_crBackdrop) {
        const QRect text = QFontMetrics(m_font).boundingRect(m_rect.ToQRect(), nAlign, m_strLabel);
        const int nPad = Scaled(3);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(ToQColor(*m_crBackdrop));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(text.adjusted(-nPad, 0, nPad, 0), nPad, nPad);
        painter.setPen(ToQColor(m_crText));
    }
    painter.drawText(m_rect.ToQRect(), nAlign, m_strLabel);
    painter.restore();
}

void CStaticImage::Draw(QPainter& painter, const SkinRect&) {
    DrawSkinImage(painter, m_picture, m_rect.ToQRect(),
                  QRect(m_picture.nWidth * m_nState, 0, m_picture.nWidth, m_picture.nHeight));
}

QString CCheckButton::VisibleText() const {
    if (m_bChecked && !m_strChecked.isEmpty()) return m_strChecked;
    if (!m_bChecked && !m_strUnchecked.isEmpty()) return m_strUnchecked;
    return m_strText;
}

QAccessible::State CCheckButton::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.checkable = true;
    state.checked = m_bChecked;
    // A section header opens its section: expanded while it is checked.
    if (m_nRoleOverride == QAccessible::PageTab) {
        state.expandable = true;
        state.expanded = m_bChecked;
        state.selected = m_bChecked;
    }
    return state;
}

QAccessible::State CRadioButton::AccessibleState() const {
    QAccessible::State state = CControlBase::AccessibleState();
    state.checkable = true;
    state.checked = m_pParent != nullptr && (m_pParent->m_nRadioMask & RadioMaskBit(m_nId)) != 0;
    return state;
}
