#include "app/TrayStatus.h"

#include "app/BatteryNotices.h"
#include "app/Language.h"

#include <string>

namespace {

// The highest level of each step of the tray icon.
constexpr int StepCeilings[] = {15, 40, 70, 100};

} // namespace

int TrayBatteryStep(bool bAnswered, int nLevel, int nChargeState) {
    if (!bAnswered || nLevel < 0 || nLevel > 100) return 0;
    if (nChargeState == CHARGE_CHARGING) return 5;
    int nStep = 1;
    while (nLevel > StepCeilings[nStep - 1]) ++nStep;
    return nStep;
}

BatteryBand BatteryBandOf(int nLevel) {
    if (nLevel <= StepCeilings[0]) return BatteryBand::Low;
    if (nLevel <= StepCeilings[1]) return BatteryBand::Medium;
    return BatteryBand::High;
}

WString TrayTooltip(bool bAnswered, int nLevel, int nChargeState) {
    WString strText = u"Tavrin\n";
    strText += GetLanguageText(310);
    if (!bAnswered || nLevel < 0 || nLevel > 100) return strText + GetLanguageText(313);
    strText += FromUtf8(std::to_string(nLevel) + "%");
    if (nChargeState == CHARGE_CHARGING) strText += u" (" + GetLanguageText(311) + u")";
    if (nChargeState == CHARGE_FULL) strText += u" (" + GetLanguageText(312) + u")";
    return strText;
}
