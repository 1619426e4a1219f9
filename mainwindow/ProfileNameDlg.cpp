#include "mainwindow/ProfileNameDlg.h"

#include "mainwindow/AttentionDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int DesignWidth = 429;
constexpr int DesignHeight = 140;
constexpr SkinColour COLOUR_TITLE = 0xFE9252;
constexpr int MaxNameLength = 64;

} // namespace

CProfileNameDlgBase::CProfileNameDlgBase(const QString& strTitle, const QString& strName, QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QStringLiteral("skins/Frame_common.bmp"), strTitle, pOwner),
      m_strTitle(strTitle), m_strName(strName) {}

void CProfileNameDlgBase::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(405, 4, 420, 19));
    AddButton(2010, ScaledRect(260, 110, 329, 130), Text(4), [this] { Confirm(); });
    AddButton(2011, ScaledRect(350, 110, 419, 130), Text(5), [this] { Finish(QDialog::Rejected); });
    AddText(2012, ScaledRect(21, 11, 300, 31), m_strTitle, COLOUR_TITLE, TF_LEFT | TF_VCENTER);
    m_pEdit = new QLineEdit(m_strName, this);
    m_pEdit->setGeometry(ScaledRect(64, 50, 365, 76).ToQRect());
    m_pEdit->setMaxLength(MaxNameLength);
    m_pEdit->setAccessibleName(m_strTitle);
    m_pEdit->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

bool CProfileNameDlgBase::Confirm() {
    const QString strName = m_pEdit != nullptr ? m_pEdit->text().trimmed() : QString();
    if (strName.isEmpty()) {
        RunAttention(150, 147, this);
        return false;
    }
    m_strName = strName;
    Finish(QDialog::Accepted);
    return true;
}

CEditProfileDlg::CEditProfileDlg(const QString& strName, QWidget* pOwner)
    : CProfileNameDlgBase(Text(92), strName, pOwner) {}

CAddProfileDlg::CAddProfileDlg(QWidget* pOwner) : CProfileNameDlgBase(Text(200), QString(), pOwner) {}
