// The polling-rate section: four rate buttons laid out where the section
// lands in the right column.
#include "app/NameTables.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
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
constexpr RateButton RateButtons[] = {{3030, "125hz", 59, 20, 131, 92},
                                      {3031, "250hz", 59, 92, 131, 164},
                                      {3032, "500hz", 131, 92, 203, 164},
                                      {3033, "1000hz", 131, 20, 203, 92}};

// The rate's text, one of the four shown at a time, in the middle of the buttons.
constexpr ControlPlacement RateTexts[] = {
    {3142, 88, 83, 173, 101}, {3143, 88, 83, 173, 101}, {3144, 88, 83, 173, 101}, {3145, 88, 83, 173, 101}};

} // namespace

void CZorvexDlg::CreatePollingSection() {
    for (const RateButton& button : RateButtons) {
        auto radio = std::make_unique<CRadioButton>(this, button.nId, ScaledRect(0, 0, 72, 72), "", false,
                                                    true, false, TF_LEFT);
        const QString strBase = QString::fromLatin1(button.pPicture);
        radio->m_pictures.LoadSkinStates(strBase + "_nr.png", strBase + "_dn.png", strBase + "_dn.png");
        AddControl(PollingGroup, std::move(radio));
        OnMessage(button.nId, [this, nId = button.nId](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnPollingRate(nId);
            return intptr_t{0};
        });
    }
    for (int i = 0; i < 4; ++i)
        AddControl(PollingGroup, std::make_unique<CStaticText>(
                                     this, RateTexts[i].nId, ScaledRect(0, 0, 85, 18), Text(261 + i), true,
                                     false, COLOUR_TEXT_HOVER, TF_CENTER | TF_VCENTER));
}

void CZorvexDlg::PlacePollingSection(int x, int y) {
    for (const RateButton& button : RateButtons)
        if (CControlBase* pControl = FindControlById(button.nId))
            pControl->m_rect =
                ScaledRect(x + button.left, y + button.top, x + button.right, y + button.bottom);
    PlaceControls(RateTexts, x, y);
}

void CZorvexDlg::OnPollingRate(unsigned nId) {
    const uint8_t nRate = nId == 3030 ? 0 : nId == 3031 ? 1 : nId == 3032 ? 2 : 3;
    Profile& profile = CurrentProfileRecord();
    profile.PollingRateName = FromAscii(PollingRateChoiceNames[nRate]);
    profile.PollingRateValue = {nRate, 0, 0};
    m_pLink->MarkChanged(Change::Settings);
    Apply();
    RefreshAll();
}
