#include "mainwindow/DpiSection.h"

#include "device/DeviceStatus.h"
#include "device/DpiTable.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/DpiValueDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

namespace {

constexpr SkinColour COLOUR_ACTIVE_LEVEL = 0x0000FF;
constexpr int DpiGroup = 1;

unsigned Id(unsigned nFirst, int nLevel) {
    return nFirst + static_cast<unsigned>(nLevel);
}

} // namespace

void CDpiSection::Create() {
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k) {
        const int x = 874 + 36 * k;
        const bool bShown = k < 6;
        auto bar = std::make_unique<CDPIValueShowControl>(&m_dlg, Id(ID_DPI_BAR_FIRST, k),
                                                          ScaledRect(x + 9, 75, x + 16, 207), true, bShown,
                                                          g_DpiTables.m_nDpiStepCount, Scaled(12), Scaled(12));
        LoadSkinImage(Skin("mouse/dpi_bar_2.png"), bar->m_fill);
        LoadSkinImage(Skin("mouse/dpi_bar_1.png"), bar->m_background);
        bar->m_nTipEntry = 333;
        bar->m_nTipNumber = k + 1;
        m_dlg.AddControl(DpiGroup, std::move(bar));
        auto value = std::make_unique<CDPIRadioButton>(&m_dlg, Id(ID_DPI_VALUE_FIRST, k),
                                                       ScaledRect(x, 212, x + 26, 223), true, bShown);
        for (int nState = 0; nState < 3; ++nState) value->m_pictures.LoadState(nState, Skin("dpi_value.png"));
        value->CreateFont(Scaled(11), QStringLiteral("Tahoma"));
        value->m_nTipEntry = 333;
        value->m_nTipNumber = k + 1;
        m_dlg.AddControl(DpiGroup, std::move(value));
        // The value under a bar opens the value dialog, as the bar does.
        m_dlg.OnMessage(Id(ID_DPI_VALUE_FIRST, k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnValue(k);
            return intptr_t{0};
        });
        auto check = std::make_unique<CCheckButton>(&m_dlg, Id(ID_DPI_ENABLE_FIRST, k),
                                                    ScaledRect(x + 7, 226, x + 18, 237), "", true, bShown,
                                                    false, TF_LEFT);
        check->m_pictures.LoadSkinStates("check_button_dpi_nr.png", "check_button_dpi_ov.png",
                                         "check_button_dpi_dn.png");
        check->m_nTipEntry = 334;
        check->m_nTipNumber = k + 1;
        m_dlg.AddControl(DpiGroup, std::move(check));
        m_dlg.OnMessage(Id(ID_DPI_ENABLE_FIRST, k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnLevelEnable(k);
            return intptr_t{0};
        });
        const SkinRect colour = ScaledRect(x, 240, x + 26, 252);
        auto swatch = std::make_unique<CColorSelectButton>(&m_dlg, Id(ID_DPI_COLOUR_FIRST, k), colour, true,
                                                           bShown, colour);
        swatch->m_nTipEntry = 335;
        swatch->m_nTipNumber = k + 1;
        m_dlg.AddControl(DpiGroup, std::move(swatch));
        m_dlg.OnMessage(Id(ID_DPI_COLOUR_FIRST, k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnColour(k);
            return intptr_t{0};
        });
        m_dlg.OnMessage(Id(ID_DPI_BAR_FIRST, k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnValue(k);
            return intptr_t{0};
        });
    }
}

