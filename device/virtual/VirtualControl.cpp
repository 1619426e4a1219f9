#include "device/virtual/VirtualControl.h"

#include "app/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ParseByte(const std::string& strText, uint8_t& nValue) {
    try {
        size_t nUsed = 0;
        const unsigned long n = std::stoul(strText, &nUsed, 0);
        if (nUsed != strText.size() || n > 255) return false;
        nValue = static_cast<uint8_t>(n);
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseLink(const std::string& strText, VirtualLink& nLink) {
    if (strText == "wired")
        nLink = VirtualLink::Wired;
    else if (strText == "receiver")
        nLink = VirtualLink::Receiver;
    else
        return false;
    return true;
}

} // namespace

bool ApplyVirtualControlLine(CVirtualMouse& mouse, const std::string& strLine, std::string& strError) {
    std::istringstream in(strLine);
    std::string strCommand;
    std::string a;
    std::string b;
    in >> strCommand >> a >> b;
    uint8_t n1 = 0;
    uint8_t n2 = 0;
    VirtualLink nLink = VirtualLink::Wired;
    if (strCommand == "dpi" && ParseByte(a, n1) && ParseByte(b, n2)) {
        mouse.EmitDeviceChange(n1, n2);
    } else if (strCommand == "plug" && ParseLink(a, nLink) && b.empty()) {
        mouse.Plug(nLink);
    } else if (strCommand == "unplug" && ParseLink(a, nLink) && b.empty()) {
        mouse.Unplug(nLink);
    } else if (strCommand == "battery" && ParseByte(a, n1) && ParseByte(b, n2) && n2 <= 2) {
        mouse.SetBattery(n1, n2);
    } else if (strCommand == "show" && (a == "0" || a == "1") && b.empty()) {
        mouse.SetShow(a == "1");
    } else if (strCommand == "sensor" && ParseByte(a, n1) && b.empty()) {
        mouse.SetSensorCode(n1);
    } else {
        strError =
            "unknown virtual mouse command '" + strLine +
            "' (dpi LEVEL RATE, plug|unplug wired|receiver, battery PERCENT CHARGE, show 0|1, sensor CODE)";
        return false;
    }
    return true;
}

CVirtualControl::CVirtualControl(CVirtualMouse& mouse, std::string strPath)
    : m_mouse(mouse), m_strPath(std::move(strPath)) {
    struct stat st {};
    if (::stat(m_strPath.c_str(), &st) != 0 && ::mkfifo(m_strPath.c_str(), 0600) != 0)
        LogMessage(LogLevel::Error, "cannot create the control FIFO " + m_strPath);
    m_thread = std::thread([this] { Run(); });
}

CVirtualControl::~CVirtualControl() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
}

void CVirtualControl::Run() {
    while (!m_bStop) {
        // Non-blocking, so that the thread can notice it must stop.
        const int fd = ::open(m_strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            ::usleep(200000);
            continue;
        }
        std::string strPending;
        bool bWriterSeen = false;
        while (!m_bStop) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 200) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof(buffer));
            if (n > 0) {
                bWriterSeen = true;
                strPending.append(buffer, static_cast<size_t>(n));
                for (size_t nEnd = strPending.find('\n'); nEnd != std::string::npos;
                     nEnd = strPending.find('\n')) {
                    const std::string strLine = strPending.substr(0, nEnd);
                    strPending.erase(0, nEnd + 1);
                    std::string strError;
                    if (!strLine.empty() && !ApplyVirtualControlLine(m_mouse, strLine, strError))
                        LogMessage(LogLevel::Warning, strError);
                }
            } else if (n == 0 || (pfd.revents & POLLHUP) != 0) {
                if (bWriterSeen || (pfd.revents & POLLHUP) != 0) break; // the writer closed: open again
                ::usleep(50000);
            }
        }
        ::close(fd);
    }
}
