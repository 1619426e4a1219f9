// The mouse as the kernel shows it, for the end-to-end tests of the Linux
// layer: a umockdev test bed with the mouse's hidraw nodes (and, beside them,
// another maker's keyboard and the mouse's own boot interface), their report
// descriptors in sysfs, the feature reports answered through the nodes'
// ioctls, and input reports written to the input nodes. It runs one command
// under the test bed (the real libudev reads it through umockdev's preload
// library) and ends with that command's exit status.
//
//   kernel_mouse [--devices LIST] [--log FILE] [--control FIFO] [--show 0|1]
//                [--fail N:ERRNO[:once]] [--deny-open] [--unplugged SIDE] -- COMMAND...
//
// LIST names interfaces in node order, separated by commas: wired-in,
// wired-feat, receiver-in, receiver-feat, keyboard, boot; `wired` and
// `receiver` stand for their input and feature interfaces. --fail makes the
// Nth feature report sent (counted from 1 over every node) and all after it
// fail with ERRNO (ENODEV, EIO, EPIPE, ETIMEDOUT, EPROTO), or that one only.
// --deny-open leaves the mouse's nodes mode 000 (for a user who may not
// open them). --unplugged wired|receiver lays that side out unplugged, for
// a `plug` later. The log gets a line for each feature report, as the program's
// trace writes them, with the node: "T hidrawN > HEX" taken, "T hidrawN < HEX"
// answered, "T hidrawN ! ERRNO HEX" refused, "T hidrawN i HEX" an input
// report written; T in milliseconds since the start.
// The control FIFO takes lines:
//   plug wired|receiver    unplug wired|receiver    (the uevents included)
//   input wired|receiver HEX   (an input report on that side's input node)
//   fail N ERRNO [once]        (as --fail, N counted from now)
//   heal                       (no more failures)
//   show 0|1    battery PERCENT CHARGE
#include <umockdev.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t ReportBytes = 33;

// A vendor page with input report 5 (32 bytes) - the mouse's input interface.
const char* const InputDescriptor = "0600FF0901A101850509021500 26FF0075089520 8102C0";
// A vendor page with feature report 12 (32 bytes) - its feature interface.
const char* const FeatureDescriptor = "0600FF0901A101850C0903150026FF0075089520B102C0";
// A boot mouse: three buttons, X and Y, no report ids.
const char* const BootMouseDescriptor =
    "05010902A1010901A10005091901290315002501950375018102950175058101050109300931"
    "1581257F750895028106C0C0";
// A boot keyboard: modifiers, a reserved byte, six keys.
const char* const KeyboardDescriptor =
    "05010906A101050719E029E71500250175019508810295017508810195067508150025650507"
    "190029658100C0";

struct Interface {
    std::string strKind;   // wired-in, wired-feat, receiver-in, receiver-feat, keyboard, boot
    std::string strNode;   // /dev/hidrawN
    std::string strSys;    // the hidraw device's sysfs path
    std::string strHidSys; // its HID parent
    bool bPlugged = false;
};

std::string Strip(const char* pHex) {
    std::string s;
    for (const char* p = pHex; *p != '\0'; ++p)
        if (*p != ' ') s += *p;
    return s;
}

std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i == 0 ? "%02X" : " %02X", p[i]);
        s += b;
    }
    return s;
}

int ErrnoByName(const std::string& strName) {
    static const std::map<std::string, int> names = {{"ENODEV", ENODEV}, {"EIO", EIO},       {"EPIPE", EPIPE},
                                                     {"ETIMEDOUT", ETIMEDOUT}, {"EPROTO", EPROTO}, {"ENXIO", ENXIO}};
    const auto it = names.find(strName);
    return it == names.end() ? 0 : it->second;
}

