// What the device link asks of the profiles: the current one (to compose its
// reports from, and to take the changes the mouse makes itself), the device
// slots of the macros its buttons play, and a new sensor. The program's store
// is the process-wide profile table; the link edits and writes profiles only
// through this.
#pragma once

#include "model/Profile.h"

#include <cstdint>

class IProfileStore {
public:
    virtual ~IProfileStore() = default;
    virtual Profile& Current() = 0;
    // AssignMacroSlots on the current profile with the process-wide library.
    virtual void AssignMacroSlots(bool bRecopy) = 0;
    // The mouse has another sensor: AdoptSensor (settings and slot files are written).
    // False when a file could not be written.
    virtual bool AdoptSensor(uint16_t nSensorId) = 0;
};

// The store over ProfileTable, the settings and the macro library.
IProfileStore& ProcessProfileStore();
