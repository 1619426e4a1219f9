#include "toolkit/ValueControls.h"

#include "app/TrayStatus.h"

#include "toolkit/DlgBase.h"

#include <algorithm>
#include <cmath>

namespace {

int Truncated(float f) {
    return static_cast<int>(f);
}

// Draws the lower part of a picture from y down to the control's bottom, the
// part of the source that the scaled height shows.
void DrawBottomPart(QPainter& painter, const SkinImage& image, const SkinRect& rect, int y) {
    const int nPicture = image.nHeight;
    const int nSourceY =
        Truncated(static_cast<float>(nPicture) - static_cast<float>(rect.bottom - y) / g_fUiScale);
    DrawSkinImage(painter, image,
                  QRect(rect.left, y, Truncated(static_cast<float>(image.nWidth) * g_fUiScale),
                        Truncated(static_cast<float>(nPicture - nSourceY) * g_fUiScale)),
                  QRect(0, nSourceY, image.nWidth, nPicture - nSourceY));
}

} // namespace

CSliderControl::CSliderControl(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible,
                               bool bShown, int nCount, int nLeftHalf, int nRightHalf)
    : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false), m_nLeftHalf(nLeftHalf),
      m_nRightHalf(nRightHalf), m_nTrack(0), m_nCount(nCount) {
    LayOutSteps();
    SetPos(0);
}

void CSliderControl::LayOutSteps() {
    m_nTrack = m_rect.Width() - m_nLeftHalf - m_nRightHalf;
    m_pStepX.resize(static_cast<size_t>(std::max(m_nCount, 0)));
    for (int i = 0; i < m_nCount; ++i) {
        if (i == 0)
            m_pStepX[0] = m_rect.left + m_nLeftHalf;
        else if (i == m_nCount - 1)
            m_pStepX[static_cast<size_t>(i)] = m_rect.right - m_nRightHalf;
        else
            m_pStepX[static_cast<size_t>(i)] = m_rect.left + m_nLeftHalf + i * m_nTrack / (m_nCount - 1);
    }
}

void CSliderControl::SetRect(int left, int top, int right, int bottom) {
    if (SkinRect{left, top, right, bottom} == m_rect) return;
    m_rect = {left, top, right, bottom};
    LayOutSteps();
    SetPos(m_nPos);
}

void CSliderControl::SetPos(int nIndex) {
    if (m_nCount <= 0) return;
    nIndex = std::clamp(nIndex, 0, m_nCount - 1);
    m_nPos = m_nLastPos = nIndex;
    const int x = m_pStepX[static_cast<size_t>(nIndex)];
    m_rcThumb = {x - m_nLeftHalf, m_rect.top, x + m_nRightHalf, m_rect.bottom};
}

int CSliderControl::NearestStep(int x) const {
    int i = 0;
    while (i + 1 < m_nCount &&
           x >= (m_pStepX[static_cast<size_t>(i)] + m_pStepX[static_cast<size_t>(i) + 1]) / 2)
        ++i;
    return i;
}

void CSliderControl::Draw(QPainter& painter, const SkinRect&) {
    const int nWidth = Truncated(static_cast<float>(m_thumb.nWidth) * g_fUiScale);
    const int nHeight = Truncated(static_cast<float>(m_thumb.nHeight) * g_fUiScale);
    const int x = m_bDragging
                      ? std::clamp(m_nDragX, m_rect.left, std::max(m_rect.left, m_rect.right - nWidth))
                      : (m_nCount > 0 ? m_pStepX[static_cast<size_t>(m_nPos)] - m_nLeftHalf : m_rect.left);
    DrawSkinImage(painter, m_thumb, QRect(x, m_rect.top, nWidth, nHeight),
                  QRect(0, 0, m_thumb.nWidth, m_thumb.nHeight));
}

bool CSliderControl::OnMouseMove(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (m_nState != MS_PRESSED) m_nState = m_rect.Contains(x, y) ? MS_HOVER : MS_NORMAL;
    if (m_nState == MS_NORMAL) m_bDragging = false;
    if (m_bDragging && (m_nState == MS_HOVER || m_nState == MS_PRESSED)) {
        const int nX = std::clamp(x, m_rect.left, m_rect.right);
        m_nDragX = nX - m_nLeftHalf;
        m_nPos = m_nLastPos = NearestStep(nX);
        Notify(static_cast<uintptr_t>(m_nPos), CE_DRAGGED);
        return true;
    }
    return m_nState != nOld;
}

