// The DPI section: eight level columns (two hidden), each with its bar, its
// value, its enable box and its colour.
#include "device/DeviceStatus.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/DpiValueDlg.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

void CZorvexDlg::CreateDpiSection() {
    for (int k = 0; k < DPI_LEVEL_COUNT; ++k) {
        const int x = 874 + 36 * k;
        const bool bShown = k < 6;
        auto bar = std::make_unique<CDPIValueShowControl>(
            this, static_cast<unsigned>(3300 + k), ScaledRect(x + 9, 75, x + 16, 207), true, bShown,
            g_DpiTables.m_nDpiStepCount, Scaled(12), Scaled(12));
        LoadSkinImage(Skin("mouse/dpi_bar_2.png"), bar->m_fill);
        LoadSkinImage(Skin("mouse/dpi_bar_1.png"), bar->m_background);
        AddControl(1, std::move(bar));
        auto value = std::make_unique<CDPIRadioButton>(this, static_cast<unsigned>(3290 + k),
                                                       ScaledRect(x, 212, x + 26, 223), true, bShown);
        for (int nState = 0; nState < 3; ++nState) value->m_pictures.LoadState(nState, Skin("dpi_value.png"));
        value->CreateFont(Scaled(11), QStringLiteral("Tahoma"));
        AddControl(1, std::move(value));
        auto check = std::make_unique<CCheckButton>(this, static_cast<unsigned>(3260 + k),
                                                    ScaledRect(x + 7, 226, x + 18, 237), "", true, bShown,
                                                    false, TF_LEFT);
        check->m_pictures.LoadSkinStates("check_button_dpi_nr.png", "check_button_dpi_ov.png",
                                         "check_button_dpi_dn.png");
        AddControl(1, std::move(check));
        OnMessage(static_cast<unsigned>(3260 + k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnDpiLevelEnable(k);
            return intptr_t{0};
        });
        const SkinRect colour = ScaledRect(x, 240, x + 26, 252);
        AddControl(1, std::make_unique<CColorSelectButton>(this, static_cast<unsigned>(3270 + k), colour,
                                                           true, bShown, colour));
        OnMessage(static_cast<unsigned>(3270 + k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnDpiColour(k);
            return intptr_t{0};
        });
        OnMessage(static_cast<unsigned>(3300 + k), [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnDpiValue(k);
            return intptr_t{0};
        });
    }
}

void CZorvexDlg::OnDpiLevelEnable(int nLevel) {
    Profile& profile = CurrentProfileRecord();
    auto* pCheck = static_cast<CCheckButton*>(FindControlById(static_cast<unsigned>(3260 + nLevel)));
    if (pCheck == nullptr) return;
    const uint8_t nOldMask = profile.DPIOffOnFlagValue;
    if (nOldMask == (1u << nLevel)) { // the last enabled level cannot be switched off
        pCheck->m_bChecked = true;
        update();
        return;
    }
    // The same level stays active while levels below it come and go.
    int nDeviceLevel = m_pLink->DeviceDpiLevel();
    const int nActiveSlot = DpiSlotOfLevel(nOldMask, nDeviceLevel);
    if (!pCheck->m_bChecked && nActiveSlot == nLevel) {
        if (nDeviceLevel > 0) --nDeviceLevel;
    } else if (!pCheck->m_bChecked && nActiveSlot > nLevel) {
        --nDeviceLevel;
    } else if (pCheck->m_bChecked && nActiveSlot > nLevel) {
        ++nDeviceLevel;
    }
    m_pLink->SetDeviceDpiLevel(nDeviceLevel);
    CollectControls();
    RefreshAll();
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}

void CZorvexDlg::OnDpiColour(int nLevel) {
    CColorPaletteDlg dlg(CurrentProfileRecord(), ColorPaletteMode::DpiLevelColour, nLevel, 0, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    RefreshAll();
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}

void CZorvexDlg::OnDpiValue(int nLevel) {
    auto* pBar = static_cast<CDPIValueShowControl*>(FindControlById(static_cast<unsigned>(3300 + nLevel)));
    if (pBar == nullptr) return;
    CDPIValueSettingDlg dlg(pBar, g_DpiTables.m_nDpiStepCount, g_DpiTables, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    CurrentProfileRecord().XYSettingValue[static_cast<size_t>(nLevel)] =
        static_cast<uint16_t>(pBar->m_nValue);
    RefreshAll();
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}
