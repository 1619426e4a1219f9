// The window's command buttons: apply, factory reset and the web link; and
// the progress box that follows a pass that sent something.
#include "app/Settings.h"
#include "mainwindow/FirmwareResetDlg.h"
#include "mainwindow/ProgressBarDlg.h"
#include "mainwindow/ZorvexDlg.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "toolkit/LanguageText.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

namespace {

const char* const ProjectAddress = "https://tavrin.example/";

} // namespace

void CZorvexDlg::CreateCommandButtons() {
    OnMessage(2047, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        m_pLink->MarkChanged(Change::Keys);
        m_pLink->MarkChanged(Change::Settings);
        ApplyNow();
        return intptr_t{0};
    });
    OnMessage(2045, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) FactoryReset();
        return intptr_t{0};
    });
    OnMessage(3503, [](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProjectAddress)));
        return intptr_t{0};
    });
}

void CZorvexDlg::FactoryReset() {
    CFirmwareResetDlg dlg(this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    m_pLink->SendFactoryReset();
    // The mouse is back to its defaults, and so is the current profile (its name stays).
    ResetProfileKeepName(GetCurrentProfile());
    m_pLink->PrimeShadows();
    m_pLink->ClearChangeFlags();
    RefreshAll();
    m_pLink->ResetPollCounter();
    ShowProgressBox();
}

void CZorvexDlg::ShowProgressBox() {
    if (!isVisible()) return;
    CProgressBarDlg* pBox = ShowProgress(Text(146), this);
    if (pBox == nullptr) return; // one is showing already
    pBox->WaitForReports();
    QPointer<CProgressBarDlg> pAlive(pBox);
    m_pLink->AfterQueuedReports([pAlive] {
        if (pAlive) pAlive->ReportsLeft();
    });
}