bool CSliderControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    m_nState = MS_PRESSED;
    if (m_rcThumb.Contains(x, y)) m_bDragging = true;
    m_nDragX = x - m_nLeftHalf;
    Notify(0, CE_PRESSED);
    return true;
}

bool CSliderControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    m_bDragging = false;
    if (!EndPress(x, y)) return true;
    m_nDragX = x - m_nLeftHalf;
    SetPos(NearestStep(x));
    Notify(0, CE_CLICKED);
    return true;
}

CDpiBarBase::CDpiBarBase(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible,
                         bool bShown, int nCount, int nTopHalf, int nBottomHalf)
    : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false), m_nTopHalf(nTopHalf),
      m_nBottomHalf(nBottomHalf), m_nCount(nCount) {}

int CDpiBarBase::VerticalValue(int y) const {
    const int nHeight = m_rect.bottom - m_rect.top;
    if (nHeight <= 0 || m_nCount <= 0) return 0;
    y = std::clamp(y, m_rect.top, m_rect.bottom);
    if (y != m_rect.bottom) ++y;
    return std::clamp((m_rect.bottom - y) * m_nCount / nHeight, 0, m_nCount - 1);
}

int CDpiBarBase::FillTop() const {
    const int nHeight = m_rect.bottom - m_rect.top;
    if (m_nCount <= 0) return m_rect.bottom;
    int nTop = m_rect.bottom - nHeight * (m_nValue + 1) / m_nCount;
    if (g_fUiScale > 1.0F && (m_rect.bottom - nTop) % 2 != 0) --nTop;
    return nTop;
}

void CDpiBarBase::Draw(QPainter& painter, const SkinRect&) {
    const int nWidth = Truncated(static_cast<float>(m_fill.nWidth) * g_fUiScale);
    const int nHeight = Truncated(static_cast<float>(m_fill.nHeight) * g_fUiScale);
    DrawSkinImage(painter, m_background, QRect(m_rect.left, m_rect.top, nWidth, nHeight),
                  QRect(0, 0, m_background.nWidth, m_background.nHeight));
    DrawBottomPart(painter, m_fill, m_rect, FillTop());
}

bool CVerticalSliderControl::OnMouseMove(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    const int nOld = m_nState;
    if (m_nState != MS_PRESSED) m_nState = m_rect.Contains(x, y) ? MS_HOVER : MS_NORMAL;
    if (!m_rect.Contains(x, y)) m_bDragging = false; // leaving ends the drag
    if (m_bDragging && (m_nState == MS_HOVER || m_nState == MS_PRESSED)) {
        m_nDragY = y - m_nTopHalf;
        m_nValue = VerticalValue(y);
        Notify(static_cast<uintptr_t>(m_nValue), CE_DRAGGED);
        return true;
    }
    return m_nState != nOld;
}

bool CVerticalSliderControl::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    m_nState = MS_PRESSED;
    m_bDragging = true;
    m_nDragY = y - m_nTopHalf;
    m_nValue = VerticalValue(y);
    Notify(0, CE_PRESSED);
    return true;
}

bool CVerticalSliderControl::OnLButtonUp(unsigned, int x, int y) {
    if (m_bStatic != 0) return false;
    m_bDragging = false;
    if (EndPress(x, y)) Notify(0, CE_CLICKED);
    return true;
}

CVScrollBar::CVScrollBar(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible,
                         bool bShown)
    : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false) {
    LayOut();
}

void CVScrollBar::LoadArrows() {
    m_up.LoadStripResource(188);
    m_down.LoadStripResource(187);
    LayOut();
}

void CVScrollBar::LayOut() {
    const int nArrow = Truncated(static_cast<float>(std::max(m_up.nHeight, m_down.nHeight)) * g_fUiScale);
    m_rcUp = {m_rect.left, m_rect.top, m_rect.right, m_rect.top + nArrow};
    m_rcDown = {m_rect.left, m_rect.bottom - nArrow, m_rect.right, m_rect.bottom};
    m_nTrackTop = m_rect.top + nArrow;
    m_nTrackBottom = m_rect.bottom - nArrow;
    SetScrollInfo(m_nPos, m_nPage, m_nRange);
}

