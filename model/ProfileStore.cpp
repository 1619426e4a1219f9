#include "model/ProfileStore.h"

#include "macros/MacroLibrary.h"
#include "model/MacroSlots.h"
#include "model/ProfileCommands.h"

namespace {

class CProcessProfileStore : public IProfileStore {
public:
    Profile& Current() override { return CurrentProfileRecord(); }
    void AssignMacroSlots(bool bRecopy) override {
        ::AssignMacroSlots(CurrentProfileRecord(), g_MacroLibrary, bRecopy);
    }
    bool AdoptSensor(uint16_t nSensorId) override { return ::AdoptSensor(nSensorId); }
};

} // namespace

IProfileStore& ProcessProfileStore() {
    static CProcessProfileStore store;
    return store;
}
