// The controls and the current profile: RefreshAll sets every control from
// the profile, CollectControls reads them back; and which controls each
// section shows.
#include "app/TextFormat.h"
#include "device/DeviceStatus.h"
#include "device/DpiTable.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/LightingRules.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

namespace {

constexpr SkinColour COLOUR_ACTIVE_LEVEL = 0x0000FF;

// The radio word's bits that carry X_DPI 0..5 (no control of the window sets them).
constexpr unsigned XDpiRadios[] = {2006, 2080, 2081, 2082, 2083, 2084};

template <typename T> T* Find(const CZorvexDlg& dlg, unsigned nId) {
    return static_cast<T*>(dlg.FindControlById(nId));
}

int SliderPos(const CZorvexDlg& dlg, unsigned nId, int nMissing) {
    const auto* pSlider = Find<CSliderControl>(dlg, nId);
    return pSlider != nullptr ? pSlider->m_nPos : nMissing;
}

bool IsChecked(const CZorvexDlg& dlg, unsigned nId, bool bMissing) {
    const auto* pCheck = Find<CCheckButton>(dlg, nId);
    return pCheck != nullptr ? pCheck->m_bChecked : bMissing;
}

void SetSlider(const CZorvexDlg& dlg, unsigned nId, int nPos) {
    if (auto* pSlider = Find<CSliderControl>(dlg, nId)) pSlider->SetPos(nPos);
}

void SetCheck(const CZorvexDlg& dlg, unsigned nId, bool bChecked) {
    if (auto* pCheck = Find<CCheckButton>(dlg, nId)) pCheck->m_bChecked = bChecked;
}

void SetText(const CZorvexDlg& dlg, unsigned nId, const QString& strText) {
    if (auto* pText = Find<CStaticText>(dlg, nId)) pText->SetLabel(strText);
}

} // namespace

void CZorvexDlg::SelectRadio(unsigned nOn, unsigned nOff) {
    m_nRadioMask = (m_nRadioMask & ~RadioMaskBit(nOff)) | RadioMaskBit(nOn);
    if (const CControlBase* p = FindControlById(nOn)) InvalidateRect(p->m_rect);
    if (const CControlBase* p = FindControlById(nOff)) InvalidateRect(p->m_rect);
}

SkinRect PlacedRect(std::span<const ControlPlacement> placements, unsigned nId, int x, int y) {
    for (const ControlPlacement& place : placements)
        if (place.nId == nId)
            return ScaledRect(x + place.left, y + place.top, x + place.right, y + place.bottom);
    return {};
}

void CZorvexDlg::PlaceControls(std::span<const ControlPlacement> placements, int x, int y) {
    for (const ControlPlacement& place : placements)
        if (CControlBase* pControl = FindControlById(place.nId))
            pControl->SetRect(Scaled(x + place.left), Scaled(y + place.top), Scaled(x + place.right),
                              Scaled(y + place.bottom));
}

void CZorvexDlg::CollectControls() {
    Profile& profile = CurrentProfileRecord();
    int nXDpi = 6;
    for (int i = 0; i < 6; ++i)
        if ((m_nRadioMask & 0x3F) == RadioMaskBit(XDpiRadios[i])) nXDpi = i;
    SetX_DPI(nXDpi);
    SetScrollWheelPageEnable((m_nRadioMask & 0x180) == 0x100 ? 1 : 0);
    SetMoveLightingOnOffMode(IsChecked(*this, 3501, true) ? 1 : 0);
    SetMotionWakeup(IsChecked(*this, 3504, false) ? 1 : 0);
    if (const auto* pDial = Find<CPowerManageButton>(*this, 3500))
        SetPowerDownTime(pDial->m_nSelectedMinutes);
    // Tilt speed has no slider in this window: it keeps its stored value.
    SetScrollWheelSpeed(SliderPos(*this, 2041, GetSettingInt(PS_SCROLL_WHEEL_SPEED)));
    SetPointerSpeed(SliderPos(*this, 2043, GetSettingInt(PS_POINTER_SPEED)));
    SetDoubleClickSpeed(SliderPos(*this, 2044, GetSettingInt(PS_DOUBLE_CLICK_SPEED)));
    profile.CurrentDPILevelValue = static_cast<uint8_t>(m_pLink->DeviceDpiLevel());
    uint8_t nMask = 0;
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k)
        if (IsChecked(*this, static_cast<unsigned>(3260 + k), false))
            nMask = static_cast<uint8_t>(nMask | (1u << k));
    profile.DPIOffOnFlagValue = nMask;
    const auto e = static_cast<size_t>(profile.SafeEffect());
    profile.Lighting1Speed[e] = static_cast<uint8_t>(SliderPos(*this, 3200, profile.Lighting1Speed[e]));
    profile.Lighting1Brightness[e] =
        static_cast<uint8_t>(SliderPos(*this, 3220, profile.Lighting1Brightness[e]));
    profile.Lighting1Direction[e] = (m_nRadioMask & 0x1800) == 0x800 ? 1 : 0;
    SetAccelerationEnable(IsChecked(*this, 2030, true) ? 1 : 0);
    SetLiftDetectionHeight((m_nRadioMask & 0x300000) == 0x100000 ? 1 : 2);
    SetKeyDebounce(FindControlById(3530) != nullptr ? SliderPos(*this, 3530, 6) * 2 : 12);
}

