// tavrinctl doctor: checks what the program needs from this system and
// says, for each problem, what to do about it.
#include "app/AppFolders.h"
#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"
#include "cli/CtlContext.h"
#include "cli/ProfileCli.h"
#include "cli/Spawn.h"
#include "device/DeviceProtocol.h"
#include "device/linux/SetupCheck.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace ctl {

namespace {

enum class Verdict { Ok, Note, Problem };

struct Finding {
    Verdict nVerdict;
    std::string strWhat; // what was found, in plain words
    std::string strFix;  // what to do (problems and notes)
};

const char* VerdictText(Verdict nVerdict) {
    return nVerdict == Verdict::Ok ? "ok     " : nVerdict == Verdict::Note ? "note   " : "PROBLEM";
}

std::string Hex4(unsigned n) {
    char text[8];
    std::snprintf(text, sizeof(text), "%04x", n);
    return text;
}

const std::string RuleFix =
    "install the udev rule: the package puts it in /usr/lib/udev/rules.d/; from a source tree "
    "run 'sudo cp data/udev/70-tavrin.rules /etc/udev/rules.d/ && sudo udevadm control "
    "--reload && sudo udevadm trigger', then unplug and plug the mouse in again";

void CheckMouse(const MousePresence& presence, std::vector<Finding>& findings) {
    const std::string strIds = Hex4(MOUSE_VENDOR_ID) + ":" + Hex4(MOUSE_PRODUCT_WIRED) + " (cable) or " +
                               Hex4(MOUSE_VENDOR_ID) + ":" + Hex4(MOUSE_PRODUCT_RECEIVER) + " (receiver)";
    if (!presence.bWiredPlugged && !presence.bReceiverPlugged) {
        findings.push_back(
            {Verdict::Problem, "no mouse is plugged in: no USB device " + strIds,
             "plug in the mouse's cable or its receiver (try another USB port, and wake the mouse)"});
        return;
    }
    std::string strWhat = "the mouse is plugged in:";
    if (presence.bWiredPlugged) strWhat += " the cable";
    if (presence.bWiredPlugged && presence.bReceiverPlugged) strWhat += " and";
    if (presence.bReceiverPlugged) strWhat += " the receiver";
    findings.push_back({Verdict::Ok, strWhat, {}});
    if (presence.nodes.empty()) {
        findings.push_back({Verdict::Problem, "the kernel made no hidraw device for the mouse",
                            "load the hidraw driver ('sudo modprobe hidraw') and plug the mouse in again"});
        return;
    }
    std::string strBlocked;
    std::string strOpen;
    for (const MouseNode& node : presence.nodes)
        (node.bAccessible ? strOpen : strBlocked) += " " + node.strNode;
    if (strBlocked.empty())
        findings.push_back({Verdict::Ok, "this user may open the mouse's devices:" + strOpen, {}});
    else
        findings.push_back(
            {Verdict::Problem, "this user may not open the mouse's devices:" + strBlocked, RuleFix});
}

void CheckRules(std::vector<Finding>& findings) {
    const std::vector<UdevRule> rules = FindMouseUdevRules();
    if (rules.empty()) {
        findings.push_back(
            {Verdict::Problem, "no udev rule gives the logged-in user access to the mouse", RuleFix});
        return;
    }
    std::string strList;
    for (const UdevRule& rule : rules) strList += " " + rule.strPath;
    findings.push_back({Verdict::Ok, "udev rule installed:" + strList, {}});
}

} // namespace

// The program beside tavrinctl (build tree) or in lib/tavrin/ (installed).
std::string FindProgramFolder() {
    const std::string strExe = ExecutableFolder();
    for (const std::string& strFolder : {strExe, strExe + "../lib/tavrin/"})
        if (::access((strFolder + "tavrin").c_str(), X_OK) == 0) return strFolder;
    return {};
}

