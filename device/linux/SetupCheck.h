// What stands between the user and the mouse, read from sysfs and the
// device nodes without opening the mouse: whether the cable or the receiver
// is plugged in (by USB ids), its hidraw nodes and whether this user may
// open them, and the udev rules that give access to it. The roots are
// parameters so that a fake tree can stand in for the system's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SetupPaths {
    std::string strSys = "/sys/"; // sysfs
    std::string strDev = "/dev/"; // the hidraw nodes
    // Where udev reads rules from.
    std::vector<std::string> vecRuleFolders = {"/etc/udev/rules.d/", "/run/udev/rules.d/",
                                               "/usr/lib/udev/rules.d/", "/lib/udev/rules.d/"};
};

struct MouseNode {
    std::string strNode; // e.g. /dev/hidraw3
    uint16_t nProductId = 0;
    bool bAccessible = false; // this user may open it for reading and writing
};

struct MousePresence {
    bool bWiredPlugged = false;    // the cable's USB device is there
    bool bReceiverPlugged = false; // the receiver's
    std::vector<MouseNode> nodes;  // hidraw nodes with the mouse's ids, by node number
};

MousePresence FindMouseInSysfs(const SetupPaths& paths = {});
// The mouse's hidraw nodes this user cannot open.
std::vector<std::string> InaccessibleMouseNodes(const SetupPaths& paths = {});
struct UdevRule {
    std::string strPath;
    bool bStartsUnit = false; // asks the user's systemd for tavrin.service
};
// Rule files in udev's folders that name the mouse's vendor id, folder by
// folder in the order given (a folder reached twice through a link, once).
std::vector<UdevRule> FindMouseUdevRules(const SetupPaths& paths = {});
