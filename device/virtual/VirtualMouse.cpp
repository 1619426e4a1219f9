#include "device/virtual/VirtualMouse.h"

#include <algorithm>
#include <cstdlib>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* WiredInputPath = "virtual/wired/input";
constexpr const char* WiredFeaturePath = "virtual/wired/feature";
constexpr const char* ReceiverInputPath = "virtual/receiver/input";
constexpr const char* ReceiverFeaturePath = "virtual/receiver/feature";
constexpr const char* OtherDevicePath = "virtual/keyboard"; // an unrelated HID device

bool ParseNumber(const std::string& strText, long nMin, long nMax, long& nValue) {
    if (strText.empty()) return false;
    char* pEnd = nullptr;
    nValue = std::strtol(strText.c_str(), &pEnd, 0);
    return *pEnd == '\0' && nValue >= nMin && nValue <= nMax;
}

} // namespace

std::optional<VirtualMouseOptions> ParseVirtualMouseOptions(const std::string& strText,
                                                            std::string& strError) {
    VirtualMouseOptions options;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        size_t nComma = strText.find(',', nStart);
        if (nComma == std::string::npos) nComma = strText.size();
        const std::string strPair = strText.substr(nStart, nComma - nStart);
        nStart = nComma + 1;
        if (strPair.empty()) continue;
        const size_t nEq = strPair.find('=');
        const std::string strKey = strPair.substr(0, nEq);
        const std::string strValue = nEq == std::string::npos ? "" : strPair.substr(nEq + 1);
        long n = 0;
        bool bOk = true;
        if (strKey == "link") {
            options.bWired = strValue == "wired" || strValue == "both";
            options.bReceiver = strValue == "receiver" || strValue == "both";
            bOk = options.bWired || options.bReceiver;
        } else if (strKey == "sensor") {
            bOk = ParseNumber(strValue, 0, 255, n);
            options.nSensorCode = static_cast<uint8_t>(n);
        } else if (strKey == "battery") {
            bOk = ParseNumber(strValue, 0, 255, n);
            options.nBattery = static_cast<uint8_t>(n);
        } else if (strKey == "charge") {
            bOk = ParseNumber(strValue, 0, 2, n);
            options.nCharge = static_cast<uint8_t>(n);
        } else if (strKey == "show") {
            bOk = ParseNumber(strValue, 0, 1, n);
            options.bShow = n != 0;
        } else if (strKey == "empty-answers") {
            bOk = ParseNumber(strValue, 0, 1000000, n);
            options.nEmptyAnswers = static_cast<int>(n);
        } else {
            bOk = false;
        }
        if (!bOk) {
            strError = "bad virtual mouse option '" + strPair +
                       "' (link=wired|receiver|both, sensor=CODE, battery=0..255, charge=0|1|2, show=0|1, "
                       "empty-answers=N)";
            return std::nullopt;
        }
    }
    return options;
}

class CVirtualDevice : public IHidDevice {
public:
    CVirtualDevice(CVirtualMouse& mouse, VirtualLink nLink, int nGeneration)
        : m_mouse(mouse), m_nLink(nLink), m_nGeneration(nGeneration) {}
    bool SetFeature(std::span<const uint8_t> report) override {
        return m_mouse.SetFeature(m_nLink, m_nGeneration, report);
    }
    bool GetFeature(std::span<uint8_t> report) override {
        return m_mouse.GetFeature(m_nLink, m_nGeneration, report);
    }
    HidReadResult ReadInput(std::span<uint8_t> buffer, size_t& nRead, int nTimeoutMs) override {
        return m_mouse.ReadInput(m_nLink, m_nGeneration, buffer, nRead, nTimeoutMs, m_bCancel);
    }
    void CancelRead() override {
        m_bCancel = true;
        m_mouse.WakeReaders();
    }
    bool IsGone() const override { return !m_mouse.IsCurrent(m_nLink, m_nGeneration); }

private:
    std::atomic<bool> m_bCancel{false};
    CVirtualMouse& m_mouse;
    VirtualLink m_nLink;
    int m_nGeneration;
};

CVirtualMouse::CVirtualMouse(const VirtualMouseOptions& options) : m_options(options) {
    m_nEventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    LinkOf(VirtualLink::Wired).bPlugged = options.bWired;
    LinkOf(VirtualLink::Receiver).bPlugged = options.bReceiver;
}

CVirtualMouse::~CVirtualMouse() {
    if (m_nEventFd >= 0) ::close(m_nEventFd);
}

