#include "mainwindow/LightingSection.h"

#include "app/Language.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/ColorPaletteDlg.h"
#include "model/LightingRules.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"
#include "toolkit/WndPopup.h"

namespace {

constexpr int LightingGroup = 2;
constexpr int LightingListSlot = 0;
constexpr int ColourSlotCount = 8;

// Where each control sits, relative to the section's origin.
constexpr ControlPlacement LightingPlacements[] = {
    {ID_EFFECT_COMBO, 40, 11, 229, 36},         {ID_BRIGHTNESS_TEXT, 42, 42, 132, 60},
    {ID_SPEED_TEXT, 42, 42, 132, 60},           {ID_BRIGHTNESS_TRACK, 42, 72, 187, 75},
    {ID_SPEED_TRACK, 42, 72, 187, 75},          {ID_BRIGHTNESS_SLIDER, 42, 67, 187, 80},
    {ID_SPEED_SLIDER, 42, 67, 187, 80},         {ID_BRIGHTNESS_VALUE, 195, 64, 245, 82},
    {ID_SPEED_VALUE, 195, 64, 226, 82},         {ID_COLOURS_TEXT, 42, 107, 252, 125},
    {ID_DIRECTION_TEXT, 42, 107, 132, 125},     {ID_COLOUR_SLOT_FIRST, 42, 134, 63, 154},
    {ID_COLOUR_SLOT_FIRST + 1, 68, 134, 89, 154},   {ID_COLOUR_SLOT_FIRST + 2, 94, 134, 115, 154},
    {ID_COLOUR_SLOT_FIRST + 3, 120, 134, 141, 154}, {ID_COLOUR_SLOT_FIRST + 4, 146, 134, 167, 154},
    {ID_COLOUR_SLOT_FIRST + 5, 172, 134, 193, 154}, {ID_COLOUR_SLOT_FIRST + 6, 198, 134, 219, 154},
    {ID_COLOUR_SLOT_FIRST + 7, 224, 134, 245, 154}, {ID_DIRECTION_UP, 42, 134, 71, 152},
    {ID_DIRECTION_DOWN, 81, 134, 110, 152},
};

// The origin the section is created at (the layout moves it at each paint).
constexpr int CreateX = 719;
constexpr int CreateY = 288;

SkinRect CreateRect(unsigned nId) {
    return PlacedRect(LightingPlacements, nId, CreateX, CreateY);
}

unsigned SlotId(int nSlot) {
    return ID_COLOUR_SLOT_FIRST + static_cast<unsigned>(nSlot);
}

} // namespace