void CVScrollBar::SetScrollInfo(int nPos, int nPage, int nRange) {
    m_nPos = nPos;
    m_nPage = nPage;
    m_nRange = nRange;
    if (nRange == 0) {
        m_rcThumb = {m_rect.left, m_nTrackTop, m_rect.right, m_nTrackBottom};
    } else {
        const double fLength = m_nTrackBottom - m_nTrackTop + 1;
        // Rounded half up (the values are never negative here).
        const int nTop =
            m_nTrackTop + static_cast<int>(std::lround(static_cast<double>(nPos) / nRange * fLength));
        const int nSize =
            std::min(static_cast<int>(fLength),
                     static_cast<int>(std::lround(static_cast<double>(nPage) / nRange * fLength)));
        m_rcThumb = {m_rect.left, nTop, m_rect.right, std::min(m_nTrackBottom, nTop + nSize - 1)};
    }
    if (m_pParent != nullptr) m_pParent->update(m_rect.ToQRect());
}

void CVScrollBar::Draw(QPainter& painter, const SkinRect&) {
    painter.fillRect(m_rect.ToQRect(), ToQColor(0x101010));
    auto arrow = [&](const ButtonPictures& pictures, const SkinRect& rect, bool bHover) {
        const int w = Truncated(static_cast<float>(pictures.nWidth) * g_fUiScale);
        const int h = Truncated(static_cast<float>(pictures.nHeight) * g_fUiScale);
        pictures.Draw(painter, {rect.left, rect.top, rect.left + w, rect.top + h}, bHover ? 1 : 0);
    };
    arrow(m_up, m_rcUp, m_bUpHover);
    arrow(m_down, m_rcDown, m_bDownHover);
    const QRect thumb(m_rcThumb.left, m_rcThumb.top, m_rcThumb.Width() - 1,
                      m_rcThumb.Height() - 1 + Scaled(1));
    painter.save();
    painter.setBrush(ToQColor(m_bThumbHover ? 0x1F1F1F : 0x323232));
    painter.setPen(ToQColor(m_bThumbHover ? COLOUR_SEPARATOR : 0x1F1F1F));
    painter.drawRect(thumb);
    painter.restore();
}

bool CVScrollBar::OnMouseMove(unsigned, int x, int y) {
    const int nOldState = m_nState;
    const bool bOld[3] = {m_bUpHover, m_bDownHover, m_bThumbHover};
    if (m_nState != MS_PRESSED) m_nState = m_rect.Contains(x, y) ? MS_HOVER : MS_NORMAL;
    m_bUpHover = m_rcUp.Contains(x, y);
    m_bDownHover = m_rcDown.Contains(x, y);
    m_bThumbHover = m_rcThumb.Contains(x, y) || m_bDragging;
    bool bRepaint =
        nOldState != m_nState || bOld[0] != m_bUpHover || bOld[1] != m_bDownHover || bOld[2] != m_bThumbHover;
    if (m_bDragging) {
        const int nHeight = m_rcThumb.Height();
        const int nTop =
            std::clamp(y - m_nGrabOffset, m_nTrackTop, std::max(m_nTrackTop, m_nTrackBottom - nHeight + 1));
        m_rcThumb = {m_rcThumb.left, nTop, m_rcThumb.right, nTop + nHeight};
        const int nPos = (nTop - m_nTrackTop) * m_nRange / std::max(1, m_nTrackBottom - m_nTrackTop + 1);
        if (nPos != m_nPos) {
            m_nPos = nPos;
            Notify(0, CE_DRAGGED);
        }
        bRepaint = true;
    }
    return bRepaint;
}

bool CVScrollBar::OnLButtonDown(unsigned, int x, int y) {
    if (m_bStatic != 0 || !m_rect.Contains(x, y)) return false;
    m_nState = MS_PRESSED;
    uintptr_t nPart = SP_TRACK_BELOW;
    if (m_rcUp.Contains(x, y)) {
        nPart = SP_UP;
    } else if (m_rcDown.Contains(x, y)) {
        nPart = SP_DOWN;
    } else if (m_rcThumb.Contains(x, y)) {
        nPart = SP_THUMB;
        m_bDragging = true;
        m_nGrabOffset = y - m_rcThumb.top;
    } else if (y < m_rcThumb.top) {
        nPart = SP_TRACK_ABOVE;
    }
    Notify(nPart, CE_PRESSED);
    return true;
}