void CZorvexDlg::RefreshAll() {
    const Profile& profile = CurrentProfileRecord();
    for (int k = 0; k < PROFILE_BUTTON_COUNT; ++k)
        if (auto* pCombo = Find<CComboButton>(*this, static_cast<unsigned>(2013 + k)))
            pCombo->SetText(QString::fromStdU16String(profile.Keys[static_cast<size_t>(k)].KeyName));
    // DPI levels: bars, values, enable boxes and colours; the active level in red.
    m_pLink->SetDeviceDpiLevel(profile.CurrentDPILevelValue);
    const int nActiveSlot = DpiSlotOfLevel(profile.DPIOffOnFlagValue, m_pLink->DeviceDpiLevel());
    m_nDpiLevelMask = 1u << nActiveSlot;
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k) {
        const auto nStep = profile.XYSettingValue[static_cast<size_t>(k)];
        const bool bEnabled = (profile.DPIOffOnFlagValue & (1 << k)) != 0;
        if (auto* pBar = Find<CDPIValueShowControl>(*this, static_cast<unsigned>(3300 + k))) {
            pBar->m_nCount = g_DpiTables.m_nDpiStepCount;
            pBar->m_nValue = g_DpiTables.SafeStep(nStep);
        }
        if (auto* pValue = Find<CDPIRadioButton>(*this, static_cast<unsigned>(3290 + k))) {
            pValue->m_nValue = g_DpiTables.DpiOfStep(nStep) / 50;
            pValue->m_crText = k == nActiveSlot ? COLOUR_ACTIVE_LEVEL : COLOUR_TEXT_GREY;
            pValue->m_bStatic = bEnabled ? 0 : 1;
        }
        SetCheck(*this, static_cast<unsigned>(3260 + k), bEnabled);
        if (auto* pColour = Find<CColorSelectButton>(*this, static_cast<unsigned>(3270 + k)))
            pColour->m_crColour = profile.DPILevelIndicationValue[static_cast<size_t>(k)];
    }
    // Lighting: the effect's name, colours, speed, brightness and direction.
    const auto e = static_cast<size_t>(profile.SafeEffect());
    if (auto* pCombo = Find<CComboButton>(*this, 3120))
        pCombo->SetText(QString::fromStdU16String(profile.Lighting1Name));
    for (int j = 0; j < 8; ++j)
        if (auto* pSlot = Find<CColorSelectCheckButton>(*this, static_cast<unsigned>(3180 + j))) {
            pSlot->m_crColour = profile.Lighting1FixedColor[e][static_cast<size_t>(j)];
            pSlot->m_bSelected = profile.Lighting1ColorSelected[e][static_cast<size_t>(j)] != 0 ? 1 : 0;
        }
    SetSlider(*this, 3200, profile.Lighting1Speed[e]);
    SetSlider(*this, 3220, profile.Lighting1Brightness[e]);
    SetLightingLabels();
    SelectRadio(profile.Lighting1Direction[e] != 0 ? 3240 : 3250,
                profile.Lighting1Direction[e] != 0 ? 3250 : 3240);
    // Polling rate: its button and its text.
    const uint8_t nRate = profile.PollingRateValue[0];
    const int nRateIndex = nRate <= 2 ? nRate : 3;
    m_nRadioMask &= ~(RadioMaskBit(3030) | RadioMaskBit(3031) | RadioMaskBit(3032) | RadioMaskBit(3033));
    m_nRadioMask |= RadioMaskBit(static_cast<unsigned>(3030 + nRateIndex));
    for (int i = 0; i < 4; ++i)
        if (auto* pText = FindControlById(static_cast<unsigned>(3142 + i)))
            pText->SetShown(i == nRateIndex ? 1 : 0);
    // Lift-off distance, power, wake-up.
    const bool bLow = GetSettingInt(PS_LIFT_DETECTION_HEIGHT) == 1;
    SelectRadio(bLow ? 3510 : 3511, bLow ? 3511 : 3510);
    SetCheck(*this, 3504, GetSettingInt(PS_MOTION_WAKEUP) == 1);
    if (auto* pDial = Find<CPowerManageButton>(*this, 3500)) {
        pDial->m_nSelectedMinutes = GetSettingInt(PS_POWER_DOWN_TIME);
        SetText(*this, 3407, Text(266) + QString::number(pDial->m_nSelectedMinutes) + Text(267));
    }
    // The values without a visible control, kept so that CollectControls reads them back.
    SetCheck(*this, 3501, GetSettingInt(PS_MOVE_LIGHTING_ON_OFF_MODE) != 0);
    SetSlider(*this, 3530, GetSettingInt(PS_KEY_DEBOUNCE) / 2);
    SetText(*this, 3532, QStringLiteral("%1ms").arg(GetSettingInt(PS_KEY_DEBOUNCE)));
    SetSlider(*this, 2041, GetSettingInt(PS_SCROLL_WHEEL_SPEED));
    SetSlider(*this, 2043, GetSettingInt(PS_POINTER_SPEED));
    SetSlider(*this, 2044, GetSettingInt(PS_DOUBLE_CLICK_SPEED));
    const bool bPage = GetSettingInt(PS_SCROLL_WHEEL_PAGE_ENABLE) == 1;
    SelectRadio(bPage ? 2010 : 2009, bPage ? 2009 : 2010);
    SetCheck(*this, 2030, GetSettingInt(PS_ACCELERATION_ENABLE) != 0);
    const int nXDpi = GetSettingInt(PS_X_DPI);
    m_nRadioMask &= ~0x3Fu;
    if (nXDpi >= 0 && nXDpi < 6) m_nRadioMask |= RadioMaskBit(XDpiRadios[nXDpi]);
    ShowLightingControls();
    update();
}

