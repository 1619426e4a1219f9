// Any bytes as what the mouse says: the first byte chooses an information
// answer or an input report, the rest is the report (of any length). The
// link's handlers never read past it and keep their values in range.
#include "app/AppFolders.h"
#include "app/Settings.h"
#include "device/DeviceLink.h"
#include "device/virtual/VirtualMouse.h"
#include "model/ProfileCommands.h"

#include <cstdlib>
#include <filesystem>

namespace {

struct Fixture {
    Fixture() {
        // Sensor changes write files: into a scratch folder.
        const std::string strFolder =
            (std::filesystem::temp_directory_path() / "tavrin-fuzz-device").string();
        InitAppFolders(strFolder);
        LoadSettingsAndProfiles();
        BuildDpiTable(SensorId, g_DpiTables);
        link.RegisterForDeviceChanges();
        link.SetWindowAllowed(true);
    }
    CVirtualMouse mouse;
    CQueueDispatcher dispatcher;
    IDeviceLinkEvents events;
    CDeviceLink link{mouse, dispatcher, events};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static Fixture fixture;
    if (nSize == 0) return 0;
    const std::span<const uint8_t> report(pData + 1, nSize - 1);
    if (pData[0] & 1) {
        Report answer{};
        std::copy_n(report.begin(), std::min(report.size(), answer.size()), answer.begin());
        fixture.link.HandleDeviceInfo(answer);
        if (fixture.link.ChargeState() < 0 || fixture.link.ChargeState() > 2) std::abort();
    } else {
        fixture.link.HandleInputReport(report);
        const Profile& profile = CurrentProfileRecord();
        if (profile.PollingRateValue[0] > 3) std::abort();
        (void)ComposeOsdTexts(profile, fixture.link.DeviceDpiLevel(), g_DpiTables);
    }
    (void)ParseDeviceInfo(report);
    return 0;
}
