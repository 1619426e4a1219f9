#include "device/linux/LinuxHidAccess.h"

#include "device/linux/ReportDescriptor.h"
#include "device/linux/SetupCheck.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <libudev.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool IsVanished(int nErrno) {
    return nErrno == ENODEV || nErrno == ENXIO || nErrno == EIO || nErrno == ESHUTDOWN;
}

class CLinuxHidDevice : public IHidDevice {
public:
    explicit CLinuxHidDevice(int fd) : m_fd(fd), m_cancelFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~CLinuxHidDevice() override {
        ::close(m_fd);
        if (m_cancelFd >= 0) ::close(m_cancelFd);
    }
    CLinuxHidDevice(const CLinuxHidDevice&) = delete;
    CLinuxHidDevice& operator=(const CLinuxHidDevice&) = delete;

    bool SetFeature(std::span<const uint8_t> report) override {
        std::vector<uint8_t> buffer(report.begin(), report.end());
        if (::ioctl(m_fd, HIDIOCSFEATURE(buffer.size()), buffer.data()) >= 0) return true;
        m_bGone = m_bGone || IsVanished(errno);
        return false;
    }
    bool GetFeature(std::span<uint8_t> report) override {
        if (::ioctl(m_fd, HIDIOCGFEATURE(report.size()), report.data()) >= 0) return true;
        m_bGone = m_bGone || IsVanished(errno);
        return false;
    }
    HidReadResult ReadInput(std::span<uint8_t> buffer, size_t& nRead, int nTimeoutMs) override {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_cancelFd, POLLIN, 0}};
        const int nReady = ::poll(fds, m_cancelFd >= 0 ? 2 : 1, nTimeoutMs);
        if (nReady < 0) return errno == EINTR ? HidReadResult::Timeout : HidReadResult::Gone;
        if (nReady == 0) return HidReadResult::Timeout;
        if (m_cancelFd >= 0 && (fds[1].revents & POLLIN) != 0) {
            uint64_t nCount = 0;
            if (::read(m_cancelFd, &nCount, sizeof nCount) < 0) { /* already consumed */
            }
            return HidReadResult::Timeout;
        }
        const pollfd& pfd = fds[0];
        if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            m_bGone = true; // a vanished device is an ordinary event
            return HidReadResult::Gone;
        }
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n > 0) {
            nRead = static_cast<size_t>(n);
            return HidReadResult::GotReport;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return HidReadResult::Timeout;
        m_bGone = true;
        return HidReadResult::Gone;
    }
    void CancelRead() override {
        const uint64_t nOne = 1;
        if (m_cancelFd >= 0 &&
            ::write(m_cancelFd, &nOne, sizeof nOne) < 0) { /* the counter is full: already woken */
        }
    }
    bool IsGone() const override { return m_bGone; }

private:
    int m_fd;
    int m_cancelFd;
    bool m_bGone = false;
};

uint32_t DevnodeNumber(const std::string& strPath) {
    uint32_t n = 0;
    const size_t nDigits = strPath.find_last_not_of("0123456789") + 1;
    std::from_chars(strPath.data() + nDigits, strPath.data() + strPath.size(), n);
    return n;
}

} // namespace

std::optional<HidId> ParseHidIdProperty(std::string_view strValue) {
    // bus:vendor:product, each in hex.
    const size_t nFirst = strValue.find(':');
    const size_t nSecond = nFirst == std::string_view::npos ? nFirst : strValue.find(':', nFirst + 1);
    if (nSecond == std::string_view::npos) return std::nullopt;
    uint32_t nVendor = 0;
    uint32_t nProduct = 0;
    const auto vendor = std::from_chars(strValue.data() + nFirst + 1, strValue.data() + nSecond, nVendor, 16);
    const auto product =
        std::from_chars(strValue.data() + nSecond + 1, strValue.data() + strValue.size(), nProduct, 16);
    if (vendor.ec != std::errc() || product.ec != std::errc() || vendor.ptr != strValue.data() + nSecond ||
        nVendor > 0xFFFF || nProduct > 0xFFFF)
        return std::nullopt;
    return HidId{static_cast<uint16_t>(nVendor), static_cast<uint16_t>(nProduct)};
}