class KernelMouse {
public:
    UMockdevTestbed* pTestbed = umockdev_testbed_new();
    std::vector<Interface> interfaces;
    std::mutex mutex; // the ioctl worker thread and the control loop
    FILE* pLog = nullptr;
    std::chrono::steady_clock::time_point tStart = std::chrono::steady_clock::now();
    int nSent = 0;         // feature reports taken or refused so far
    int nFailFrom = 0;     // 0: none; else the report number from which they fail
    int nFailErrno = 0;
    bool bFailOnce = false;
    bool bShow = true;
    int nBattery = 80;
    int nCharge = 0;
    std::map<std::string, std::array<uint8_t, ReportBytes>> pendingAnswer; // by node

    void Log(const std::string& strNode, const char* pKind, const std::string& strRest) {
        if (pLog == nullptr) return;
        const auto nMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tStart).count();
        std::fprintf(pLog, "%lld %s %s %s\n", static_cast<long long>(nMs), strNode.substr(5).c_str(), pKind,
                     strRest.c_str());
        std::fflush(pLog);
    }

    bool IsMouseSide(const std::string& strKind) const {
        return strKind.rfind("wired", 0) == 0 || strKind.rfind("receiver", 0) == 0;
    }

    int nNextNode = 0; // a re-plugged interface gets the next free number, as from the kernel

    void Add(const std::string& strKind, bool bDenyOpen) {
        Interface iface;
        iface.strKind = strKind;
        interfaces.push_back(iface);
        Lay(interfaces.back(), false, bDenyOpen);
    }

    // Lays the interface out at the next node number, with its HID parent and USB device.
    void Lay(Interface& iface, bool bUevent, bool bDenyOpen) {
        const std::string& strKind = iface.strKind;
        const int n = nNextNode++;
        const bool bWired = strKind.rfind("wired", 0) == 0 || strKind == "boot";
        const bool bKeyboard = strKind == "keyboard";
        const char* pVendor = bKeyboard ? "0000046D" : "0000248A";
        const char* pProduct = bKeyboard ? "0000C31C" : bWired ? "00005B2E" : "00005B2F";
        const char* pDescriptor = strKind == "keyboard" ? KeyboardDescriptor
                                  : strKind == "boot"   ? BootMouseDescriptor
                                  : strKind.find("-in") != std::string::npos ? InputDescriptor
                                                                               : FeatureDescriptor;
        char usb[160];
        std::snprintf(usb, sizeof usb, "/devices/pci0000:00/0000:00:14.0/usb1/1-%d/1-%d:1.0", n + 1, n + 1);
        char hid[32];
        std::snprintf(hid, sizeof hid, "0003:%s:%s.%04X", pVendor + 4, pProduct + 4, n + 1);
        iface.strNode = "/dev/hidraw" + std::to_string(n);
        iface.strHidSys = std::string("/sys") + usb + "/" + hid;
        iface.strSys = iface.strHidSys + "/hidraw/hidraw" + std::to_string(n);
        std::ostringstream record;
        record << "P: " << iface.strSys.substr(4) << "\nN: hidraw" << n << "\nE: DEVNAME=" << iface.strNode
               << "\nE: SUBSYSTEM=hidraw\nE: MAJOR=241\nE: MINOR=" << n << "\nL: device=../../../" << hid
               << "\n\n"
               << "P: " << iface.strHidSys.substr(4) << "\nE: SUBSYSTEM=hid\nE: HID_ID=0003:" << pVendor << ':'
               << pProduct << "\nE: HID_NAME=" << (bKeyboard ? "Keyboard" : "Mouse")
               << "\nH: report_descriptor=" << Strip(pDescriptor) << "\n\n"
               << "P: " << usb << "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n"
               << "P: " << std::string(usb).substr(0, std::string(usb).rfind('/')) << "\nE: SUBSYSTEM=usb"
               << "\nE: DEVTYPE=usb_device\nA: idVendor=" << std::string(pVendor + 4)
               << "\nA: idProduct=" << std::string(pProduct + 4) << "\n";
        Plug(iface, record.str(), bUevent, bDenyOpen);
    }

    void Plug(Interface& iface, const std::string& strRecord, bool bUevent, bool bDenyOpen) {
        GError* pError = nullptr;
        if (!umockdev_testbed_add_from_string(pTestbed, strRecord.c_str(), &pError)) {
            std::fprintf(stderr, "kernel_mouse: %s\n", pError->message);
            std::exit(70);
        }
        iface.bPlugged = true;
        if (IsMouseSide(iface.strKind) && iface.strKind.find("-feat") != std::string::npos) {
            UMockdevIoctlBase* pHandler = umockdev_ioctl_base_new();
            g_signal_connect(pHandler, "handle-ioctl", G_CALLBACK(&KernelMouse::OnIoctl), this);
            if (!umockdev_testbed_attach_ioctl(pTestbed, iface.strNode.c_str(), pHandler, &pError)) {
                std::fprintf(stderr, "kernel_mouse: %s\n", pError->message);
                std::exit(70);
            }
            g_object_unref(pHandler);
        }
        if (bDenyOpen && IsMouseSide(iface.strKind)) {
            const std::string strDev = std::string(umockdev_testbed_get_root_dir(pTestbed)) + iface.strNode;
            ::chmod(strDev.c_str(), 0);
        }
        if (bUevent) umockdev_testbed_uevent(pTestbed, iface.strSys.c_str(), "add");
    }

    // The cable or the receiver goes: its nodes leave the class listing
    // first (as the kernel has by the time udev tells), then the uevents.
    void Unplug(const std::string& strSide) {
        const std::string strRoot = umockdev_testbed_get_root_dir(pTestbed);
        for (Interface& iface : interfaces) {
            if (!iface.bPlugged || iface.strKind.rfind(strSide, 0) != 0) continue;
            const std::string strName = iface.strNode.substr(5);
            ::unlink((strRoot + "/sys/class/hidraw/" + strName).c_str());
            if (iface.strKind.find("-feat") != std::string::npos) {
                GError* pError = nullptr;
                umockdev_testbed_detach_ioctl(pTestbed, iface.strNode.c_str(), &pError);
                if (pError != nullptr) g_error_free(pError);
            }
            umockdev_testbed_uevent(pTestbed, iface.strSys.c_str(), "remove");
            umockdev_testbed_remove_device(pTestbed, iface.strSys.c_str());
            ::unlink((strRoot + iface.strNode).c_str()); // the node goes with the device
            iface.bPlugged = false;
        }
    }

    void Replug(const std::string& strSide) {
        for (Interface& iface : interfaces)
            if (!iface.bPlugged && iface.strKind.rfind(strSide, 0) == 0) Lay(iface, true, false);
    }

    void Input(const std::string& strSide, const std::string& strHex) {
        for (const Interface& iface : interfaces) {
            if (!iface.bPlugged || iface.strKind != strSide + "-in") continue;
            std::vector<uint8_t> bytes(ReportBytes, 0);
            for (size_t i = 0; i + 1 < strHex.size() && i / 2 < bytes.size(); i += 2)
                bytes[i / 2] = static_cast<uint8_t>(std::stoi(strHex.substr(i, 2), nullptr, 16));
            const int fd = umockdev_testbed_get_dev_fd(pTestbed, iface.strNode.c_str());
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                std::fprintf(stderr, "kernel_mouse: cannot write to %s's input node\n", strSide.c_str());
            Log(iface.strNode, "i", Hex(bytes.data(), bytes.size()));
        }
    }

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* pClient, gpointer pSelf) {
        return static_cast<KernelMouse*>(pSelf)->HandleIoctl(pClient);
    }

    gboolean HandleIoctl(UMockdevIoctlClient* pClient) {
        const unsigned long nRequest = umockdev_ioctl_client_get_request(pClient);
        const size_t nSize = _IOC_SIZE(nRequest);
        const bool bSet = nRequest == HIDIOCSFEATURE(nSize);
        const bool bGet = nRequest == HIDIOCGFEATURE(nSize);
        if (!bSet && !bGet) {
            umockdev_ioctl_client_complete(pClient, -1, ENOTTY);
            return TRUE;
        }
        GError* pError = nullptr;
        UMockdevIoctlData* pData = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(pClient), 0, nSize, &pError);
        if (pData == nullptr) {
            if (pError != nullptr) g_error_free(pError);
            umockdev_ioctl_client_complete(pClient, -1, EFAULT);
            return TRUE;
        }
        const std::string strNode = umockdev_ioctl_client_get_devnode(pClient);
        std::lock_guard lock(mutex);
        if (bSet) {
            ++nSent;
            const std::string strBytes = Hex(pData->data, nSize);
            if (nFailFrom > 0 && nSent >= nFailFrom && (!bFailOnce || nSent == nFailFrom)) {
                Log(strNode, "!", std::to_string(nFailErrno) + " " + strBytes);
                umockdev_ioctl_client_complete(pClient, -1, nFailErrno);
                return TRUE;
            }
            Log(strNode, ">", strBytes);
            std::array<uint8_t, ReportBytes> answer{};
            answer[0] = 0x0C;
            if (nSize == ReportBytes && pData->data[2] == 0x20) { // the information request
                answer[1] = 0x01;
                answer[2] = 0x20;
                answer[4] = pData->data[4];
                answer[5] = 0x01;
                answer[6] = 20;
                std::memcpy(&answer[8], "M620", 4);
                answer[15] = 0x95;
                answer[18] = static_cast<uint8_t>(nBattery);
                answer[19] = static_cast<uint8_t>(nCharge);
                answer[21] = bShow ? 1 : 0;
            }
            pendingAnswer[strNode] = answer;
            umockdev_ioctl_client_complete(pClient, static_cast<glong>(nSize), 0);
            return TRUE;
        }
        if (nFailFrom > 0 && nSent >= nFailFrom && !bFailOnce) {
            Log(strNode, "!", std::to_string(nFailErrno) + " get");
            umockdev_ioctl_client_complete(pClient, -1, nFailErrno);
            return TRUE;
        }
        std::array<uint8_t, ReportBytes> answer{};
        answer[0] = 0x0C;
        if (const auto it = pendingAnswer.find(strNode); it != pendingAnswer.end()) answer = it->second;
        const size_t nCopy = std::min(nSize, answer.size());
        umockdev_ioctl_data_update(pData, 0, answer.data(), static_cast<gint>(nCopy));
        Log(strNode, "<", Hex(answer.data(), nCopy));
        umockdev_ioctl_client_complete(pClient, static_cast<glong>(nCopy), 0);
        return TRUE;
    }

    void Control(const std::string& strLine) {
        std::istringstream in(strLine);
        std::string strVerb, strArg;
        in >> strVerb >> strArg;
        if (strVerb == "unplug") {
            Unplug(strArg);
        } else if (strVerb == "plug") {
            Replug(strArg);
        } else if (strVerb == "input") {
            std::string strHex;
            in >> strHex;
            Input(strArg, strHex);
        } else if (strVerb == "fail") {
            std::string strErrno, strOnce;
            in >> strErrno >> strOnce;
            std::lock_guard lock(mutex);
            nFailFrom = nSent + std::atoi(strArg.c_str());
            nFailErrno = ErrnoByName(strErrno);
            bFailOnce = strOnce == "once";
        } else if (strVerb == "heal") {
            std::lock_guard lock(mutex);
            nFailFrom = 0;
        } else if (strVerb == "show") {
            std::lock_guard lock(mutex);
            bShow = strArg == "1";
        } else if (strVerb == "battery") {
            std::string strCharge;
            in >> strCharge;
            std::lock_guard lock(mutex);
            nBattery = std::atoi(strArg.c_str());
            nCharge = std::atoi(strCharge.c_str());
        } else if (!strVerb.empty()) {
            std::fprintf(stderr, "kernel_mouse: unknown control line: %s\n", strLine.c_str());
        }
    }
};