std::vector<HidInterfaceInfo> CVirtualMouse::Enumerate() {
    std::lock_guard lock(m_mutex);
    std::vector<HidInterfaceInfo> list;
    list.push_back({0x046D, 0xC31C, 8, 0, OtherDevicePath});
    if (LinkOf(VirtualLink::Wired).bPlugged) {
        list.push_back({MOUSE_VENDOR_ID, MOUSE_PRODUCT_WIRED, 33, 0, WiredInputPath});
        list.push_back({MOUSE_VENDOR_ID, MOUSE_PRODUCT_WIRED, 0, 33, WiredFeaturePath});
    }
    if (LinkOf(VirtualLink::Receiver).bPlugged) {
        list.push_back({MOUSE_VENDOR_ID, MOUSE_PRODUCT_RECEIVER, 33, 0, ReceiverInputPath});
        list.push_back({MOUSE_VENDOR_ID, MOUSE_PRODUCT_RECEIVER, 0, 33, ReceiverFeaturePath});
    }
    return list;
}

std::unique_ptr<IHidDevice> CVirtualMouse::Open(const std::string& strPath) {
    std::lock_guard lock(m_mutex);
    for (VirtualLink nLink : {VirtualLink::Wired, VirtualLink::Receiver}) {
        const bool bWired = nLink == VirtualLink::Wired;
        if (strPath != (bWired ? WiredInputPath : ReceiverInputPath) &&
            strPath != (bWired ? WiredFeaturePath : ReceiverFeaturePath))
            continue;
        if (!LinkOf(nLink).bPlugged) return nullptr;
        return std::make_unique<CVirtualDevice>(*this, nLink, LinkOf(nLink).nGeneration);
    }
    return nullptr;
}

std::vector<HidChange> CVirtualMouse::TakeChanges() {
    uint64_t nCount = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_nEventFd, &nCount, sizeof(nCount));
    std::lock_guard lock(m_mutex);
    return std::exchange(m_changes, {});
}

void CVirtualMouse::Signal(bool bArrival) {
    m_changes.push_back({bArrival});
    const uint64_t nOne = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_nEventFd, &nOne, sizeof(nOne));
}

void CVirtualMouse::Plug(VirtualLink nLink) {
    std::lock_guard lock(m_mutex);
    Link& link = LinkOf(nLink);
    if (link.bPlugged) return;
    link.bPlugged = true;
    ++link.nGeneration;
    link.inputQueue.clear();
    link.pendingAnswer.reset();
    Signal(true);
}

void CVirtualMouse::Unplug(VirtualLink nLink) {
    {
        std::lock_guard lock(m_mutex);
        Link& link = LinkOf(nLink);
        if (!link.bPlugged) return;
        link.bPlugged = false;
        ++link.nGeneration;
        Signal(false);
    }
    m_inputReady.notify_all();
}

void CVirtualMouse::SetBattery(uint8_t nPercent, uint8_t nCharge) {
    std::lock_guard lock(m_mutex);
    m_options.nBattery = nPercent;
    m_options.nCharge = nCharge;
}

void CVirtualMouse::SetShow(bool bShow) {
    std::lock_guard lock(m_mutex);
    m_options.bShow = bShow;
}

void CVirtualMouse::SetSensorCode(uint8_t nCode) {
    std::lock_guard lock(m_mutex);
    m_options.nSensorCode = nCode;
}

void CVirtualMouse::EmitDeviceChange(uint8_t nLevel, uint8_t nRateInterval) {
    {
        std::lock_guard lock(m_mutex);
        // The mouse reports on the cable when it has one, else through the receiver.
        Link& link =
            LinkOf(VirtualLink::Wired).bPlugged ? LinkOf(VirtualLink::Wired) : LinkOf(VirtualLink::Receiver);
        if (!link.bPlugged) return;
        std::vector<uint8_t> report(REPORT_LENGTH, 0);
        report[0] = INPUT_REPORT_ID;
        report[1] = INPUT_REPORT_DEVICE_CHANGE;
        report[3] = nRateInterval;
        report[4] = nLevel;
        link.inputQueue.push_back(std::move(report));
    }
    m_inputReady.notify_all();
}

bool CVirtualMouse::IsCurrent(VirtualLink nLink, int nGeneration) const {
    std::lock_guard lock(m_mutex);
    return LinkOf(nLink).bPlugged && LinkOf(nLink).nGeneration == nGeneration;
}