CLinuxHidAccess::CLinuxHidAccess() {
    m_pUdev = udev_new();
    if (m_pUdev == nullptr) return;
    m_pMonitor = udev_monitor_new_from_netlink(m_pUdev, "udev");
    if (m_pMonitor != nullptr &&
        (udev_monitor_filter_add_match_subsystem_devtype(m_pMonitor, "hidraw", nullptr) < 0 ||
         udev_monitor_enable_receiving(m_pMonitor) < 0)) {
        udev_monitor_unref(m_pMonitor);
        m_pMonitor = nullptr;
    }
}

CLinuxHidAccess::~CLinuxHidAccess() {
    if (m_pMonitor != nullptr) udev_monitor_unref(m_pMonitor);
    if (m_pUdev != nullptr) udev_unref(m_pUdev);
}

std::vector<HidInterfaceInfo> CLinuxHidAccess::Enumerate() {
    std::vector<HidInterfaceInfo> list;
    if (m_pUdev == nullptr) return list;
    udev_enumerate* pEnumerate = udev_enumerate_new(m_pUdev);
    if (pEnumerate == nullptr) return list;
    udev_enumerate_add_match_subsystem(pEnumerate, "hidraw");
    udev_enumerate_scan_devices(pEnumerate);
    for (udev_list_entry* pEntry = udev_enumerate_get_list_entry(pEnumerate); pEntry != nullptr;
         pEntry = udev_list_entry_get_next(pEntry)) {
        udev_device* pDevice = udev_device_new_from_syspath(m_pUdev, udev_list_entry_get_name(pEntry));
        if (pDevice == nullptr) continue;
        const char* pNode = udev_device_get_devnode(pDevice);
        udev_device* pHid = udev_device_get_parent_with_subsystem_devtype(pDevice, "hid", nullptr);
        const char* pHidId = pHid != nullptr ? udev_device_get_property_value(pHid, "HID_ID") : nullptr;
        const std::optional<HidId> id = pHidId != nullptr ? ParseHidIdProperty(pHidId) : std::nullopt;
        if (pNode != nullptr && id) {
            HidInterfaceInfo info;
            info.nVendorId = id->nVendorId;
            info.nProductId = id->nProductId;
            info.strPath = pNode;
            // The descriptor is readable in sysfs without opening the node.
            std::ifstream in(std::string(udev_device_get_syspath(pHid)) + "/report_descriptor",
                             std::ios::binary);
            const std::vector<uint8_t> descriptor((std::istreambuf_iterator<char>(in)),
                                                  std::istreambuf_iterator<char>());
            const ReportLengths lengths = ParseReportDescriptor(descriptor);
            info.nInputReportLength = lengths.nInput;
            info.nFeatureReportLength = lengths.nFeature;
            list.push_back(std::move(info));
        }
        udev_device_unref(pDevice);
    }
    udev_enumerate_unref(pEnumerate);
    // A stable order: by node number.
    std::sort(list.begin(), list.end(), [](const HidInterfaceInfo& a, const HidInterfaceInfo& b) {
        return DevnodeNumber(a.strPath) < DevnodeNumber(b.strPath);
    });
    return list;
}

std::unique_ptr<IHidDevice> CLinuxHidAccess::Open(const std::string& strPath) {
    const int fd = ::open(strPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    return std::make_unique<CLinuxHidDevice>(fd);
}

int CLinuxHidAccess::ChangeFd() const {
    return m_pMonitor != nullptr ? udev_monitor_get_fd(m_pMonitor) : -1;
}

std::vector<HidChange> CLinuxHidAccess::TakeChanges() {
    std::vector<HidChange> changes;
    if (m_pMonitor == nullptr) return changes;
    while (udev_device* pDevice = udev_monitor_receive_device(m_pMonitor)) {
        const char* pAction = udev_device_get_action(pDevice);
        const char* pNode = udev_device_get_devnode(pDevice);
        const std::string strNode = pNode != nullptr ? pNode : "";
        if (pAction != nullptr && std::strcmp(pAction, "add") == 0) changes.push_back({true, strNode});
        if (pAction != nullptr && std::strcmp(pAction, "remove") == 0) changes.push_back({false, strNode});
        udev_device_unref(pDevice);
    }
    return changes;
}

std::vector<std::string> CLinuxHidAccess::InaccessibleMouseNodes() const {
    return ::InaccessibleMouseNodes();
}
