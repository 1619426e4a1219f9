// When the battery is worth a notification: once when the level first falls
// to the low threshold, once at the critical one, once when charging
// completes. A level must climb back by the hysteresis before the same
// notice can come again, so a level that wobbles does not notify twice.
// Nothing while charging, and nothing for readings that are not answers of
// the mouse (the placeholder shown before the first answer, a mouse asleep
// or out of range).
#pragma once

enum class BatteryNotice { None, Low, Critical, Charged };

struct BatteryNoticeSettings {
    bool bEnabled = true;
    int nLowPercent = 15;
    int nCriticalPercent = 5;
    int nHysteresis = 5;
};

// The mouse's charge states as its information answer gives them.
constexpr int CHARGE_DISCHARGING = 0;
constexpr int CHARGE_CHARGING = 1;
constexpr int CHARGE_FULL = 2;

class CBatteryNotices {
public:
    explicit CBatteryNotices(const BatteryNoticeSettings& settings = {}) : m_settings(settings) {}
    // One answer of the mouse: level 0..100 and charge state. A level of 0
    // is not taken as a reading: a mouse that answers is not empty, so it
    // is a mouse that could not measure (waking, out of range).
    BatteryNotice OnAnswer(int nLevel, int nChargeState);

private:
    BatteryNoticeSettings m_settings;
    bool m_bLowGiven = false;
    bool m_bCriticalGiven = false;
    int m_nLastChargeState = -1; // none yet
};
