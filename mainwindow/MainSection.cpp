#include "mainwindow/MainSection.h"

#include "toolkit/ButtonControls.h"

SkinRect PlacedRect(std::span<const ControlPlacement> placements, unsigned nId, int x, int y) {
    for (const ControlPlacement& place : placements)
        if (place.nId == nId)
            return ScaledRect(x + place.left, y + place.top, x + place.right, y + place.bottom);
    return {};
}

void CMainSection::SelectRadio(unsigned nOn, unsigned nOff) {
    m_dlg.m_nRadioMask = (m_dlg.m_nRadioMask & ~RadioMaskBit(nOff)) | RadioMaskBit(nOn);
    if (const CControlBase* p = m_dlg.FindControlById(nOn)) m_dlg.InvalidateRect(p->m_rect);
    if (const CControlBase* p = m_dlg.FindControlById(nOff)) m_dlg.InvalidateRect(p->m_rect);
}

void CMainSection::PlaceControls(std::span<const ControlPlacement> placements, int x, int y) {
    for (const ControlPlacement& place : placements)
        if (CControlBase* pControl = m_dlg.FindControlById(place.nId))
            pControl->SetRect(Scaled(x + place.left), Scaled(y + place.top), Scaled(x + place.right),
                              Scaled(y + place.bottom));
}
