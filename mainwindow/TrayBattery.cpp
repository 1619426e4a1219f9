// The battery outside the window: the tray icon's picture and tooltip, and
// the desktop notifications, from the answers the mouse gives to the
// program's regular information request (nothing more is asked of it).
#include "app/TrayStatus.h"
#include "mainwindow/ZorvexDlg.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SkinImage.h"

void CZorvexDlg::UpdateTrayBattery() {
    const bool bAnswered = Link().HasAnswered();
    const int nStep = TrayBatteryStep(bAnswered, Link().Battery(), Link().ChargeState());
    if (nStep != m_nTrayStep) {
        m_nTrayStep = nStep;
        m_tray.SetIcon(nStep == 0 ? windowIcon()
                                  : QIcon(SkinPath(QStringLiteral("skins/tray_battery_%1.png").arg(nStep))));
    }
    QString strTip = QString::fromStdU16String(TrayTooltip(bAnswered, Link().Battery(), Link().ChargeState()));
    // Why "Open" shows no window, where the user looks for it.
    if (bAnswered && !Link().IsWindowAllowed()) strTip += QLatin1Char('\n') + Text(307);
    m_tray.SetToolTip(strTip);
}

void CZorvexDlg::OnBatteryAnswer(int nBattery, int nChargeState) {
    UpdateTrayBattery();
    switch (m_batteryNotices.OnAnswer(nBattery, nChargeState)) {
    case BatteryNotice::Low:
        m_notifier.Notify(Text(314), Text(317) + QString::number(nBattery) + Text(318), false);
        break;
    case BatteryNotice::Critical:
        m_notifier.Notify(Text(315), Text(317) + QString::number(nBattery) + Text(318), true);
        break;
    case BatteryNotice::Charged:
        m_notifier.Notify(Text(316), Text(319), false);
        break;
    case BatteryNotice::None:
        break;
    }
}