bool CVScrollBar::OnLButtonUp(unsigned, int x, int y) {
    const bool bWasDragging = m_bDragging;
    m_bDragging = false;
    if (m_rect.Contains(x, y)) {
        m_nState = MS_HOVER;
        Notify(0, CE_CLICKED);
    } else {
        m_nState = MS_NORMAL;
        if (bWasDragging) Notify(0, CE_CLICKED);
    }
    SetScrollInfo(m_nPos, m_nPage, m_nRange);
    return true;
}

int CBattery::FillY(int nPercent) const {
    const int nPixels = std::max(1, nPercent * m_nFillHeight / 100);
    int y = Truncated(static_cast<float>(m_nFillTop + m_nFillHeight - nPixels) * g_fUiScale +
                      static_cast<float>(m_rect.top));
    if (g_fUiScale > 1.0F && (m_rect.bottom - y) % 2 != 0) --y;
    return y;
}

void CBattery::DrawFill(QPainter& painter, const SkinImage& fill, int nPercent) const {
    DrawSkinImage(painter, m_empty, m_rect.ToQRect(), QRect(0, 0, m_empty.nWidth, m_empty.nHeight));
    DrawBottomPart(painter, fill, m_rect, FillY(nPercent));
}

void CBattery::Draw(QPainter& painter, const SkinRect&) {
    switch (m_nMode) {
    case 1:
        DrawFill(painter, m_charging, m_nChargeLevel);
        DrawSkinImage(painter, m_lightning, m_rect.ToQRect(),
                      QRect(0, 0, m_lightning.nWidth, m_lightning.nHeight));
        break;
    case 2:
        DrawSkinImage(painter, m_full, m_rect.ToQRect(), QRect(0, 0, m_full.nWidth, m_full.nHeight));
        DrawSkinImage(painter, m_lightning, m_rect.ToQRect(),
                      QRect(0, 0, m_lightning.nWidth, m_lightning.nHeight));
        break;
    default:
        DrawFill(painter, BandFill(), m_nLevel);
        break;
    }
}

const SkinImage& CBattery::BandFill() {
    const BatteryBand nBand = BatteryBandOf(m_nLevel);
    if (nBand == BatteryBand::High || m_full.IsEmpty()) return m_full;
    if (m_nBandOfFill != static_cast<int>(nBand)) {
        // The legend's orange or red over the green, keeping its shading.
        m_bandFill = m_full;
        m_bandFill.image = m_full.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&m_bandFill.image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tint.setOpacity(0.85);
        tint.fillRect(m_bandFill.image.rect(), nBand == BatteryBand::Medium ? QColor(0xF0, 0x9A, 0x2A)
                                                                           : QColor(0xE0, 0x3C, 0x3C));
        m_nBandOfFill = static_cast<int>(nBand);
    }
    return m_bandFill;
}

bool CSliderControl::SetValueByUser(int nShown) {
    const int nStep = std::max(1, m_nShownStep);
    if ((nShown - m_nShownFirst) % nStep != 0) return false;
    const int nIndex = (nShown - m_nShownFirst) / nStep;
    if (m_nCount <= 0 || nIndex < 0 || nIndex >= m_nCount) return false;
    ClickAt(m_pStepX[static_cast<size_t>(nIndex)], (m_rect.top + m_rect.bottom) / 2);
    return true;
}

bool CSliderControl::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    return StepValueByKey(nKey) || CControlBase::OnKey(nKey, modifiers);
}

bool CVerticalSliderControl::SetValueByUser(int nValue) {
    if (m_nCount <= 0 || nValue < 0 || nValue >= m_nCount) return false;
    // The lowest point that reads as the value (a press there sets it).
    for (int y = m_rect.bottom - 1; y >= m_rect.top; --y)
        if (VerticalValue(y) == nValue) {
            ClickAt((m_rect.left + m_rect.right) / 2, y);
            return true;
        }
    return false;
}

bool CVerticalSliderControl::OnKey(int nKey, Qt::KeyboardModifiers modifiers) {
    return StepValueByKey(nKey) || CControlBase::OnKey(nKey, modifiers);
}
