// HID access on Linux: the hidraw nodes found through udev (identity from
// the parent HID device, report lengths from its report descriptor), feature
// reports through HIDIOCSFEATURE / HIDIOCGFEATURE, input reports by read,
// and hot-plug through a udev monitor whose descriptor the owner watches.
#pragma once

#include "device/HidAccess.h"

#include <optional>
#include <string_view>

struct udev;
struct udev_monitor;

class CLinuxHidAccess : public IHidAccess {
public:
    CLinuxHidAccess();
    ~CLinuxHidAccess() override;
    CLinuxHidAccess(const CLinuxHidAccess&) = delete;
    CLinuxHidAccess& operator=(const CLinuxHidAccess&) = delete;

    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<IHidDevice> Open(const std::string& strPath) override;
    int ChangeFd() const override;
    std::vector<HidChange> TakeChanges() override;
    std::vector<std::string> InaccessibleMouseNodes() const override;

private:
    struct udev* m_pUdev = nullptr;
    struct udev_monitor* m_pMonitor = nullptr;
};

struct HidId {
    uint16_t nVendorId;
    uint16_t nProductId;
};
// The HID_ID property of a HID device ("0003:0000248A:00005B2E").
std::optional<HidId> ParseHidIdProperty(std::string_view strValue);
