// A firmware model of the mouse behind the same HID access interface as the
// real one, for trying the program without hardware and for tests. It offers
// the wired device, the receiver or both, each with an input and a feature
// interface; stores what it is sent; answers the information request; does
// the factory reset; emits the device change report; and can be plugged and
// unplugged. Every report it receives is logged with its time.
#pragma once

#include "device/DeviceProtocol.h"
#include "device/HidAccess.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class VirtualLink { Wired, Receiver };

struct VirtualMouseOptions {
    bool bWired = true;
    bool bReceiver = false;
    uint8_t nSensorCode = 0x95;
    uint8_t nBattery = 80;
    uint8_t nCharge = 0;
    bool bShow = true;
    int nEmptyAnswers = 0;
};

// "KEY=VALUE,..." with link=wired|receiver|both, sensor=0x95, battery=0..255,
// charge=0|1|2, show=0|1, empty-answers=N. An error names the bad pair.
std::optional<VirtualMouseOptions> ParseVirtualMouseOptions(const std::string& strText,
                                                            std::string& strError);

struct VirtualReceivedReport {
    std::chrono::steady_clock::time_point time;
    VirtualLink nLink;
    Report bytes;
};

class CVirtualMouse : public IHidAccess {
public:
    explicit CVirtualMouse(const VirtualMouseOptions& options = {});
    ~CVirtualMouse() override;

    // IHidAccess
    std::vector<HidInterfaceInfo> Enumerate() override;
    std::unique_ptr<IHidDevice> Open(const std::string& strPath) override;
    int ChangeFd() const override { return m_nEventFd; }
    std::vector<HidChange> TakeChanges() override;

    // Control, as the control FIFO of the program offers it.
    void Plug(VirtualLink nLink);
    void Unplug(VirtualLink nLink);
    void SetBattery(uint8_t nPercent, uint8_t nCharge);
    void SetShow(bool bShow);
    void SetSensorCode(uint8_t nCode);
    // The mouse's own DPI/rate change: level 1-based, rate the interval byte.
    void EmitDeviceChange(uint8_t nLevel, uint8_t nRateInterval);

    // What the mouse received and holds.
    std::vector<VirtualReceivedReport> ReceivedReports() const;
    void ClearReceivedReports();
    // The last payload of a setting command (empty when never sent).
    std::vector<uint8_t> StoredPayload(uint8_t nCommand) const;
    // The function code at a device position 0..4 (00 00 00 when never sent).
    std::array<uint8_t, 3> StoredButton(int nPosition) const;
    // The records of a macro slot as assembled from its packets.
    std::vector<uint8_t> StoredMacro(uint8_t nSlot) const;

private:
    friend class CVirtualDevice;
    struct Link {
        bool bPlugged = false;
        int nGeneration = 0; // a new one at every plug; open devices of an old one are gone
        std::deque<std::vector<uint8_t>> inputQueue;
        std::optional<Report> pendingAnswer;
    };

    bool SetFeature(VirtualLink nLink, int nGeneration, std::span<const uint8_t> report);
    bool GetFeature(VirtualLink nLink, int nGeneration, std::span<uint8_t> report);
    HidReadResult ReadInput(VirtualLink nLink, int nGeneration, std::span<uint8_t> buffer, size_t& nRead,
                            int nTimeoutMs, std::atomic<bool>& bCancel);
    // Wakes every waiting ReadInput so that it looks at its cancel flag.
    void WakeReaders();
    bool IsCurrent(VirtualLink nLink, int nGeneration) const;
    void Signal(bool bArrival);
    void Receive(VirtualLink nLink, const Report& report);
    Link& LinkOf(VirtualLink nLink) { return m_links[nLink == VirtualLink::Wired ? 0 : 1]; }
    const Link& LinkOf(VirtualLink nLink) const { return m_links[nLink == VirtualLink::Wired ? 0 : 1]; }

    mutable std::mutex m_mutex;
    std::condition_variable m_inputReady;
    VirtualMouseOptions m_options;
    Link m_links[2];
    int m_nAnswers = 0;
    std::map<uint8_t, std::vector<uint8_t>> m_stored;
    std::array<std::array<uint8_t, 3>, 5> m_buttons{};
    std::map<uint8_t, std::vector<uint8_t>> m_macros;
    std::vector<VirtualReceivedReport> m_received;
    std::vector<HidChange> m_changes;
    int m_nEventFd = -1;
};