void CDpiSection::Refresh(const Profile& profile) {
    CDeviceLink& link = m_session.Link();
    link.SetDeviceDpiLevel(profile.CurrentDPILevelValue);
    const int nActiveSlot = DpiSlotOfLevel(profile.DPIOffOnFlagValue, link.DeviceDpiLevel());
    m_dlg.m_nDpiLevelMask = 1u << nActiveSlot;
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k) {
        const auto nStep = profile.XYSettingValue[static_cast<size_t>(k)];
        const bool bEnabled = (profile.DPIOffOnFlagValue & (1 << k)) != 0;
        // A level switched off is drawn dimmed (its box stays bright: it
        // switches the level on again).
        if (auto* pBar = m_dlg.FindControl<CDPIValueShowControl>(Id(ID_DPI_BAR_FIRST, k))) {
            pBar->m_nCount = g_DpiTables.m_nDpiStepCount;
            pBar->m_nValue = g_DpiTables.SafeStep(nStep);
            pBar->m_bDimmed = !bEnabled;
        }
        if (auto* pValue = m_dlg.FindControl<CDPIRadioButton>(Id(ID_DPI_VALUE_FIRST, k))) {
            pValue->m_nValue = g_DpiTables.DpiOfStep(nStep) / 50;
            pValue->m_crText = k == nActiveSlot ? COLOUR_ACTIVE_LEVEL : COLOUR_TEXT_GREY;
            pValue->m_bStatic = bEnabled ? 0 : 1;
            pValue->m_bDimmed = !bEnabled;
        }
        if (auto* pCheck = m_dlg.FindControl<CCheckButton>(Id(ID_DPI_ENABLE_FIRST, k))) pCheck->m_bChecked = bEnabled;
        if (auto* pColour = m_dlg.FindControl<CColorSelectButton>(Id(ID_DPI_COLOUR_FIRST, k))) {
            pColour->m_crColour = profile.DPILevelIndicationValue[static_cast<size_t>(k)];
            pColour->m_bDimmed = !bEnabled;
        }
    }
}

void CDpiSection::Collect(Profile& profile) {
    profile.CurrentDPILevelValue = static_cast<uint8_t>(m_session.Link().DeviceDpiLevel());
    uint8_t nMask = 0;
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k) {
        const auto* pCheck = m_dlg.FindControl<CCheckButton>(Id(ID_DPI_ENABLE_FIRST, k));
        if (pCheck != nullptr && pCheck->m_bChecked) nMask = static_cast<uint8_t>(nMask | (1u << k));
    }
    profile.DPIOffOnFlagValue = nMask;
}

void CDpiSection::OnLevelEnable(int nLevel) {
    Profile& profile = CurrentProfileRecord();
    auto* pCheck = m_dlg.FindControl<CCheckButton>(Id(ID_DPI_ENABLE_FIRST, nLevel));
    if (pCheck == nullptr) return;
    const uint8_t nOldMask = profile.DPIOffOnFlagValue;
    if (nOldMask == (1u << nLevel)) { // the last enabled level cannot be switched off
        pCheck->m_bChecked = true;
        m_dlg.update();
        return;
    }
    // The same level stays active while levels below it come and go.
    CDeviceLink& link = m_session.Link();
    int nDeviceLevel = link.DeviceDpiLevel();
    const int nActiveSlot = DpiSlotOfLevel(nOldMask, nDeviceLevel);
    if (!pCheck->m_bChecked && nActiveSlot == nLevel) {
        if (nDeviceLevel > 0) --nDeviceLevel;
    } else if (!pCheck->m_bChecked && nActiveSlot > nLevel) {
        --nDeviceLevel;
    } else if (pCheck->m_bChecked && nActiveSlot > nLevel) {
        ++nDeviceLevel;
    }
    link.SetDeviceDpiLevel(nDeviceLevel);
    Collect(profile);
    m_session.ProfileEdited();
}

void CDpiSection::OnColour(int nLevel) {
    CColorPaletteDlg dlg(CurrentProfileRecord(), ColorPaletteMode::DpiLevelColour, nLevel, 0, &m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    m_session.ProfileEdited();
}

void CDpiSection::OnValue(int nLevel) {
    auto* pBar = m_dlg.FindControl<CDPIValueShowControl>(Id(ID_DPI_BAR_FIRST, nLevel));
    if (pBar == nullptr) return;
    CDPIValueSettingDlg dlg(pBar, g_DpiTables.m_nDpiStepCount, g_DpiTables, &m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    CurrentProfileRecord().XYSettingValue[static_cast<size_t>(nLevel)] = static_cast<uint16_t>(pBar->m_nValue);
    m_session.ProfileEdited();
}
