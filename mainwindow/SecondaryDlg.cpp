#include "mainwindow/SecondaryDlg.h"

#include "mainwindow/AttentionDlg.h"
#include "toolkit/ButtonControls.h"

#include <QKeyEvent>

CSecondaryDlg::CSecondaryDlg(int nDesignWidth, int nDesignHeight, const QString& strFrame,
                             const QString& strTitle, QWidget* pOwner)
    : CDlgBase(pOwner), m_nDesignWidth(nDesignWidth), m_nDesignHeight(nDesignHeight), m_strFrame(strFrame) {
    m_nWidth = Scaled(nDesignWidth);
    m_nHeight = Scaled(nDesignHeight);
    setWindowTitle(strTitle.isEmpty() ? QStringLiteral("Tavrin") : strTitle);
}

void CSecondaryDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    DrawDialogFrame(painter, client, m_strFrame, m_nDesignWidth, m_nDesignHeight);
}

void CSecondaryDlg::AddCloseButton(unsigned nId, const SkinRect& rect) {
    auto close = std::make_unique<CImageButton>(this, nId, rect, QString(), true, true, false, TF_CENTER);
    close->m_pictures.LoadSkinStates("exit_nr.png", "exit_ov.png");
    close->m_nTipEntry = 331;
    AddControl(0, std::move(close));
    OnMessage(nId, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) Finish(QDialog::Rejected);
        return intptr_t{0};
    });
}

CImageButton* CSecondaryDlg::AddButton(unsigned nId, const SkinRect& rect, const QString& strText,
                                       std::function<void()> onClick) {
    auto button =
        std::make_unique<CImageButton>(this, nId, rect, strText, true, true, false, TF_CENTER | TF_VCENTER);
    button->m_pictures.LoadSkinStates("button2_nr.png", "button2_ov.png");
    OnMessage(nId, [onClick = std::move(onClick)](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED && onClick) onClick();
        return intptr_t{0};
    });
    return AddControl(0, std::move(button));
}

CStaticText* CSecondaryDlg::AddText(unsigned nId, const SkinRect& rect, const QString& strText,
                                    SkinColour colour, int nFormat) {
    return AddControl(0,
                      std::make_unique<CStaticText>(this, nId, rect, strText, true, true, colour, nFormat));
}

void CSecondaryDlg::Finish(int nResult) {
    ReleaseAllImages();
    EndDialog(nResult);
}

bool CSecondaryDlg::TakeNumberFieldKey(const QKeyEvent& key, const std::function<void()>& onEnter,
                                       bool bTellNonDigit) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        if (onEnter) onEnter();
        return true;
    }
    if (key.key() == Qt::Key_Escape) return true;
    if (bTellNonDigit && IsTypedNonDigit(key))
        RunAttention(150, 175, this); // told; the character still goes in
    return false;
}

bool IsTypedNonDigit(const QKeyEvent& key) {
    const QString strText = key.text();
    return !strText.isEmpty() && strText[0].isPrint() && !(strText[0] >= '0' && strText[0] <= '9');
}
