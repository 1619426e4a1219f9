// The lighting section: the effect list, the speed and brightness sliders,
// the direction buttons and the colour slots with their single and double
// clicks.
#include "app/Language.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/LightingRules.h"
#include "model/Profile.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

namespace {

constexpr int LightingGroup = 2;
constexpr int LightingListSlot = 0;
constexpr unsigned EffectCombo = 3120;
constexpr unsigned FirstColourSlot = 3180;
constexpr int ColourSlotCount = 8;

// Where each control sits, relative to the section's origin.
constexpr ControlPlacement LightingPlacements[] = {
    {3120, 40, 11, 229, 36},    {3162, 42, 42, 132, 60},    {3163, 42, 42, 132, 60},
    {3191, 42, 72, 187, 75},    {3190, 42, 72, 187, 75},    {3220, 42, 67, 187, 80},
    {3200, 42, 67, 187, 80},    {3230, 195, 64, 235, 82},   {3210, 195, 64, 226, 82},
    {3161, 42, 107, 252, 125},  {3164, 42, 107, 132, 125},  {3180, 42, 134, 63, 154},
    {3181, 68, 134, 89, 154},   {3182, 94, 134, 115, 154},  {3183, 120, 134, 141, 154},
    {3184, 146, 134, 167, 154}, {3185, 172, 134, 193, 154}, {3186, 198, 134, 219, 154},
    {3187, 224, 134, 245, 154}, {3240, 42, 134, 71, 152},   {3250, 81, 134, 110, 152},
};

// The origin the section is created at (the layout moves it at each paint).
constexpr int CreateX = 719;
constexpr int CreateY = 288;

SkinRect CreateRect(unsigned nId) {
    return PlacedRect(LightingPlacements, nId, CreateX, CreateY);
}

} // namespace

void CZorvexDlg::CreateLightingSection() {
    auto combo = std::make_unique<CComboButton>(1144, this, EffectCombo, CreateRect(EffectCombo), QString(),
                                                true, true, false, TF_LEFT, QString());
    combo->m_pictures.LoadSkinStates("combo3_nr.png", "combo3_ov.png");
    combo->m_nLeftInset = Scaled(8);
    AddControl(LightingGroup, std::move(combo));
    auto text = [this](unsigned nId, const QString& strText, int nFormat) {
        return AddControl(LightingGroup,
                          std::make_unique<CStaticText>(this, nId, CreateRect(nId), strText, true, true,
                                                        COLOUR_TEXT_GREY, nFormat));
    };
    text(3162, Text(120), TF_VCENTER);
    text(3163, Text(121), TF_VCENTER);
    for (unsigned nId : {3191u, 3190u}) {
        auto track = std::make_unique<CStaticImage>(this, nId, CreateRect(nId), true, true);
        track->LoadPicture(Skin("Slider_bar.png"));
        AddControl(LightingGroup, std::move(track));
    }
    for (const auto& [nId, nSteps] : {std::pair{3220u, 4}, std::pair{3200u, 3}}) {
        auto slider = std::make_unique<CSliderControl>(this, nId, CreateRect(nId), true, true, nSteps,
                                                       Scaled(6), Scaled(7));
        LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
        slider->SetPos(1);
        AddControl(LightingGroup, std::move(slider));
        OnMessage(nId, [this, nId](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED || l == CE_DRAGGED) OnLightingSlider(nId, l == CE_DRAGGED);
            return intptr_t{0};
        });
    }
    for (unsigned nId : {3230u, 3210u})
        text(nId, QStringLiteral("6"), TF_VCENTER)->CreateFont(Scaled(16), "Tahoma");
    text(3161, Text(122), TF_LEFT);
    text(3164, Text(123), TF_LEFT);
    for (int k = 0; k < ColourSlotCount; ++k) {
        const unsigned nId = FirstColourSlot + static_cast<unsigned>(k);
        const SkinRect rect = CreateRect(nId);
        // The colour leaves a margin, so that the frame shows whether the slot is selected.
        const int nMargin = Scaled(3);
        auto slot = std::make_unique<CColorSelectCheckButton>(
            this, nId, rect, true, true,
            SkinRect{rect.left + nMargin, rect.top + nMargin, rect.right - nMargin, rect.bottom - nMargin});
        slot->m_pictures.LoadState(0, Skin("color_select_nr.png"));
        slot->m_pictures.LoadState(2, Skin("color_select_check.png"));
        AddControl(LightingGroup, std::move(slot));
        m_colourClickTimers[static_cast<size_t>(k)].setSingleShot(true);
        m_colourClickTimers[static_cast<size_t>(k)].setInterval(150);
        connect(&m_colourClickTimers[static_cast<size_t>(k)], &QTimer::timeout, this,
                [this, k] { OnColourSlotClick(k); });
        OnMessage(nId, [this, k](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) m_colourClickTimers[static_cast<size_t>(k)].start();
            if (l == CE_DOUBLE_CLICK) {
                m_colourClickTimers[static_cast<size_t>(k)].stop();
                OnColourSlotDoubleClick(k);
            }
            return intptr_t{0};
        });
    }
    for (const auto& [nId, pBase] : {std::pair{3240u, "up"}, std::pair{3250u, "down"}}) {
        auto radio =
            std::make_unique<CRadioButton>(this, nId, CreateRect(nId), QString(), true, true, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates(QString(pBase) + "_nr.png", QString(pBase) + "_ov.png",
                                         QString(pBase) + "_check.png");
        AddControl(LightingGroup, std::move(radio));
        OnMessage(nId, [this, nId](uintptr_t, intptr_t l) {
            if (l != CE_CLICKED) return intptr_t{0};
            SelectRadio(nId, nId == 3240 ? 3250u : 3240u);
            CollectControls();
            m_pLink->MarkChanged(Change::Settings);
            Apply();
            return intptr_t{0};
        });
    }
    OnMessage(1144, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED && Popup(LightingListSlot) == nullptr) OpenLightingList();
        return intptr_t{0};
    });
    OnMessage(1145, [this](uintptr_t, intptr_t l) {
        if (l == 0) return intptr_t{0};
        const auto& choice = *reinterpret_cast<const PopupResult*>(l);
        Profile& profile = CurrentProfileRecord();
        profile.Lighting1Name = choice.text.toStdU16String();
        profile.Lighting1ModeValue = {choice.b0, choice.b1, choice.b2};
        CloseLightingList();
        RefreshAll();
        m_pLink->MarkChanged(Change::Settings);
        Apply();
        return intptr_t{0};
    });
    OnMessage(1146, [this](uintptr_t, intptr_t) {
        CloseLightingList();
        return intptr_t{0};
    });
}

