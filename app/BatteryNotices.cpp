#include "app/BatteryNotices.h"

BatteryNotice CBatteryNotices::OnAnswer(int nLevel, int nChargeState) {
    if (nLevel <= 0 || nLevel > 100) return BatteryNotice::None;
    const int nPrevious = m_nLastChargeState;
    m_nLastChargeState = nChargeState;
    // Climbing back past a threshold by the hysteresis makes its notice
    // possible again.
    if (nLevel >= m_settings.nLowPercent + m_settings.nHysteresis) m_bLowGiven = false;
    if (nLevel >= m_settings.nCriticalPercent + m_settings.nHysteresis) m_bCriticalGiven = false;
    if (!m_settings.bEnabled) return BatteryNotice::None;
    if (nChargeState == CHARGE_FULL)
        return nPrevious == CHARGE_CHARGING ? BatteryNotice::Charged : BatteryNotice::None;
    if (nChargeState != CHARGE_DISCHARGING) return BatteryNotice::None;
    if (nLevel <= m_settings.nCriticalPercent) {
        if (m_bCriticalGiven) return BatteryNotice::None;
        m_bCriticalGiven = m_bLowGiven = true; // the critical notice says more than the low one
        return BatteryNotice::Critical;
    }
    if (nLevel <= m_settings.nLowPercent && !m_bLowGiven) {
        m_bLowGiven = true;
        return BatteryNotice::Low;
    }
    return BatteryNotice::None;
}
