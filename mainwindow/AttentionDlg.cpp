#include "mainwindow/AttentionDlg.h"

#include "toolkit/LanguageText.h"

namespace {

constexpr SkinColour COLOUR_TITLE = 0xFE9252;

} // namespace

CAttentionDlg::CAttentionDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner)
    : CSecondaryDlg(319, 102, QStringLiteral("skins/Frame_warning.bmp"), strTitle, pOwner),
      m_strTitle(strTitle), m_strMessage(strMessage) {
    m_nDefaultId = 2010; // Enter is OK
}

void CAttentionDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(300, 4, 315, 19));
    AddButton(2010, ScaledRect(240, 70, 309, 90), Text(4), [this] { Finish(QDialog::Accepted); });
    AddText(2012, ScaledRect(21, 11, 175, 31), m_strTitle, COLOUR_TITLE, TF_LEFT);
    // The message gets the whole band between the title and the button, so a
    // message of two lines is not cut off.
    AddText(2013, ScaledRect(8, 33, 311, 69), m_strMessage, COLOUR_TEXT_GREY, TF_CENTER | TF_VCENTER);
}

CAttentionDlg* ShowAttention(const QString& strTitle, const QString& strMessage, QWidget* pOwner) {
    auto* pDlg = new CAttentionDlg(strTitle, strMessage, pOwner);
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->setWindowFlag(Qt::WindowStaysOnTopHint);
    pDlg->InitDialog();
    pDlg->show();
    return pDlg;
}

int RunAttention(int nTitleEntry, int nMessageEntry, QWidget* pOwner) {
    CAttentionDlg dlg(Text(nTitleEntry), Text(nMessageEntry), pOwner);
    return dlg.DoModal();
}
