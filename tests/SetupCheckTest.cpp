#include "device/linux/SetupCheck.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fake system: sysfs with USB devices and hidraw nodes, /dev, rule folders.
class SetupCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths.strSys = m_root.Path() + "sys/";
        m_paths.strDev = m_root.Path() + "dev/";
        m_paths.vecRuleFolders = {m_root.Path() + "etc/udev/rules.d/", m_root.Path() + "lib/udev/rules.d/"};
        for (const std::string& strFolder : {m_paths.strSys, m_paths.strDev, m_paths.vecRuleFolders[0]})
            fs::create_directories(strFolder);
        // Everyone may look at the fake tree, as at the real one.
        ::chmod(m_root.Path().c_str(), 0755);
    }
    void UsbDevice(const std::string& strName, const char* pVendor, const char* pProduct) {
        const fs::path folder = fs::path(m_paths.strSys) / "bus/usb/devices" / strName;
        fs::create_directories(folder);
        WriteFileBytes((folder / "idVendor").string(), std::string(pVendor) + "\n");
        WriteFileBytes((folder / "idProduct").string(), std::string(pProduct) + "\n");
    }
    // A hidraw node with its HID device's uevent and a device file of `mode`.
    void Hidraw(int n, const char* pHidId, mode_t mode) {
        const std::string strName = "hidraw" + std::to_string(n);
        const fs::path folder = fs::path(m_paths.strSys) / "class/hidraw" / strName / "device";
        fs::create_directories(folder);
        WriteFileBytes((folder / "uevent").string(),
                       std::string("DRIVER=hid-generic\nHID_ID=") + pHidId + "\nHID_NAME=Some mouse\n");
        const std::string strNode = m_paths.strDev + strName;
        WriteFileBytes(strNode, "");
        ::chmod(strNode.c_str(), mode);
    }
    // Runs `check` as an unprivileged user when the tests run as root (root
    // may open any node), and returns what it wrote.
    template <typename Check> std::string AsUser(Check check) {
        if (::geteuid() != 0) return check();
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return "pipe failed";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            const std::string strOut = check();
            [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], strOut.data(), strOut.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        std::string strOut;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0)
            strOut.append(buffer, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return strOut;
    }

    CTempFolder m_root;
    SetupPaths m_paths;
};

TEST_F(SetupCheckTest, FindsTheCableAndTheReceiverByTheirUsbIds) {
    struct Case {
        const char* pProduct;
        bool bWired;
        bool bReceiver;
    };
    for (const Case& c : {Case{"5b2e", true, false}, Case{"5B2F", false, true}, Case{"5b30", false, false}}) {
        CTempFolder root;
        SetupPaths paths;
        paths.strSys = root.Path() + "sys/";
        const fs::path folder = fs::path(paths.strSys) / "bus/usb/devices/1-2";
        fs::create_directories(folder);
        WriteFileBytes((folder / "idVendor").string(), "248a\n");
        WriteFileBytes((folder / "idProduct").string(), std::string(c.pProduct) + "\n");
        const MousePresence presence = FindMouseInSysfs(paths);
        EXPECT_EQ(presence.bWiredPlugged, c.bWired) << c.pProduct;
        EXPECT_EQ(presence.bReceiverPlugged, c.bReceiver) << c.pProduct;
    }
}

TEST_F(SetupCheckTest, AnEmptySystemHasNoMouse) {
    const MousePresence presence = FindMouseInSysfs(m_paths);
    EXPECT_FALSE(presence.bWiredPlugged);
    EXPECT_FALSE(presence.bReceiverPlugged);
    EXPECT_TRUE(presence.nodes.empty());
}

TEST_F(SetupCheckTest, TellsTheNodesThisUserCannotOpen) {
    UsbDevice("1-2", "248a", "5b2f");
    UsbDevice("1-3", "046d", "c077");           // another mouse
    Hidraw(10, "0003:0000248A:00005B2F", 0600); // root's only, as without the rule
    Hidraw(2, "0003:0000248A:00005B2F", 0666);
    Hidraw(1, "0003:0000046D:0000C077", 0600); // not ours: never named
    const std::string strSeen = AsUser([this] {
        std::string strOut;
        for (const MouseNode& node : FindMouseInSysfs(m_paths).nodes)
            strOut += fs::path(node.strNode).filename().string() + (node.bAccessible ? "+ " : "- ");
        return strOut;
    });
    EXPECT_EQ(strSeen, "hidraw2+ hidraw10- ");
    const std::string strBlocked = AsUser([this] {
        std::string strOut;
        for (const std::string& strNode : InaccessibleMouseNodes(m_paths)) strOut += strNode + ";";
        return strOut;
    });
    EXPECT_EQ(strBlocked, m_paths.strDev + "hidraw10;");
}

TEST_F(SetupCheckTest, FindsTheRulesThatNameTheMouse) {
    WriteFileBytes(m_paths.vecRuleFolders[0] + "70-tavrin.rules",
                   "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"248A\", TAG+=\"uaccess\"\n");
    WriteFileBytes(m_paths.vecRuleFolders[0] + "60-other.rules",
                   "SUBSYSTEM==\"usb\", ATTRS{idVendor}==\"046d\"\n");
    WriteFileBytes(m_paths.vecRuleFolders[0] + "70-tavrin.rules.orig", "248a\n"); // not a rule file
    WriteFileBytes(m_paths.vecRuleFolders[0] + "71-start.rules",
                   "ATTRS{idVendor}==\"248a\", ENV{SYSTEMD_USER_WANTS}+=\"tavrin.service\"\n");
    const std::vector<UdevRule> rules = FindMouseUdevRules(m_paths);
    std::vector<std::pair<std::string, bool>> found;
    for (const UdevRule& rule : rules) found.emplace_back(rule.strPath, rule.bStartsUnit);
    std::sort(found.begin(), found.end());
    const std::vector<std::pair<std::string, bool>> expected = {
        {m_paths.vecRuleFolders[0] + "70-tavrin.rules", false},
        {m_paths.vecRuleFolders[0] + "71-start.rules", true}};
    EXPECT_EQ(found, expected);
    // On a merged system /lib is a link to /usr/lib: the rule is there once.
    fs::create_symlink(m_paths.vecRuleFolders[0], m_root.Path() + "linked");
    SetupPaths linked = m_paths;
    linked.vecRuleFolders = {m_paths.vecRuleFolders[0], m_root.Path() + "linked/"};
    EXPECT_EQ(FindMouseUdevRules(linked).size(), 2u);
    SetupPaths none = m_paths;
    none.vecRuleFolders = {m_root.Path() + "missing/"};
    EXPECT_TRUE(FindMouseUdevRules(none).empty());
}

} // namespace