void CLightingSection::Create() {
    auto combo = std::make_unique<CComboButton>(MSG_EFFECT_COMBO, &m_dlg, ID_EFFECT_COMBO,
                                                CreateRect(ID_EFFECT_COMBO), QString(), true, true, false,
                                                TF_LEFT, QString());
    combo->m_pictures.LoadSkinStates("combo3_nr.png", "combo3_ov.png");
    combo->m_nLeftInset = Scaled(8);
    m_dlg.AddControl(LightingGroup, std::move(combo));
    auto text = [this](unsigned nId, const QString& strText, int nFormat) {
        return m_dlg.AddControl(LightingGroup,
                                std::make_unique<CStaticText>(&m_dlg, nId, CreateRect(nId), strText, true, true,
                                                              COLOUR_TEXT_GREY, nFormat));
    };
    text(ID_BRIGHTNESS_TEXT, Text(120), TF_VCENTER);
    text(ID_SPEED_TEXT, Text(121), TF_VCENTER);
    for (unsigned nId : {ID_BRIGHTNESS_TRACK, ID_SPEED_TRACK}) {
        auto track = std::make_unique<CStaticImage>(&m_dlg, nId, CreateRect(nId), true, true);
        track->LoadPicture(Skin("Slider_bar.png"));
        m_dlg.AddControl(LightingGroup, std::move(track));
    }
    for (const auto& [nId, nSteps] : {std::pair{ID_BRIGHTNESS_SLIDER, 4}, std::pair{ID_SPEED_SLIDER, 3}}) {
        auto slider = std::make_unique<CSliderControl>(&m_dlg, nId, CreateRect(nId), true, true, nSteps,
                                                       Scaled(6), Scaled(7));
        LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
        slider->SetPos(1);
        slider->m_nLabelId = nId == ID_BRIGHTNESS_SLIDER ? ID_BRIGHTNESS_TEXT : ID_SPEED_TEXT;
        // Screen readers are told the number shown beside the slider: 25..100 (%), 1..3.
        slider->m_nShownFirst = nId == ID_BRIGHTNESS_SLIDER ? 25 : 1;
        slider->m_nShownStep = nId == ID_BRIGHTNESS_SLIDER ? 25 : 1;
        m_dlg.AddControl(LightingGroup, std::move(slider));
        m_dlg.OnMessage(nId, [this](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED || l == CE_DRAGGED) OnSlider(l == CE_DRAGGED);
            return intptr_t{0};
        });
    }
    for (unsigned nId : {ID_BRIGHTNESS_VALUE, ID_SPEED_VALUE})
        text(nId, QStringLiteral("6"), TF_VCENTER)->CreateFont(Scaled(16), "Tahoma");
    text(ID_COLOURS_TEXT, Text(122), TF_LEFT);
    text(ID_DIRECTION_TEXT, Text(123), TF_LEFT);
    for (int k = 0; k < ColourSlotCount; ++k) {
        const SkinRect rect = CreateRect(SlotId(k));
        // The colour leaves a margin, so that the frame shows whether the slot is selected.
        const int nMargin = Scaled(3);
        auto slot = std::make_unique<CColorSelectCheckButton>(
            &m_dlg, SlotId(k), rect, true, true,
            SkinRect{rect.left + nMargin, rect.top + nMargin, rect.right - nMargin, rect.bottom - nMargin});
        slot->m_pictures.LoadState(0, Skin("color_select_nr.png"));
        slot->m_pictures.LoadState(2, Skin("color_select_check.png"));
        slot->m_nTipEntry = 337;
        slot->m_nTipNumber = k + 1;
        m_dlg.AddControl(LightingGroup, std::move(slot));
        QTimer& timer = m_colourClickTimers[static_cast<size_t>(k)];
        timer.setSingleShot(true);
        timer.setInterval(150);
        QObject::connect(&timer, &QTimer::timeout, &m_dlg, [this, k] { OnColourSlotClick(k); });
        m_dlg.OnMessage(SlotId(k), [this, k, &timer](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) timer.start();
            if (l == CE_DOUBLE_CLICK) {
                timer.stop();
                OnColourSlotDoubleClick(k);
            }
            return intptr_t{0};
        });
    }
    for (const auto& [nId, pBase] : {std::pair{ID_DIRECTION_UP, "up"}, std::pair{ID_DIRECTION_DOWN, "down"}}) {
        auto radio =
            std::make_unique<CRadioButton>(&m_dlg, nId, CreateRect(nId), QString(), true, true, false, TF_LEFT);
        radio->m_pictures.LoadSkinStates(QString(pBase) + "_nr.png", QString(pBase) + "_ov.png",
                                         QString(pBase) + "_check.png");
        radio->m_nTipEntry = nId == ID_DIRECTION_UP ? 338 : 339;
        m_dlg.AddControl(LightingGroup, std::move(radio));
        m_dlg.OnMessage(nId, [this, nId = nId](uintptr_t, intptr_t l) {
            if (l != CE_CLICKED) return intptr_t{0};
            SelectRadio(nId, nId == ID_DIRECTION_UP ? ID_DIRECTION_DOWN : ID_DIRECTION_UP);
            Collect(CurrentProfileRecord());
            m_session.ProfileEdited();
            return intptr_t{0};
        });
    }
    m_dlg.OnMessage(MSG_EFFECT_COMBO, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED && m_dlg.Popup(LightingListSlot) == nullptr) OpenList();
        return intptr_t{0};
    });
    m_dlg.OnChoice(MSG_EFFECT_CHOSEN, [this](unsigned, const PopupResult& choice) {
        Profile& profile = CurrentProfileRecord();
        profile.Lighting1Name = choice.text.toStdU16String();
        profile.Lighting1ModeValue = {choice.b0, choice.b1, choice.b2};
        CloseList();
        m_session.ProfileEdited();
    });
    m_dlg.OnMessage(MSG_EFFECT_LIST_CLOSE, [this](uintptr_t, intptr_t) {
        CloseList();
        return intptr_t{0};
    });
}

