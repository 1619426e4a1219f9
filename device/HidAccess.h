// What the device link needs of a HID layer: the present interfaces with
// their identity, report lengths and a stable path; open by path; blocking
// input reads that end once the device is gone; 33-byte feature reports out
// and in; and news of arrivals and removals. The Linux hidraw layer and the
// virtual mouse both stand behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct HidInterfaceInfo {
    uint16_t nVendorId = 0;
    uint16_t nProductId = 0;
    size_t nInputReportLength = 0;   // bytes, report id included; 0 when it has none
    size_t nFeatureReportLength = 0; // likewise
    std::string strPath;             // stable while the device stays plugged in
};

enum class HidReadResult { GotReport, Timeout, Gone };

class IHidDevice {
public:
    virtual ~IHidDevice() = default;
    // Sends a feature report (report id in byte 0). False when it failed;
    // IsGone() then tells whether the device has vanished.
    virtual bool SetFeature(std::span<const uint8_t> report) = 0;
    // Reads a feature report into `report`, whose byte 0 holds the report id.
    virtual bool GetFeature(std::span<uint8_t> report) = 0;
    // Waits up to nTimeoutMs (a negative value: without a limit) for one input
    // report; the number of bytes read goes to nRead.
    virtual HidReadResult ReadInput(std::span<uint8_t> buffer, size_t& nRead, int nTimeoutMs) = 0;
    // Makes a waiting ReadInput (or the next one) return Timeout at once;
    // safe from any thread. A reader that must stop is woken this way.
    virtual void CancelRead() = 0;
    virtual bool IsGone() const = 0;
};

struct HidChange {
    bool bArrival;       // false: a removal
    std::string strPath = {}; // the node that came or went, where the layer knows it
};

class IHidAccess {
public:
    virtual ~IHidAccess() = default;
    // The present HID interfaces, in a stable order.
    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    virtual std::unique_ptr<IHidDevice> Open(const std::string& strPath) = 0;
    // A file descriptor that becomes readable when devices arrive or go
    // (-1 when the layer has none); TakeChanges then returns what happened.
    virtual int ChangeFd() const = 0;
    virtual std::vector<HidChange> TakeChanges() = 0;
    // The paths of the mouse's devices that are present but that this user
    // may not open (what the user must be told instead of "no mouse").
    virtual std::vector<std::string> InaccessibleMouseNodes() const { return {}; }
};