volatile sig_atomic_t g_nSignal = 0;

} // namespace

int main(int argc, char** argv) {
    // umockdev's preload library serves this process too: the uevents it
    // sends are read back from the test bed by the real libudev. It goes
    // after whatever is preloaded already (a sanitizer's runtime must stay
    // first), and the command inherits it.
    const char* pPreload = std::getenv("LD_PRELOAD");
    const std::string strPreload = pPreload != nullptr ? pPreload : "";
    if (strPreload.find("libumockdev-preload") == std::string::npos) {
        const std::string strNew = (strPreload.empty() ? "" : strPreload + ":") + "libumockdev-preload.so.0";
        ::setenv("LD_PRELOAD", strNew.c_str(), 1);
        ::execv("/proc/self/exe", argv);
        std::perror("kernel_mouse: exec");
        return 70;
    }
    KernelMouse mouse;
    std::string strDevices = "wired";
    std::string strControl;
    bool bDenyOpen = false;
    std::vector<std::string> unplugged;
    int nArg = 1;
    for (; nArg < argc; ++nArg) {
        const std::string strArg = argv[nArg];
        const char* pValue = nArg + 1 < argc ? argv[nArg + 1] : "";
        if (strArg == "--") {
            ++nArg;
            break;
        }
        if (strArg == "--devices") {
            strDevices = pValue;
        } else if (strArg == "--log") {
            mouse.pLog = std::fopen(pValue, "a");
        } else if (strArg == "--control") {
            strControl = pValue;
        } else if (strArg == "--show") {
            mouse.bShow = std::string(pValue) == "1";
        } else if (strArg == "--fail") {
            std::string strSpec = pValue;
            std::replace(strSpec.begin(), strSpec.end(), ':', ' ');
            mouse.Control("fail " + strSpec);
        } else if (strArg == "--unplugged") {
            unplugged.emplace_back(pValue);
        } else if (strArg == "--deny-open") {
            bDenyOpen = true;
            continue;
        } else {
            std::fprintf(stderr, "kernel_mouse: unknown option %s\n", strArg.c_str());
            return 64;
        }
        ++nArg;
    }
    if (nArg >= argc) {
        std::fprintf(stderr, "usage: kernel_mouse [OPTIONS] -- COMMAND...\n");
        return 64;
    }
    std::stringstream list(strDevices);
    for (std::string strItem; std::getline(list, strItem, ',');) {
        if (strItem == "wired" || strItem == "receiver") {
            mouse.Add(strItem + "-in", bDenyOpen);
            mouse.Add(strItem + "-feat", bDenyOpen);
        } else {
            mouse.Add(strItem, bDenyOpen);
        }
    }

    for (const std::string& strSide : unplugged) mouse.Unplug(strSide);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[nArg], argv + nArg);
        std::perror("kernel_mouse: exec");
        ::_exit(127);
    }
    std::signal(SIGTERM, [](int n) { g_nSignal = n; });
    std::signal(SIGINT, [](int n) { g_nSignal = n; });

    int fdControl = -1;
    if (!strControl.empty()) fdControl = ::open(strControl.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    std::string strPending;
    int nStatus = 0;
    for (;;) {
        const pid_t nDone = ::waitpid(pid, &nStatus, WNOHANG);
        if (nDone == pid) break;
        if (g_nSignal != 0) {
            ::kill(pid, SIGTERM);
            g_nSignal = 0;
        }
        pollfd pfd{fdControl, POLLIN, 0};
        if (fdControl >= 0 && ::poll(&pfd, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(fdControl, buffer, sizeof buffer);
            if (n > 0) strPending.append(buffer, static_cast<size_t>(n));
            for (size_t nEnd; (nEnd = strPending.find('\n')) != std::string::npos;) {
                mouse.Control(strPending.substr(0, nEnd));
                strPending.erase(0, nEnd + 1);
            }
        } else if (fdControl < 0) {
            ::usleep(50000);
        }
    }
    if (mouse.pLog != nullptr) std::fclose(mouse.pLog);
    g_object_unref(mouse.pTestbed);
    if (WIFEXITED(nStatus)) return WEXITSTATUS(nStatus);
    return 128 + (WIFSIGNALED(nStatus) ? WTERMSIG(nStatus) : 0);
}
