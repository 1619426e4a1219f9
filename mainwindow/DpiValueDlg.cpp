#include "mainwindow/DpiValueDlg.h"

#include "app/Language.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"
#include "toolkit/ValueControls.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int DesignWidth = 429;
constexpr int DesignHeight = 140;
constexpr unsigned SliderId = 2021;
constexpr unsigned CurrentLabelId = 2013;

} // namespace

CDPIValueSettingDlg::CDPIValueSettingDlg(CDPIValueShowControl* pEdited, int nStepCount,
                                         const DpiTables& tables, QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QStringLiteral("skins/Frame_DPI.bmp"), Text(273), pOwner),
      m_pEdited(pEdited), m_nStepCount(std::max(nStepCount, 1)), m_tables(tables) {
    m_nIndex = std::clamp(pEdited != nullptr ? pEdited->m_nValue : 0, 0, m_nStepCount - 1);
    OnMessage(SliderId, [this](uintptr_t w, intptr_t l) {
        const auto* pSlider = static_cast<CSliderControl*>(FindControlById(SliderId));
        if (pSlider == nullptr) return intptr_t{0};
        if (l == CE_CLICKED) ShowIndex(pSlider->m_nPos, false);
        if (l == CE_DRAGGED) ShowIndex(static_cast<int>(w), false);
        return intptr_t{0};
    });
}

void CDPIValueSettingDlg::CreateControls(int, int, int, int) {
    AddText(2012, ScaledRect(20, 3, 230, 27), Text(273), COLOUR_TEXT_HOVER, TF_LEFT | TF_VCENTER)
        ->CreateFont(Scaled(18), {});
    AddCloseButton(2004, ScaledRect(405, 4, 420, 19));
    AddButton(2010, ScaledRect(350, 110, 419, 130), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(240, 70, 309, 90), Text(5), [this] {
        Finish(QDialog::Rejected);
    })->SetShown(0);
    AddText(2012, ScaledRect(0, 68, 60, 86), QString::number(m_tables.DpiOfStep(0)), COLOUR_TEXT_GREY,
            TF_RIGHT | TF_VCENTER);
    AddText(2012, ScaledRect(365, 68, 425, 86), QString::number(m_tables.DpiOfStep(m_nStepCount - 1)),
            COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddText(CurrentLabelId, ScaledRect(0, 90, 429, 108), {}, COLOUR_TEXT_GREY, TF_CENTER | TF_VCENTER)
        ->SetShown(0);
    auto track = std::make_unique<CStaticImage>(this, 2020, ScaledRect(69, 72, 359, 75), true, true);
    track->LoadPicture(Skin("Slider_bar.png"));
    AddControl(0, std::move(track));
    auto slider = std::make_unique<CSliderControl>(this, SliderId, ScaledRect(69, 67, 359, 80), true, true,
                                                   m_nStepCount, Scaled(6), Scaled(7));
    LoadSkinImage(Skin("Slider_Circle.png"), slider->m_thumb);
    slider->m_nTipEntry = 273;
    AddControl(0, std::move(slider));
    // The one standard control of the program: the typed value.
    m_pEdit = new QLineEdit(this);
    m_pEdit->setGeometry(ScaledRect(165, 35, 265, 57).ToQRect());
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setAccessibleName(Text(273));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(10.0 * static_cast<double>(g_fUiScale));
    m_pEdit->setFont(font);
    m_pEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    m_pEdit->installEventFilter(this);
    m_pEdit->setFocus();
    ShowIndex(m_nIndex, true);
}

void CDPIValueSettingDlg::ShowIndex(int nIndex, bool bMoveSlider) {
    m_nIndex = std::clamp(nIndex, 0, m_nStepCount - 1);
    const QString strDpi = QString::number(m_tables.DpiOfStep(m_nIndex));
    if (bMoveSlider)
        if (auto* pSlider = static_cast<CSliderControl*>(FindControlById(SliderId)))
            pSlider->SetPos(m_nIndex);
    if (auto* pLabel = static_cast<CStaticText*>(FindControlById(CurrentLabelId))) pLabel->SetLabel(strDpi);
    if (m_pEdit != nullptr) m_pEdit->setText(strDpi);
    update();
}

void CDPIValueSettingDlg::ApplyTypedValue() {
    // Text that is not a number reads as 0, the first step.
    const int nTyped = m_pEdit != nullptr ? ParseInt(m_pEdit->text().toStdU16String()) : 0;
    ShowIndex(m_tables.StepOfDpi(nTyped), true);
}

void CDPIValueSettingDlg::StepBy(int nDelta) {
    ShowIndex(m_nIndex + nDelta, true);
}

void CDPIValueSettingDlg::Confirm() {
    ApplyTypedValue();
    if (m_pEdited != nullptr) m_pEdited->m_nValue = m_nIndex;
    Finish(QDialog::Accepted);
}

bool CDPIValueSettingDlg::HandleKey(int nKey) {
    switch (nKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ApplyTypedValue();
        return true;
    case Qt::Key_Left:
        StepBy(-1);
        return true;
    case Qt::Key_Right:
        StepBy(1);
        return true;
    // The arrows move by the sensor's own DPI step (50 DPI of 26000: a
    // fraction of a pixel); Page Up/Down by a tenth of the range.
    case Qt::Key_PageDown:
        StepBy(-std::max(1, m_nStepCount / 10));
        return true;
    case Qt::Key_PageUp:
        StepBy(std::max(1, m_nStepCount / 10));
        return true;
    case Qt::Key_Home:
        ShowIndex(0, true);
        return true;
    case Qt::Key_End:
        ShowIndex(m_nStepCount - 1, true);
        return true;
    case Qt::Key_Escape:
        return true; // swallowed: only the close button cancels
    default:
        return false;
    }
}

bool CDPIValueSettingDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    if (pObject == m_pEdit && pEvent->type() == QEvent::KeyPress &&
        HandleKey(static_cast<QKeyEvent*>(pEvent)->key()))
        return true;
    return CDlgBase::eventFilter(pObject, pEvent);
}

void CDPIValueSettingDlg::keyPressEvent(QKeyEvent* pEvent) {
    // The focused control first; then Enter, the arrows and Escape as the
    // dialog takes them.
    if (!RouteKey(*pEvent) && !HandleKey(pEvent->key())) pEvent->ignore();
}
