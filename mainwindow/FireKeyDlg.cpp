#include "mainwindow/FireKeyDlg.h"

#include "app/TextFormat.h"
#include "mainwindow/AttentionDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr SkinColour COLOUR_TITLE = 0xFE9252;

int ValueOf(const QLineEdit* pEdit) {
    return pEdit != nullptr ? ParseInt(pEdit->text().toStdU16String()) : 0;
}

} // namespace

CFireKeyDlg::CFireKeyDlg(CDlgBase* pOwner, unsigned nTarget)
    : CSecondaryDlg(429, 140, QStringLiteral("skins/Frame_common.bmp"), Text(170), pOwner), m_pOwner(pOwner),
      m_nTarget(nTarget) {
    m_checkTimer.setInterval(100);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { CheckRanges(); });
}

void CFireKeyDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(405, 4, 420, 19));
    AddText(2012, ScaledRect(21, 11, 300, 31), Text(170), COLOUR_TITLE, TF_LEFT | TF_VCENTER);
    AddText(2013, ScaledRect(21, 38, 230, 56), Text(171), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddText(2014, ScaledRect(21, 62, 230, 80), Text(172), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddText(2015, ScaledRect(21, 86, 410, 104), Text(173), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    const auto field = [this](const QString& strText, int y, int nLabelEntry) {
        auto* pEdit = new QLineEdit(strText, this);
        pEdit->setAccessibleName(Text(nLabelEntry));
        pEdit->setGeometry(ScaledRect(240, y, 330, y + 20).ToQRect());
        pEdit->setAlignment(Qt::AlignCenter);
        pEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
        pEdit->installEventFilter(this);
        return pEdit;
    };
    m_pInterval = field(QStringLiteral("50"), 37, 171);
    m_pCount = field(QStringLiteral("0"), 61, 172);
    AddButton(2010, ScaledRect(260, 110, 329, 130), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(350, 110, 419, 130), Text(5), [this] { Finish(QDialog::Rejected); });
    m_pInterval->setFocus();
    m_pInterval->selectAll();
    m_checkTimer.start();
}

bool CFireKeyDlg::eventFilter(QObject* pObject, QEvent* pEvent) {
    // Enter and Escape neither confirm nor cancel the editor.
    if ((pObject == m_pInterval || pObject == m_pCount) && pEvent->type() == QEvent::KeyPress &&
        TakeNumberFieldKey(*static_cast<const QKeyEvent*>(pEvent), {}))
        return true;
    return CSecondaryDlg::eventFilter(pObject, pEvent);
}

void CFireKeyDlg::CheckRanges() {
    if (ValueOf(m_pInterval) >= 256) {
        m_pInterval->setText(QStringLiteral("255"));
        RunAttention(150, 174, this);
    }
    if (ValueOf(m_pCount) > 255) {
        m_pCount->setText(QStringLiteral("255"));
        RunAttention(150, 176, this);
    }
}

bool CFireKeyDlg::Confirm() {
    const int nInterval = ValueOf(m_pInterval);
    if (nInterval <= 4) {
        RunAttention(150, 174, this);
        return false;
    }
    m_result = {Text(26), 0x30, static_cast<uint8_t>(nInterval), static_cast<uint8_t>(ValueOf(m_pCount))};
    if (m_pOwner != nullptr)
        m_pOwner->SendChoice(FIRE_KEY_RESULT_MESSAGE, m_nTarget, m_result);
    Finish(QDialog::Accepted);
    return true;
}