void CLightingSection::Place(int x, int y) {
    PlaceControls(LightingPlacements, x, y);
}

void CLightingSection::Refresh(const Profile& profile) {
    const auto e = static_cast<size_t>(profile.SafeEffect());
    if (auto* pCombo = m_dlg.FindControl<CComboButton>(ID_EFFECT_COMBO))
        pCombo->SetText(QString::fromStdU16String(
            ShownName(profile.Lighting1Name, EFFECT_NAME_ENTRIES[0], EFFECT_NAME_ENTRIES[1])));
    for (int j = 0; j < ColourSlotCount; ++j)
        if (auto* pSlot = m_dlg.FindControl<CColorSelectCheckButton>(SlotId(j))) {
            pSlot->m_crColour = profile.Lighting1FixedColor[e][static_cast<size_t>(j)];
            pSlot->m_bSelected = profile.Lighting1ColorSelected[e][static_cast<size_t>(j)] != 0 ? 1 : 0;
        }
    if (auto* pSpeed = m_dlg.FindControl<CSliderControl>(ID_SPEED_SLIDER)) pSpeed->SetPos(profile.Lighting1Speed[e]);
    if (auto* pBrightness = m_dlg.FindControl<CSliderControl>(ID_BRIGHTNESS_SLIDER))
        pBrightness->SetPos(profile.Lighting1Brightness[e]);
    SetLabels();
    const bool bUp = profile.Lighting1Direction[e] != 0;
    SelectRadio(bUp ? ID_DIRECTION_UP : ID_DIRECTION_DOWN, bUp ? ID_DIRECTION_DOWN : ID_DIRECTION_UP);
    ShowControlsOfEffect();
}

void CLightingSection::Collect(Profile& profile) {
    const auto e = static_cast<size_t>(profile.SafeEffect());
    if (const auto* pSpeed = m_dlg.FindControl<CSliderControl>(ID_SPEED_SLIDER))
        profile.Lighting1Speed[e] = static_cast<uint8_t>(pSpeed->m_nPos);
    if (const auto* pBrightness = m_dlg.FindControl<CSliderControl>(ID_BRIGHTNESS_SLIDER))
        profile.Lighting1Brightness[e] = static_cast<uint8_t>(pBrightness->m_nPos);
    profile.Lighting1Direction[e] = (m_dlg.m_nRadioMask & 0x1800) == 0x800 ? 1 : 0;
}

void CLightingSection::OpenList() {
    auto* pCombo = m_dlg.FindControl<CComboButton>(ID_EFFECT_COMBO);
    if (pCombo == nullptr) return;
    auto* pList = new CComboLightingPopup();
    pList->LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), {}, {});
    const QPoint at = m_dlg.mapToGlobal(QPoint(pCombo->m_rect.left, pCombo->m_rect.bottom));
    pList->Create(&m_dlg, QRect(at, QSize(Scaled(189), Scaled(200))), pList->SelectMessage(),
                  static_cast<int>(ID_EFFECT_COMBO));
    m_dlg.SetPopup(LightingListSlot, pList);
    pCombo->m_bPopupOpen = true;
}

void CLightingSection::CloseList() {
    m_dlg.ClosePopup(LightingListSlot);
    if (auto* pCombo = m_dlg.FindControl<CComboButton>(ID_EFFECT_COMBO)) {
        pCombo->m_bPopupOpen = false;
        m_dlg.InvalidateRect(pCombo->m_rect);
    }
}

