#include "mainwindow/ProgressBarDlg.h"

#include "toolkit/ButtonControls.h"

#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr int DesignWidth = 429;
constexpr int DesignHeight = 140;
constexpr SkinColour COLOUR_TITLE = 0xBEBEBE;
// The bar: where the fill picture's band goes.
constexpr int BarTop = 66;
constexpr int BarHeight = 12;

QPointer<CProgressBarDlg> g_pShowing; // one box at a time

} // namespace

CProgressBarDlg::CProgressBarDlg(const QString& strTitle,
                                 const QString& /*strSecond: only the title is shown*/, QWidget* pOwner)
    : CSecondaryDlg(DesignWidth, DesignHeight, QStringLiteral("skins/Frame_progress_nr.bmp"), strTitle,
                    pOwner),
      m_strTitle(strTitle) {
    LoadSkinBitmap(Skin("Frame_progress_ov.bmp"), m_fill);
    m_stepTimer.setInterval(10);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { Step(); });
    m_stepTimer.start();
}

void CProgressBarDlg::CreateControls(int, int, int, int) {
    AddControl(0, std::make_unique<CStaticText>(this, 2012, ScaledRect(10, 3, 164, 23), m_strTitle, true,
                                                true, COLOUR_TITLE, TF_LEFT | TF_VCENTER))
        ->CreateFont(Scaled(18), {});
}

void CProgressBarDlg::Step() {
    m_nProgress = std::min(m_nProgress + 2, 100);
    update(0, Scaled(BarTop), width(), Scaled(BarHeight) + 1);
    if (m_nProgress >= 100) {
        m_stepTimer.stop();
        CloseWhenDone();
    }
}

void CProgressBarDlg::ReportsLeft() {
    m_bWaiting = false;
    CloseWhenDone();
}

void CProgressBarDlg::CloseWhenDone() {
    if (m_nProgress < 100 || m_bWaiting) return;
    QTimer::singleShot(20, this, [this] { Finish(QDialog::Accepted); });
}

void CProgressBarDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    DrawDialogFrame(painter, client, QStringLiteral("skins/Frame_progress_nr.bmp"), DesignWidth,
                    DesignHeight);
    const int w = m_nProgress * DesignWidth / 100;
    if (w > 0 && !m_fill.isNull())
        painter.drawImage(QRect(0, Scaled(BarTop), Scaled(w), Scaled(BarHeight)), m_fill,
                          QRect(0, BarTop, w, BarHeight));
}

void CProgressBarDlg::keyPressEvent(QKeyEvent*) {
    // No key closes it: it closes by itself.
}

CProgressBarDlg* ShowProgress(const QString& strTitle, QWidget* pOwner) {
    if (!g_pShowing.isNull()) return nullptr;
    auto* pDlg = new CProgressBarDlg(strTitle, {}, pOwner);
    pDlg->setAttribute(Qt::WA_DeleteOnClose);
    pDlg->InitDialog();
    // Not modal, and it takes neither the focus nor the keys: a click, a
    // drag or a key while reports go out reaches the window's controls and
    // goes out in the next pass.
    pDlg->setAttribute(Qt::WA_ShowWithoutActivating);
    pDlg->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    pDlg->setFocusPolicy(Qt::NoFocus);
    pDlg->show();
    g_pShowing = pDlg;
    return pDlg;
}