void CVirtualMouse::Receive(VirtualLink nLink, const Report& report) {
    m_received.push_back({std::chrono::steady_clock::now(), nLink, report});
    const uint8_t nCommand = report[2];
    const size_t nLength = std::min<size_t>(report[6], REPORT_PAYLOAD_MAX);
    const std::vector<uint8_t> payload(report.begin() + 7,
                                       report.begin() + 7 + static_cast<std::ptrdiff_t>(nLength));
    switch (nCommand) {
    case CMD_SET_BUTTON:
        if (nLength >= 4 && payload[0] < 5)
            std::copy_n(payload.begin() + 1, 3, m_buttons[payload[0]].begin());
        break;
    case CMD_MACRO_DATA:
        if (nLength >= 1) {
            std::vector<uint8_t>& data = m_macros[payload[0]];
            if ((report[5] >> 4) == 0) data.clear(); // the first packet starts the macro afresh
            data.insert(data.end(), payload.begin() + 1, payload.end());
        }
        break;
    case CMD_FACTORY_RESET:
        m_stored.clear();
        m_buttons = {};
        m_macros.clear();
        break;
    case CMD_GET_INFO: {
        Report answer{};
        answer[0] = FEATURE_REPORT_ID;
        answer[1] = 0x01;
        answer[2] = CMD_GET_INFO;
        answer[4] = report[4];
        answer[5] = 0x01;
        if (m_nAnswers++ >= m_options.nEmptyAnswers) {
            answer[6] = 20;
            answer[8] = 'M';
            answer[9] = '6';
            answer[10] = '2';
            answer[11] = '0';
            answer[15] = m_options.nSensorCode;
            answer[18] = m_options.nBattery;
            answer[19] = m_options.nCharge;
            answer[21] = m_options.bShow ? 1 : 0;
        }
        LinkOf(nLink).pendingAnswer = answer;
        break;
    }
    default:
        m_stored[nCommand] = payload;
        break;
    }
}

bool CVirtualMouse::SetFeature(VirtualLink nLink, int nGeneration, std::span<const uint8_t> report) {
    std::lock_guard lock(m_mutex);
    const Link& link = LinkOf(nLink);
    if (!link.bPlugged || link.nGeneration != nGeneration || report.size() != REPORT_LENGTH ||
        report[0] != FEATURE_REPORT_ID)
        return false;
    Report bytes{};
    std::copy(report.begin(), report.end(), bytes.begin());
    Receive(nLink, bytes);
    return true;
}

bool CVirtualMouse::GetFeature(VirtualLink nLink, int nGeneration, std::span<uint8_t> report) {
    std::lock_guard lock(m_mutex);
    Link& link = LinkOf(nLink);
    if (!link.bPlugged || link.nGeneration != nGeneration || report.size() != REPORT_LENGTH) return false;
    if (link.pendingAnswer) {
        std::copy(link.pendingAnswer->begin(), link.pendingAnswer->end(), report.begin());
    } else {
        std::fill(report.begin() + 1, report.end(), 0); // nothing asked: an empty answer
    }
    return true;
}

HidReadResult CVirtualMouse::ReadInput(VirtualLink nLink, int nGeneration, std::span<uint8_t> buffer,
                                       size_t& nRead, int nTimeoutMs, std::atomic<bool>& bCancel) {
    std::unique_lock lock(m_mutex);
    Link& link = LinkOf(nLink);
    const auto ready = [&] {
        return bCancel.load() || !link.bPlugged || link.nGeneration != nGeneration ||
               !link.inputQueue.empty();
    };
    bool bReady = true;
    if (nTimeoutMs < 0)
        m_inputReady.wait(lock, ready);
    else
        bReady = m_inputReady.wait_for(lock, std::chrono::milliseconds(nTimeoutMs), ready);
    if (!link.bPlugged || link.nGeneration != nGeneration) return HidReadResult::Gone;
    if (bCancel.exchange(false) || !bReady) return HidReadResult::Timeout;
    const std::vector<uint8_t> report = std::move(link.inputQueue.front());
    link.inputQueue.pop_front();
    nRead = std::min(buffer.size(), report.size());
    std::copy_n(report.begin(), nRead, buffer.begin());
    return HidReadResult::GotReport;
}

void CVirtualMouse::WakeReaders() {
    std::lock_guard lock(m_mutex);
    m_inputReady.notify_all();
}

std::vector<VirtualReceivedReport> CVirtualMouse::ReceivedReports() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void CVirtualMouse::ClearReceivedReports() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

std::vector<uint8_t> CVirtualMouse::StoredPayload(uint8_t nCommand) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_stored.find(nCommand);
    return it != m_stored.end() ? it->second : std::vector<uint8_t>{};
}

std::array<uint8_t, 3> CVirtualMouse::StoredButton(int nPosition) const {
    std::lock_guard lock(m_mutex);
    return nPosition >= 0 && nPosition < 5 ? m_buttons[static_cast<size_t>(nPosition)]
                                           : std::array<uint8_t, 3>{};
}

std::vector<uint8_t> CVirtualMouse::StoredMacro(uint8_t nSlot) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_macros.find(nSlot);
    return it != m_macros.end() ? it->second : std::vector<uint8_t>{};
}
