// The power-saving dial and the motion wake-up box of the left column.
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"

void CZorvexDlg::CreatePowerHandlers() {
    // "Light up while moving": created hidden, its value only passes through.
    auto moving = std::make_unique<CCheckButton>(this, 3501, ScaledRect(50, 658, 65, 673), QString(), true,
                                                 false, false, TF_LEFT);
    moving->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    moving->m_bChecked = true;
    AddControl(0, std::move(moving));
    AddControl(0, std::make_unique<CStaticText>(this, 3402, ScaledRect(70, 658, 270, 676), Text(268), true,
                                                false, COLOUR_TEXT_GREY, TF_LEFT));
    OnMessage(3500, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pDial = static_cast<CPowerManageButton*>(FindControlById(3500)))
            SetPowerDownTime(pDial->m_nSelectedMinutes);
        m_pLink->MarkChanged(Change::Power);
        Apply();
        RefreshAll();
        return intptr_t{0};
    });
    OnMessage(3504, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pWake = static_cast<CCheckButton*>(FindControlById(3504)))
            SetMotionWakeup(pWake->m_bChecked ? 1 : 0);
        m_pLink->MarkChanged(Change::Wake);
        Apply();
        RefreshAll();
        return intptr_t{0};
    });
}