void CLightingSection::OnSlider(bool bDragging) {
    SetLabels();
    Collect(CurrentProfileRecord());
    if (bDragging) m_bSliderDragged = true; // applied once the button is released
    m_session.ProfileEdited(bDragging ? ApplyWhen::Held : ApplyWhen::Soon);
}

void CLightingSection::SetLabels() {
    if (const auto* pSpeed = m_dlg.FindControl<CSliderControl>(ID_SPEED_SLIDER))
        if (auto* pLabel = m_dlg.FindControl<CStaticText>(ID_SPEED_VALUE))
            pLabel->SetLabel(QString::number(pSpeed->m_nPos + 1));
    if (const auto* pBrightness = m_dlg.FindControl<CSliderControl>(ID_BRIGHTNESS_SLIDER))
        if (auto* pLabel = m_dlg.FindControl<CStaticText>(ID_BRIGHTNESS_VALUE))
            pLabel->SetLabel(QString::fromLatin1(BrightnessLabel(pBrightness->m_nPos)));
}

void CLightingSection::OnColourSlotClick(int nSlot) {
    Profile& profile = CurrentProfileRecord();
    const int nEffect = profile.SafeEffect();
    // The single colour has nothing to select: a click chooses its colour.
    if (LightingControlsOfEffect(nEffect).bOneColour) {
        OnColourSlotDoubleClick(nSlot);
        return;
    }
    const LightingRefusal refusal = ToggleColourSlot(profile, nEffect, nSlot);
    // A refused toggle changed nothing: the slot shows its state again.
    m_session.ProfileEdited();
    if (refusal.IsRefused()) RunAttention(refusal.nTitleEntry, refusal.nMessageEntry, &m_dlg);
}

void CLightingSection::OnColourSlotDoubleClick(int nSlot) {
    Profile& profile = CurrentProfileRecord();
    CColorPaletteDlg dlg(profile, ColorPaletteMode::LightingColour, profile.SafeEffect(), nSlot, &m_dlg);
    if (dlg.DoModal() != QDialog::Accepted) return;
    m_session.ProfileEdited();
}

void CLightingSection::ShowControlsOfEffect() {
    const auto* pHeader = m_dlg.FindControl<CCheckButton>(ID_SECTION_LIGHTING);
    if (pHeader == nullptr || !pHeader->m_bChecked) return;
    const LightingControlsShown shown = LightingControlsOfEffect(CurrentProfileRecord().SafeEffect());
    const struct {
        unsigned nId;
        bool bShown;
    } rows[] = {
        {ID_SPEED_SLIDER, shown.bSpeed},
        {ID_SPEED_TRACK, shown.bSpeed},
        {ID_SPEED_VALUE, shown.bSpeed},
        {ID_SPEED_TEXT, shown.bSpeed},
        {ID_BRIGHTNESS_SLIDER, shown.bBrightness},
        {ID_BRIGHTNESS_TRACK, shown.bBrightness},
        {ID_BRIGHTNESS_VALUE, shown.bBrightness},
        {ID_BRIGHTNESS_TEXT, shown.bBrightness},
        {ID_DIRECTION_UP, shown.bDirection},
        {ID_DIRECTION_DOWN, shown.bDirection},
        {ID_DIRECTION_TEXT, shown.bDirection},
        {ID_COLOURS_TEXT, shown.bFirstTwoColours || shown.bOneColour},
        {SlotId(0), shown.bFirstTwoColours || shown.bOneColour},
        {SlotId(1), shown.bFirstTwoColours},
        {SlotId(2), shown.bOtherColours},
        {SlotId(3), shown.bOtherColours},
        {SlotId(4), shown.bOtherColours},
        {SlotId(5), shown.bOtherColours},
        {SlotId(6), shown.bOtherColours},
        {SlotId(7), false},
    };
    for (const auto& row : rows)
        if (CControlBase* pControl = m_dlg.FindControlById(row.nId)) pControl->SetPageVisible(row.bShown ? 1 : 0);
}
