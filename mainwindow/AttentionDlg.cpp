#include "mainwindow/AttentionDlg.h"

#include "toolkit/LanguageText.h"

#include <QFontMetrics>
#include <cmath>

namespace {

constexpr SkinColour COLOUR_TITLE = 0xFE9252;
// The message's band: design x 8..311, y 33..69 in a box of the usual height.
constexpr int MessageWidth = 303;
constexpr int MessageHeight = 36;
constexpr int DesignHeight = 102;

} // namespace

CAttentionDlg::CAttentionDlg(const QString& strTitle, const QString& strMessage, QWidget* pOwner)
    : CSecondaryDlg(319, 102, QStringLiteral("skins/Frame_warning.bmp"), strTitle, pOwner),
      m_strTitle(strTitle), m_strMessage(strMessage) {
    m_nDefaultId = 2010; // Enter is OK
    // A message longer than the band's two lines makes the box taller, so
    // that none of it is cut off.
    const QRect needed = QFontMetrics(CreateControlFont(g_nFontHeight))
                             .boundingRect(QRect(0, 0, Scaled(MessageWidth), 100000),
                                           Qt::AlignHCenter | Qt::TextWordWrap, strMessage);
    const int nExtraPixels = needed.height() - Scaled(MessageHeight);
    if (nExtraPixels > 0) {
        m_nExtra = static_cast<int>(std::ceil(static_cast<float>(nExtraPixels) / g_fUiScale)) + 2;
        m_nDesignHeight = DesignHeight + m_nExtra;
        m_nHeight = Scaled(m_nDesignHeight);
    }
}

void CAttentionDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    if (m_nExtra == 0) {
        CSecondaryDlg::DrawBackground(painter, client);
        return;
    }
    painter.fillRect(client.ToQRect(), ToQColor(m_crBackground));
    QImage frame;
    if (LoadSkinBitmap(SkinPath(m_strFrame), frame)) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(0, 0, width(), height()), frame, frame.rect());
        painter.restore();
    }
    DrawControls(painter, client);
}

void CAttentionDlg::CreateControls(int, int, int, int) {
    AddCloseButton(2004, ScaledRect(300, 4, 315, 19));
    AddButton(2010, ScaledRect(240, 70 + m_nExtra, 309, 90 + m_nExtra), Text(4), [this] { Finish(QDialog::Accepted); });
    AddText(2012, ScaledRect(21, 11, 175, 31), m_strTitle, COLOUR_TITLE, TF_LEFT);
    // The message gets the whole band between the title and the button, so a
    // message of two lines is not cut off.
    AddText(2013, ScaledRect(8, 33, 8 + MessageWidth, 33 + MessageHeight + m_nExtra), m_strMessage, COLOUR_TEXT_GREY,
            TF_CENTER | TF_VCENTER);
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
