#include "mainwindow/ConfirmDlg.h"

#include "toolkit/ButtonControls.h"
#include "toolkit/LanguageText.h"

CConfirmDlg::CConfirmDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner)
    : CSecondaryDlg(429, 140, QStringLiteral("skins/Frame_common.bmp"), strTitle, pOwner), m_strMessage(strMessage) {}

void CConfirmDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(405, 4, 420, 19));
    AddButton(2010, ScaledRect(260, 110, 329, 130), Text(4), [this] { Finish(QDialog::Accepted); });
    AddButton(2011, ScaledRect(350, 110, 419, 130), Text(5), [this] { Finish(QDialog::Rejected); });
    AddText(3001, ScaledRect(0, 60, 429, 108), m_strMessage, COLOUR_TEXT_GREY, TF_CENTER | TF_VCENTER);
}
