#include "mainwindow/ActionModifyDlgs.h"

#include "app/NameTables.h"
#include "app/TextFormat.h"
#include "macros/MacroEditing.h"
#include "mainwindow/AttentionDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int DesignWidth = 319;
constexpr int DesignHeight = 102;
constexpr unsigned KeyNameText = 2013;

} // namespace

CActionTimeModifyDlg::CActionTimeModifyDlg(MacroAction& action, QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QStringLiteral("skins/Frame_warning.bmp"), Text(220), pOwner),
      m_action(action) {}

void CActionTimeModifyDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(300, 4, 315, 19));
    AddText(2012, ScaledRect(21, 11, 200, 31), Text(220), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    m_pEdit = new QLineEdit(QString::number(m_action.DelayMs()), this);
    m_pEdit->setGeometry(ScaledRect(90, 38, 230, 60).ToQRect());
    m_pEdit->setAccessibleName(Text(220));
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    m_pEdit->installEventFilter(this);
    m_pEdit->setFocus();
    m_pEdit->end(false);
    AddButton(2010, ScaledRect(160, 70, 229, 90), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(240, 70, 309, 90), Text(5), [this] { Finish(QDialog::Rejected); });
}

void CActionTimeModifyDlg::Confirm() {
    const QString strText = m_pEdit != nullptr ? m_pEdit->text() : QString();
    m_action = DelayAction(static_cast<uint32_t>(ParseLeadingDigits(strText.toStdU16String(), UINT32_MAX)));
    Finish(QDialog::Accepted);
}

bool CActionTimeModifyDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject == m_pEdit && pEvent->type() == QEvent::KeyPress &&
        TakeNumberFieldKey(*static_cast<const QKeyEvent*>(pEvent), [this] { Confirm(); }))
        return true;
    return CSecondaryDlg::eventFilter(pObject, pEvent);
}


CActionKeyModifyDlg::CActionKeyModifyDlg(MacroAction& action, QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QStringLiteral("skins/Frame_warning.bmp"), Text(221), pOwner),
      m_action(action), m_nKey(action.b0) {
    OnMessage(KEY_EVENT_MESSAGE, [this](uintptr_t wParam, intptr_t lParam) {
        const bool bRelease = (static_cast<uint32_t>(lParam) & 0x80000000U) != 0;
        if (wParam == 0x09 && bRelease) m_bTabbingOut = false;
        if (!CapturesKeys()) return intptr_t{0};
        if (wParam == 0x09 && m_bTaken) { // Tab after a key leaves the field
            m_bTabbingOut = !bRelease;
            return intptr_t{0};
        }
        OnKey(static_cast<uint8_t>(wParam));
        return intptr_t{0};
    });
}

void CActionKeyModifyDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(300, 4, 315, 19));
    AddText(2012, ScaledRect(21, 11, 200, 31), Text(221), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    auto keyName = std::make_unique<CCaptureText>(this, KeyNameText, ScaledRect(8, 33, 311, 65),
                                                  QString::fromStdString(std::string(VirtualKeyNameTable[m_nKey])),
                                                  true, true, COLOUR_TEXT_HOVER, TF_CENTER | TF_VCENTER);
    keyName->CreateFont(Scaled(20), {});
    keyName->m_nLabelId = 2012;
    SetKeyFocus(AddControl(0, std::move(keyName)), false);
    AddButton(2010, ScaledRect(160, 70, 229, 90), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(240, 70, 309, 90), Text(5), [this] {
        m_hook.StopHook();
        Finish(QDialog::Rejected);
    });
    m_hook.StartHook(this);
    setFocus();
}

void CActionKeyModifyDlg::OnKey(uint8_t nKey) {
    m_nKey = nKey;
    m_bTaken = true;
    if (auto* pName = static_cast<CStaticText*>(FindControlById(KeyNameText))) {
        pName->SetLabel(QString::fromStdString(std::string(VirtualKeyNameTable[nKey])));
        InvalidateRect(pName->m_rect);
    }
}

void CActionKeyModifyDlg::Confirm() {
    m_hook.StopHook();
    m_action.b0 = m_nKey;
    Finish(QDialog::Accepted);
}

bool CActionKeyModifyDlg::CapturesKeys() const {
    return !m_bTabbingOut && KeyFocus() != nullptr && KeyFocus()->m_nId == KeyNameText;
}
