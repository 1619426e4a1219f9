#include "mainwindow/PowerSection.h"

#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"

namespace {

constexpr int PowerGroup = 0;

} // namespace

void CPowerSection::Create() {
    auto dial = std::make_unique<CPowerManageButton>(&m_dlg, ID_POWER_DIAL, ScaledRect(81, 550, 221, 634), "",
                                                     true, true, false, TF_CENTER);
    for (int n = 3; n <= 10; ++n) dial->LoadMinutes(n, Skin(QStringLiteral("power_manage_%1min.png").arg(n)));
    dial->m_nTipEntry = 336;
    m_dlg.AddControl(PowerGroup, std::move(dial));
    m_dlg.AddControl(PowerGroup, std::make_unique<CStaticText>(&m_dlg, ID_POWER_TIME_TEXT,
                                                               ScaledRect(36, 640, 266, 658), QString(), true,
                                                               true, COLOUR_TEXT_GREY, TF_CENTER));
    auto wake = std::make_unique<CCheckButton>(&m_dlg, ID_WAKE_ON_MOTION, ScaledRect(50, 674, 65, 689), "",
                                               true, true, false, TF_LEFT);
    wake->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    wake->m_bChecked = true;
    wake->m_nTipEntry = 274;
    wake->m_nLabelId = ID_WAKE_ON_MOTION_TEXT; // a click on the text toggles the box
    m_dlg.AddControl(PowerGroup, std::move(wake));
    m_dlg.AddControl(PowerGroup, std::make_unique<CStaticText>(&m_dlg, ID_WAKE_ON_MOTION_TEXT, ScaledRect(70, 673, 270, 691),
                                                               Text(274), true, true, COLOUR_TEXT_GREY, TF_LEFT));
    // "Light up while moving": created hidden, its value only passes through.
    auto moving = std::make_unique<CCheckButton>(&m_dlg, ID_MOVING_LIGHT, ScaledRect(50, 658, 65, 673),
                                                 QString(), true, false, false, TF_LEFT);
    moving->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
    moving->m_bChecked = true;
    moving->m_nTipEntry = 268;
    m_dlg.AddControl(PowerGroup, std::move(moving));
    m_dlg.AddControl(PowerGroup, std::make_unique<CStaticText>(&m_dlg, ID_LABEL, ScaledRect(70, 658, 270, 676),
                                                               Text(268), true, false, COLOUR_TEXT_GREY, TF_LEFT));
    m_dlg.OnMessage(ID_POWER_DIAL, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pDial = m_dlg.FindControl<CPowerManageButton>(ID_POWER_DIAL))
            SetPowerDownTime(pDial->m_nSelectedMinutes);
        m_session.ProfileEdited();
        return intptr_t{0};
    });
    m_dlg.OnMessage(ID_WAKE_ON_MOTION, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        if (const auto* pWake = m_dlg.FindControl<CCheckButton>(ID_WAKE_ON_MOTION))
            SetMotionWakeup(pWake->m_bChecked ? 1 : 0);
        m_session.ProfileEdited();
        return intptr_t{0};
    });
}

void CPowerSection::Refresh(const Profile&) {
    if (auto* pWake = m_dlg.FindControl<CCheckButton>(ID_WAKE_ON_MOTION))
        pWake->m_bChecked = GetSettingInt(PS_MOTION_WAKEUP) == 1;
    if (auto* pDial = m_dlg.FindControl<CPowerManageButton>(ID_POWER_DIAL)) {
        pDial->m_nSelectedMinutes = GetSettingInt(PS_POWER_DOWN_TIME);
        if (auto* pText = m_dlg.FindControl<CStaticText>(ID_POWER_TIME_TEXT))
            pText->SetLabel(Text(266) + QString::number(pDial->m_nSelectedMinutes) + Text(267));
    }
    // Kept so that Collect reads it back.
    if (auto* pMoving = m_dlg.FindControl<CCheckButton>(ID_MOVING_LIGHT))
        pMoving->m_bChecked = GetSettingInt(PS_MOVE_LIGHTING_ON_OFF_MODE) != 0;
}

void CPowerSection::Collect(Profile&) {
    const auto* pMoving = m_dlg.FindControl<CCheckButton>(ID_MOVING_LIGHT);
    SetMoveLightingOnOffMode(pMoving == nullptr || pMoving->m_bChecked ? 1 : 0);
    const auto* pWake = m_dlg.FindControl<CCheckButton>(ID_WAKE_ON_MOTION);
    SetMotionWakeup(pWake != nullptr && pWake->m_bChecked ? 1 : 0);
    if (const auto* pDial = m_dlg.FindControl<CPowerManageButton>(ID_POWER_DIAL))
        SetPowerDownTime(pDial->m_nSelectedMinutes);
}
