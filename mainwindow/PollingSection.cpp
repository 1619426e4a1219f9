#include "mainwindow/PollingSection.h"

#include "app/NameTables.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

namespace {

constexpr int PollingGroup = 4;

// The four rate buttons, relative to the section's origin.
struct RateButton {
    unsigned nId;
    const char* pPicture;
    int left, top, right, bottom;
};
constexpr RateButton RateButtons[] = {{ID_RATE_125, "125hz", 59, 20, 131, 92},
                                      {ID_RATE_250, "250hz", 59, 92, 131, 164},
                                      {ID_RATE_500, "500hz", 131, 92, 203, 164},
                                      {ID_RATE_1000, "1000hz", 131, 20, 203, 92}};

// The rate's text, one of the four shown at a time, in the middle of the buttons.
constexpr ControlPlacement RateTexts[] = {{ID_RATE_TEXT_FIRST, 88, 83, 173, 101},
                                          {ID_RATE_TEXT_FIRST + 1, 88, 83, 173, 101},
                                          {ID_RATE_TEXT_FIRST + 2, 88, 83, 173, 101},
                                          {ID_RATE_TEXT_FIRST + 3, 88, 83, 173, 101}};

} // namespace

void CPollingSection::Create() {
    for (const RateButton& button : RateButtons) {
        auto radio = std::make_unique<CRadioButton>(&m_dlg, button.nId, ScaledRect(0, 0, 72, 72), "", false,
                                                    true, false, TF_LEFT);
        const QString strBase = QString::fromLatin1(button.pPicture);
        radio->m_pictures.LoadSkinStates(strBase + "_nr.png", strBase + "_dn.png", strBase + "_dn.png");
        radio->m_nTipEntry = 261 + static_cast<int>(&button - RateButtons);
        m_dlg.AddControl(PollingGroup, std::move(radio));
        m_dlg.OnMessage(button.nId, [this, nId = button.nId](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnRate(nId);
            return intptr_t{0};
        });
    }
    for (int i = 0; i < 4; ++i)
        m_dlg.AddControl(PollingGroup, std::make_unique<CStaticText>(
                                           &m_dlg, RateTexts[i].nId, ScaledRect(0, 0, 85, 18), Text(261 + i),
                                           true, false, COLOUR_TEXT_HOVER, TF_CENTER | TF_VCENTER))
            ->m_crBackdrop = 0x1A1A1A; // the ring's dividing lines stop short of the text
}

void CPollingSection::Place(int x, int y) {
    for (const RateButton& button : RateButtons)
        if (CControlBase* pControl = m_dlg.FindControlById(button.nId))
            pControl->m_rect =
                ScaledRect(x + button.left, y + button.top, x + button.right, y + button.bottom);
    PlaceControls(RateTexts, x, y);
}

void CPollingSection::Refresh(const Profile& profile) {
    const uint8_t nRate = profile.PollingRateValue[0];
    const int nRateIndex = nRate <= 2 ? nRate : 3;
    m_dlg.m_nRadioMask &= ~(RadioMaskBit(ID_RATE_125) | RadioMaskBit(ID_RATE_250) | RadioMaskBit(ID_RATE_500) |
                            RadioMaskBit(ID_RATE_1000));
    m_dlg.m_nRadioMask |= RadioMaskBit(ID_RATE_125 + static_cast<unsigned>(nRateIndex));
    for (int i = 0; i < 4; ++i)
        if (CControlBase* pText = m_dlg.FindControlById(ID_RATE_TEXT_FIRST + static_cast<unsigned>(i)))
            pText->SetShown(i == nRateIndex ? 1 : 0);
}

void CPollingSection::OnRate(unsigned nId) {
    const uint8_t nRate = nId == ID_RATE_125 ? 0 : nId == ID_RATE_250 ? 1 : nId == ID_RATE_500 ? 2 : 3;
    Profile& profile = CurrentProfileRecord();
    profile.PollingRateName = FromAscii(PollingRateChoiceNames[nRate]);
    profile.PollingRateValue = {nRate, 0, 0};
    m_session.ProfileEdited();
}