namespace {

void CheckFiles(const std::string& strProgramFolder, std::vector<Finding>& findings) {
    const std::string strLanguage = FindPackagedLanguageFolder(ExecutableFolder());
    if (strLanguage.empty())
        findings.push_back(
            {Verdict::Problem, "the language files (Lan_EN.txt, Lan.txt) are not found",
             "reinstall the package, or run tavrinctl from the build folder (build/default/bin)"});
    else
        findings.push_back(
            {Verdict::Ok,
             "language files found in " + std::filesystem::path(strLanguage).lexically_normal().string(),
             {}});
    if (strProgramFolder.empty()) {
        findings.push_back({Verdict::Problem, "the program tavrin is not found beside tavrinctl",
                            "reinstall the package, or build it ('bash scripts/build.sh default')"});
        return;
    }
    if (::access((strProgramFolder + "skins/Frame_common.bmp").c_str(), R_OK) != 0)
        findings.push_back({Verdict::Problem,
                            "the skin pictures are missing from " + strProgramFolder + "skins/",
                            "reinstall the package, or build again (the skin is drawn at build time)"});
    else
        findings.push_back({Verdict::Ok,
                            "program and skin found in " +
                                std::filesystem::path(strProgramFolder).lexically_normal().string(),
                            {}});
}

// Asks the program whether the desktop has a system tray (it needs the
// display to tell); -1 when it could not be asked.
int TrayAvailable(const std::string& strProgramFolder) {
    const int nStatus = RunQuietly({strProgramFolder + "tavrin", "--check-tray"}, 10000);
    return nStatus == 0 ? 1 : nStatus == 3 ? 0 : -1;
}

void CheckTray(const std::string& strProgramFolder, std::vector<Finding>& findings) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        findings.push_back({Verdict::Note, "no graphical session here, so the system tray cannot be checked",
                            "run 'tavrinctl doctor' in a terminal of your desktop"});
        return;
    }
    const int nTray = strProgramFolder.empty() ? -1 : TrayAvailable(strProgramFolder);
    if (nTray == 1)
        findings.push_back({Verdict::Ok, "the desktop has a system tray", {}});
    else if (nTray == 0)
        findings.push_back(
            {Verdict::Note,
             "the desktop has no system tray: closing the window iconifies it, and the battery "
             "shows only in the window",
             "on GNOME, enable a tray extension (for example AppIndicator and KStatusNotifierItem "
             "support); other desktops have a tray or a panel applet for one"});
    else
        findings.push_back(
            {Verdict::Note, "the program could not be asked whether the desktop has a tray", {}});
}

void CheckRunning(std::vector<Finding>& findings) {
    if (IsFolderHeldByProgram(DefaultDataFolder()))
        findings.push_back(
            {Verdict::Note,
             "the program is running: it owns the mouse, so tavrinctl commands that talk to the "
             "mouse or change its files are refused (profile switch is passed to it)",
             {}});
    else
        findings.push_back({Verdict::Ok, "the program is not running", {}});
}

int Doctor() {
    std::vector<Finding> findings;
    CheckMouse(FindMouseInSysfs(), findings);
    CheckRules(findings);
    const std::string strProgramFolder = FindProgramFolder();
    CheckFiles(strProgramFolder, findings);
    CheckTray(strProgramFolder, findings);
    CheckRunning(findings);
    bool bProblem = false;
    for (const Finding& finding : findings) {
        std::cout << VerdictText(finding.nVerdict) << "  " << finding.strWhat << '\n';
        if (!finding.strFix.empty()) std::cout << "         fix: " << finding.strFix << '\n';
        bProblem = bProblem || finding.nVerdict == Verdict::Problem;
    }
    std::cout << (bProblem ? "Something needs your attention (see PROBLEM above).\n"
                           : "Everything is in order.\n");
    return bProblem ? EXIT_NEEDS_USER : EXIT_OK;
}

} // namespace

void AddDoctorCommand(CLI::App& app, int& nExit) {
    app.add_subcommand(
           "doctor",
           "Check this system for the mouse: plugged in, its devices open to this user, the udev rule, "
           "the program's files, the tray, a running program; each problem with its fix. Exit status "
           "0 when all is well, 3 when something needs you")
        ->callback([&nExit] { nExit = Doctor(); });
}

} // namespace ctl
