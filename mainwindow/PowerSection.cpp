// The power-saving dial and the motion wake-up box of the left column.
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/SelectorControls.h"

void CZorvexDlg::CreatePowerHandlers() {
    OnMessage(3500, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pDial = static_cast<CPowerManageButton*>(FindControlById(3500)))
            SetPowerDownTime(pDial->m_nSelectedMinutes);
        m_pLink->m_bPowerDirty = true;
        Apply();
        RefreshAll();
        return intptr_t{0};
    });
    OnMessage(3504, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pWake = static_cast<CCheckButton*>(FindControlById(3504)))
            SetMotionWakeup(pWake->m_bChecked ? 1 : 0);
        m_pLink->m_bWakeDirty = true;
        Apply();
        RefreshAll();
        return intptr_t{0};
    });
}
