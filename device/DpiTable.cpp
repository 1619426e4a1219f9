#include "device/DpiTable.h"

#include <span>

DpiTables g_DpiTables;

namespace {

// A run of DPI values: from nFirst to nLast by nStep (all in DPI).
struct DpiRun {
    int nFirst;
    int nLast;
    int nStep;
};

struct SensorSteps {
    uint16_t nSensorId;
    int nCodeOffset; // DpiCodeTable[i] = i + offset
    bool bWide;
    std::span<const DpiRun> runs;
};

constexpr DpiRun Runs3104[] = {{100, 4000, 100}, {4500, 4500, 1}, {4800, 4800, 1}, {5500, 8000, 500}};
constexpr DpiRun Runs3212[] = {{200, 2400, 100}, {3000, 4800, 100}};
constexpr DpiRun Runs3311[] = {{100, 12000, 100}};
constexpr DpiRun Runs3325[] = {{200, 5000, 100}, {5500, 5500, 1}, {6000, 6000, 1},
                               {6400, 6400, 1},  {7000, 7000, 1}, {7500, 10000, 500}};
constexpr DpiRun Runs3327[] = {{200, 6200, 100}, {6500, 12000, 500}, {12400, 12400, 1}};
constexpr DpiRun Runs100To16000[] = {{100, 16000, 100}};
constexpr DpiRun Runs3360[] = {{100, 12000, 100}, {24000, 24000, 1}};
constexpr DpiRun Runs3370[] = {{50, 10000, 50}, {10100, 19000, 100}};
constexpr DpiRun Runs3395[] = {{50, 26000, 50}};
constexpr DpiRun Runs3399[] = {{50, 20000, 50}};

constexpr SensorSteps Sensors[] = {
    {0x3104, 0, false, Runs3104}, {0x3212, 1, false, Runs3212}, {0x3311, 1, false, Runs3311},
    {0x3325, 1, false, Runs3325}, {0x3327, 1, false, Runs3327}, {0x3335, 0, true, Runs100To16000},
    {0x3360, 0, true, Runs3360},  {0x3370, 0, true, Runs3370},  {0x3389, 0, true, Runs100To16000},
    {0x3395, 0, true, Runs3395},  {0x3399, 0, true, Runs3399},
};

} // namespace

int DpiTables::SafeStep(int nIndex) const {
    if (m_nDpiStepCount <= 0 || nIndex < 0) return 0;
    return nIndex < m_nDpiStepCount ? nIndex : m_nDpiStepCount - 1;
}

int DpiTables::StepOfDpi(int nDpi) const {
    int i = 0;
    while (i + 1 < m_nDpiStepCount && DpiStepTable[static_cast<size_t>(i)] * 50 < nDpi) ++i;
    return i;
}

bool BuildDpiTable(uint16_t nSensorId, DpiTables& tables) {
    for (const SensorSteps& sensor : Sensors) {
        if (sensor.nSensorId != nSensorId) continue;
        int nCount = 0;
        for (const DpiRun& run : sensor.runs)
            for (int nDpi = run.nFirst; nDpi <= run.nLast && nCount < DPI_TABLE_SIZE; nDpi += run.nStep) {
                tables.DpiStepTable[static_cast<size_t>(nCount)] = static_cast<uint16_t>(nDpi / 50);
                tables.DpiCodeTable[static_cast<size_t>(nCount)] =
                    static_cast<uint16_t>(nCount + sensor.nCodeOffset);
                ++nCount;
            }
        tables.m_nDpiStepCount = nCount;
        tables.m_bWide = sensor.bWide;
        return true;
    }
    return false;
}
