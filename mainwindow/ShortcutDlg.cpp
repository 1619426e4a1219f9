#include "mainwindow/ShortcutDlg.h"

#include "app/NameTables.h"
#include "model/ButtonCodes.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

#include <QKeyEvent>

namespace {

constexpr unsigned KeyOnlyBox = 2005;
constexpr unsigned KeyNameText = 2012;

// The modifier boxes in the order their names are joined, with their bits.
struct ModifierBox {
    unsigned nId;
    const char* pName;
    uint8_t nBit;
    int x;
};
constexpr ModifierBox ModifierBoxes[] = {{2006, "Ctrl", 0x01, 150},
                                         {2008, "Shift", 0x02, 290},
                                         {2007, "Alt", 0x04, 220},
                                         {2009, "Win", 0x08, 360}};
// A box's label has the box's id + LabelOffset.
constexpr unsigned LabelOffset = 100;

constexpr SkinColour COLOUR_TITLE = 0xFE9252;

} // namespace

CShortcutDlg::CShortcutDlg(CDlgBase* pOwner, unsigned nTarget)
    : CSecondaryDlg(429, 140, QStringLiteral("skins/Frame_common.bmp"), Text(180), pOwner), m_pOwner(pOwner),
      m_nTarget(nTarget) {
    OnMessage(KEY_EVENT_MESSAGE, [this](uintptr_t wParam, intptr_t lParam) {
        const bool bRelease = (static_cast<uint32_t>(lParam) & 0x80000000U) != 0;
        if (wParam == 0x09 && bRelease) m_bTabbingOut = false;
        if (!CapturesKeys()) return intptr_t{0};
        if (wParam == 0x09 && !m_strKeyName.isEmpty()) { // Tab after a key leaves the field
            m_bTabbingOut = !bRelease;
            return intptr_t{0};
        }
        OnKey(static_cast<uint8_t>(wParam));
        return intptr_t{0};
    });
    OnMessage(KeyOnlyBox, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) ShowModifierBoxes();
        return intptr_t{0};
    });
}

void CShortcutDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(405, 4, 420, 19));
    AddText(2013, ScaledRect(21, 11, 300, 31), Text(180), COLOUR_TITLE, TF_LEFT | TF_VCENTER);
    AddText(2014, ScaledRect(21, 36, 410, 54), Text(181), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    auto keyName = std::make_unique<CCaptureText>(this, KeyNameText, ScaledRect(21, 56, 410, 76), QString(), true,
                                                  true, COLOUR_TEXT_HOVER, TF_CENTER | TF_VCENTER);
    keyName->CreateFont(Scaled(16), {});
    keyName->m_nLabelId = 2014;
    SetKeyFocus(AddControl(0, std::move(keyName)), false);
    auto box = [this](unsigned nId, int x, const QString& strLabel, int nLabelWidth) {
        auto check = std::make_unique<CCheckButton>(this, nId, ScaledRect(x, 84, x + 15, 99), QString(), true,
                                                    true, false, TF_LEFT);
        check->m_pictures.LoadSkinStates("check_nr.png", "check_ov.png", "check_dn.png");
        check->m_nLabelId = nId + LabelOffset;
        AddControl(0, std::move(check));
        AddText(nId + LabelOffset, ScaledRect(x + 19, 83, x + 19 + nLabelWidth, 101), strLabel,
                COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    };
    box(KeyOnlyBox, 21, Text(182), 100);
    for (const ModifierBox& modifier : ModifierBoxes)
        box(modifier.nId, modifier.x, QString(modifier.pName), 48);
    AddButton(2010, ScaledRect(260, 110, 329, 130), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(350, 110, 419, 130), Text(5), [this] { Finish(QDialog::Rejected); });
    m_hook.StartHook(this);
    setFocus();
}

void CShortcutDlg::OnKey(uint8_t nVirtualKey) {
    const bool bModifier =
        nVirtualKey == 0x5B || nVirtualKey == 0x5C || (nVirtualKey >= 0xA0 && nVirtualKey <= 0xA5);
    if (bModifier || nVirtualKey == 0) return;
    m_strKeyName = QString::fromStdString(std::string(VirtualKeyNameTable[nVirtualKey]));
    m_nUsage = KeyboardUsageTable[nVirtualKey];
    if (auto* pName = static_cast<CStaticText*>(FindControlById(KeyNameText))) {
        pName->SetLabel(m_strKeyName);
        InvalidateRect(pName->m_rect);
    }
}

void CShortcutDlg::ShowModifierBoxes() {
    const auto* pKeyOnly = static_cast<CCheckButton*>(FindControlById(KeyOnlyBox));
    const bool bKeyOnly = pKeyOnly != nullptr && pKeyOnly->m_bChecked;
    // Under the key-only box the modifier boxes are off: faded and deaf.
    for (const ModifierBox& modifier : ModifierBoxes)
        for (const unsigned nId : {modifier.nId, modifier.nId + LabelOffset})
            if (CControlBase* pControl = FindControlById(nId)) pControl->m_bMouseEnabled = bKeyOnly ? 0 : 1;
    update();
}

void CShortcutDlg::Confirm() {
    const auto* pKeyOnly = static_cast<CCheckButton*>(FindControlById(KeyOnlyBox));
    QString strName;
    uint8_t nModifiers = 0;
    if (pKeyOnly == nullptr || !pKeyOnly->m_bChecked)
        for (const ModifierBox& modifier : ModifierBoxes)
            if (const auto* pBox = static_cast<CCheckButton*>(FindControlById(modifier.nId));
                pBox != nullptr && pBox->m_bChecked) {
                strName += QString(modifier.pName) + '+';
                nModifiers = static_cast<uint8_t>(nModifiers | modifier.nBit);
            }
    strName += m_strKeyName;
    if (!strName.isEmpty()) {
        if (strName.endsWith('+')) strName.chop(1);
        m_result = {strName, 0x70, nModifiers, m_nUsage};
        if (m_pOwner != nullptr)
            m_pOwner->SendChoice(SHORTCUT_RESULT_MESSAGE, m_nTarget, m_result);
    }
    Finish(QDialog::Accepted);
}

bool CShortcutDlg::CapturesKeys() const {
    return !m_bTabbingOut && KeyFocus() != nullptr && KeyFocus()->m_nId == KeyNameText;
}

bool CShortcutDlg::FocusFollowsPress() const {
    // Clicks on the boxes leave the keys going to the field.
    return KeyFocus() == nullptr || KeyFocus()->m_nId != KeyNameText;
}
