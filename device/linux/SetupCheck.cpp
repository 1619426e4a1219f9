#include "device/linux/SetupCheck.h"

#include "device/DeviceProtocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadSmallFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hexadecimal id file of sysfs ("248a\n").
long ReadHexId(const fs::path& path) {
    const std::string strText = ReadSmallFile(path);
    if (strText.empty()) return -1;
    char* pEnd = nullptr;
    const long n = std::strtol(strText.c_str(), &pEnd, 16);
    return pEnd != strText.c_str() ? n : -1;
}

bool IsMouseProduct(long nVendor, long nProduct) {
    return nVendor == MOUSE_VENDOR_ID &&
           (nProduct == MOUSE_PRODUCT_WIRED || nProduct == MOUSE_PRODUCT_RECEIVER);
}

// "HID_ID=0003:0000248A:00005B2F" in a HID device's uevent.
bool ParseHidIdLine(const std::string& strUevent, long& nVendor, long& nProduct) {
    std::istringstream lines(strUevent);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        if (strLine.rfind("HID_ID=", 0) != 0) continue;
        unsigned nBus = 0;
        unsigned long nV = 0;
        unsigned long nP = 0;
        if (std::sscanf(strLine.c_str() + 7, "%x:%lx:%lx", &nBus, &nV, &nP) != 3) return false;
        nVendor = static_cast<long>(nV);
        nProduct = static_cast<long>(nP);
        return true;
    }
    return false;
}

int NodeNumber(const std::string& strName) {
    return std::atoi(strName.c_str() + std::string("hidraw").size());
}

} // namespace

MousePresence FindMouseInSysfs(const SetupPaths& paths) {
    MousePresence presence;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(paths.strSys) / "bus/usb/devices", error)) {
        const long nVendor = ReadHexId(entry.path() / "idVendor");
        const long nProduct = ReadHexId(entry.path() / "idProduct");
        if (!IsMouseProduct(nVendor, nProduct)) continue;
        (nProduct == MOUSE_PRODUCT_WIRED ? presence.bWiredPlugged : presence.bReceiverPlugged) = true;
    }
    for (const auto& entry : fs::directory_iterator(fs::path(paths.strSys) / "class/hidraw", error)) {
        long nVendor = 0;
        long nProduct = 0;
        if (!ParseHidIdLine(ReadSmallFile(entry.path() / "device/uevent"), nVendor, nProduct) ||
            !IsMouseProduct(nVendor, nProduct))
            continue;
        MouseNode node;
        node.strNode = (fs::path(paths.strDev) / entry.path().filename()).string();
        node.nProductId = static_cast<uint16_t>(nProduct);
        node.bAccessible = ::access(node.strNode.c_str(), R_OK | W_OK) == 0;
        presence.nodes.push_back(std::move(node));
    }
    std::sort(presence.nodes.begin(), presence.nodes.end(), [](const MouseNode& a, const MouseNode& b) {
        return NodeNumber(fs::path(a.strNode).filename().string()) <
               NodeNumber(fs::path(b.strNode).filename().string());
    });
    return presence;
}

std::vector<std::string> InaccessibleMouseNodes(const SetupPaths& paths) {
    std::vector<std::string> nodes;
    for (const MouseNode& node : FindMouseInSysfs(paths).nodes)
        if (!node.bAccessible) nodes.push_back(node.strNode);
    return nodes;
}

std::vector<UdevRule> FindMouseUdevRules(const SetupPaths& paths) {
    char strVendor[8];
    std::snprintf(strVendor, sizeof(strVendor), "%04x", MOUSE_VENDOR_ID);
    std::vector<UdevRule> rules;
    std::vector<fs::path> seen; // /lib is /usr/lib on a merged system: each folder once
    for (const std::string& strFolder : paths.vecRuleFolders) {
        std::error_code error;
        const fs::path real = fs::canonical(strFolder, error);
        if (error || std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
        seen.push_back(real);
        for (const auto& entry : fs::directory_iterator(strFolder, error)) {
            if (entry.path().extension() != ".rules") continue;
            std::string strText = ReadSmallFile(entry.path());
            std::transform(strText.begin(), strText.end(), strText.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (strText.find(strVendor) != std::string::npos)
                rules.push_back(
                    {entry.path().string(), strText.find("systemd_user_wants") != std::string::npos});
        }
    }
    return rules;
}