void CZorvexDlg::ShowLightingControls() {
    const auto* pHeader = Find<CCheckButton>(*this, 3002);
    if (pHeader == nullptr || !pHeader->m_bChecked) return;
    const LightingControlsShown shown = LightingControlsOfEffect(CurrentProfileRecord().SafeEffect());
    const struct {
        unsigned nId;
        bool bShown;
    } rows[] = {
        {3200, shown.bSpeed},           {3190, shown.bSpeed},
        {3210, shown.bSpeed},           {3163, shown.bSpeed},
        {3220, shown.bBrightness},      {3191, shown.bBrightness},
        {3230, shown.bBrightness},      {3162, shown.bBrightness},
        {3240, shown.bDirection},       {3250, shown.bDirection},
        {3164, shown.bDirection},       {3161, shown.bFirstTwoColours},
        {3180, shown.bFirstTwoColours}, {3181, shown.bFirstTwoColours},
        {3182, shown.bOtherColours},    {3183, shown.bOtherColours},
        {3184, shown.bOtherColours},    {3185, shown.bOtherColours},
        {3186, shown.bOtherColours},    {3187, false},
    };
    for (const auto& row : rows)
        if (CControlBase* pControl = FindControlById(row.nId)) pControl->SetPageVisible(row.bShown ? 1 : 0);
}
