// The DPI steps of the mouse's sensor: a profile's DPI level is a step index,
// shown as DpiStepTable[i] x 50 DPI and sent as DpiCodeTable[i].
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int DPI_TABLE_SIZE = 520;

struct DpiTables {
    std::array<uint16_t, DPI_TABLE_SIZE> DpiStepTable{}; // DPI / 50
    std::array<uint16_t, DPI_TABLE_SIZE> DpiCodeTable{};
    int m_nDpiStepCount = 0;
    bool m_bWide = false;

    // A step index that is safe for the tables (a file may hold any index):
    // an index past the last step reads the last step.
    int SafeStep(int nIndex) const;
    int DpiOfStep(int nIndex) const { return DpiStepTable[static_cast<std::size_t>(SafeStep(nIndex))] * 50; }
    uint16_t CodeOfStep(int nIndex) const { return DpiCodeTable[static_cast<std::size_t>(SafeStep(nIndex))]; }
    // The first step whose DPI is at least `nDpi`, or the last step (a typed
    // value snaps to an allowed one; 0 or less gives the first step).
    int StepOfDpi(int nDpi) const;
};

extern DpiTables g_DpiTables;

// Rebuilds the tables for a sensor. False (and the tables unchanged) for a
// sensor the program does not know.
bool BuildDpiTable(uint16_t nSensorId, DpiTables& tables = g_DpiTables);
