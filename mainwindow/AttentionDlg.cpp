#include "mainwindow/AttentionDlg.h"

#include "app/Language.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/SkinImage.h"

namespace {

constexpr int DesignWidth = 319;
constexpr int DesignHeight = 102;
constexpr SkinColour COLOUR_TITLE = 0xFE9252;

} // namespace

CAttentionDlg::CAttentionDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner)
    : CDlgBase(pOwner), m_strTitle(strTitle), m_strMessage(strMessage) {
    m_nWidth = Scaled(DesignWidth);
    m_nHeight = Scaled(DesignHeight);
    setWindowTitle(strTitle.isEmpty() ? QStringLiteral("Tavrin") : strTitle);
    OnMessage(2004, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) {
            ReleaseAllImages();
            EndDialog(QDialog::Rejected);
        }
        return intptr_t{0};
    });
    OnMessage(2010, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) EndDialog(QDialog::Accepted);
        return intptr_t{0};
    });
}

void CAttentionDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    DrawDialogFrame(painter, client, QStringLiteral("skins/Frame_warning.bmp"), DesignWidth, DesignHeight);
}

void CAttentionDlg::CreateControls(int, int, int, int) {
    auto close = std::make_unique<CImageButton>(this, 2004, ScaledRect(300, 4, 315, 19), QString(), true,
                                                true, false, TF_CENTER);
    close->m_pictures.LoadState(0, Skin(QStringLiteral("exit_nr.png")));
    close->m_pictures.LoadState(1, Skin(QStringLiteral("exit_ov.png")));
    AddControl(0, std::move(close));
    auto ok = std::make_unique<CImageButton>(this, 2010, ScaledRect(240, 70, 309, 90),
                                             QString::fromStdU16String(GetLanguageText(4)), true, true, false,
                                             TF_CENTER | TF_VCENTER);
    ok->m_pictures.LoadState(0, Skin(QStringLiteral("button2_nr.png")));
    ok->m_pictures.LoadState(1, Skin(QStringLiteral("button2_ov.png")));
    AddControl(0, std::move(ok));
    AddControl(0, std::make_unique<CStaticText>(this, 2012, ScaledRect(21, 11, 175, 31), m_strTitle, true,
                                                true, COLOUR_TITLE, TF_LEFT));
    // The message gets the whole band between the title and the button, so a
    // message of two lines is not cut off.
    AddControl(0, std::make_unique<CStaticText>(this, 2013, ScaledRect(8, 33, 311, 69), m_strMessage, true,
                                                true, COLOUR_TEXT_GREY, TF_CENTER | TF_VCENTER));
}

CAttentionDlg* ShowAttention(const QString& strTitle, const QString& strMessage, QWidget* pOwner) {
    auto* pDlg = new CAttentionDlg(strTitle, strMessage, pOwner);
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->setWindowFlag(Qt::WindowStaysOnTopHint);
    pDlg->InitDialog();
    pDlg->show();
    return pDlg;
}
