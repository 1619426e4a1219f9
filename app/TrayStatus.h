// What the tray shows of the battery: the icon's step and the tooltip's
// text, from the last answer of the mouse (no answer yet, or a level the
// mouse could not measure: the plain icon and "waiting for the mouse's
// answer", never the placeholder level).
#pragma once

#include "app/TextFormat.h"

// The tray icon: 0 the plain program icon (no answer yet), 1 to 4 the
// level in four steps (up to 15 %, 40 %, 70 %, above), 5 charging.
int TrayBatteryStep(bool bAnswered, int nLevel, int nChargeState);
// The band of the battery gauge's legend (High green, Medium orange, Low
// red), on the tray icon's steps: Low up to 15 %, Medium up to 40 %.
enum class BatteryBand { High, Medium, Low };
BatteryBand BatteryBandOf(int nLevel);
// "Tavrin", a line feed, then the battery line in the language's words,
// e.g. "Battery: 80% (charging)".
WString TrayTooltip(bool bAnswered, int nLevel, int nChargeState);