void CZorvexDlg::PlaceLightingSection(int x, int y) {
    PlaceControls(LightingPlacements, x, y);
}

void CZorvexDlg::OpenLightingList() {
    auto* pCombo = static_cast<CComboButton*>(FindControlById(EffectCombo));
    if (pCombo == nullptr) return;
    auto* pList = new CComboLightingPopup();
    pList->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), {}, {});
    const QPoint at = mapToGlobal(QPoint(pCombo->m_rect.left, pCombo->m_rect.bottom));
    pList->Create(this, QRect(at, QSize(Scaled(189), Scaled(200))), pList->SelectMessage(),
                  static_cast<int>(EffectCombo));
    SetPopup(LightingListSlot, pList);
    pCombo->m_bPopupOpen = true;
}

void CZorvexDlg::CloseLightingList() {
    ClosePopup(LightingListSlot);
    if (auto* pCombo = static_cast<CComboButton*>(FindControlById(EffectCombo))) {
        pCombo->m_bPopupOpen = false;
        InvalidateRect(pCombo->m_rect);
    }
}

void CZorvexDlg::OnLightingSlider(unsigned nId, bool bDragging) {
    const auto* pSlider = static_cast<CSliderControl*>(FindControlById(nId));
    if (pSlider == nullptr) return;
    SetLightingLabels();
    CollectControls();
    m_pLink->MarkChanged(Change::Settings);
    if (bDragging)
        m_bSliderMoved = true; // applied once the button is released
    else
        Apply();
    update();
}

void CZorvexDlg::SetLightingLabels() {
    if (const auto* pSpeed = static_cast<CSliderControl*>(FindControlById(3200)))
        if (auto* pLabel = static_cast<CStaticText*>(FindControlById(3210)))
            pLabel->SetLabel(QString::number(pSpeed->m_nPos + 1));
    if (const auto* pBrightness = static_cast<CSliderControl*>(FindControlById(3220)))
        if (auto* pLabel = static_cast<CStaticText*>(FindControlById(3230)))
            pLabel->SetLabel(QString::fromLatin1(BrightnessLabel(pBrightness->m_nPos)));
}

void CZorvexDlg::OnColourSlotClick(int nSlot) {
    Profile& profile = CurrentProfileRecord();
    const int nEffect = profile.SafeEffect();
    const LightingRefusal refusal = ToggleColourSlot(profile, nEffect, nSlot);
    RefreshAll();
    if (refusal.IsRefused()) {
        RunAttention(refusal.nTitleEntry, refusal.nMessageEntry, this);
        return;
    }
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}

void CZorvexDlg::OnColourSlotDoubleClick(int nSlot) {
    Profile& profile = CurrentProfileRecord();
    CColorPaletteDlg dlg(profile, ColorPaletteMode::LightingColour, profile.SafeEffect(), nSlot, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    RefreshAll();
    m_pLink->MarkChanged(Change::Settings);
    Apply();
}
