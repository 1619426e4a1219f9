// tavrinctl autostart: start the program at login and whenever the mouse
// appears (off until turned on).
#include "app/AppFolders.h"
#include "app/Autostart.h"
#include "app/TextFile.h"
#include "cli/CtlContext.h"
#include "cli/ProfileCli.h"
#include "cli/Spawn.h"
#include "device/linux/SetupCheck.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace ctl {

namespace {

// The program as the desktop should start it: the one beside tavrinctl
// (bin/tavrin when installed, the build folder's otherwise).
std::string ProgramPath() {
    const std::string strBeside = ExecutableFolder() + "tavrin";
    if (FileExists(strBeside)) return strBeside;
    const std::string strFolder = FindProgramFolder();
    return strFolder.empty() ? std::string() : strFolder + "tavrin";
}

// The udev rule that asks systemd for the unit when the mouse appears.
std::string RuleThatStartsTheUnit() {
    for (const UdevRule& rule : FindMouseUdevRules())
        if (rule.bStartsUnit) return rule.strPath;
    return {};
}

int Status() {
    const AutostartPaths paths = DefaultAutostartPaths();
    const AutostartState state = ReadAutostart(paths);
    std::cout << "autostart " << (state.bOn ? "on" : "off") << '\n'
              << "at login: " << paths.LoginEntry() << (state.bOn ? "" : " (absent)") << '\n';
    if (state.strUnit.empty()) {
        std::cout << "with the mouse: no systemd user unit tavrin.service is installed"
                  << (state.bOn ? "" : " ('autostart on' writes one)") << '\n';
        return EXIT_OK;
    }
    const std::string strRule = RuleThatStartsTheUnit();
    std::cout << "with the mouse: " << state.strUnit
              << (strRule.empty()
                      ? ", but no udev rule asks for it when the mouse appears (install the package's "
                        "rule, 70-tavrin.rules)"
                      : ", asked for by " + strRule)
              << '\n';
    return EXIT_OK;
}

int Switch(bool bOn) {
    const AutostartPaths paths = DefaultAutostartPaths();
    const std::string strProgram = ProgramPath();
    if (bOn && strProgram.empty()) return Fail("the program tavrin is not found beside tavrinctl");
    const bool bHadOurUnit = ReadAutostart(paths).bOurUnit;
    std::string strError;
    if (!SetAutostart(paths, bOn, strProgram, strError)) return Fail(strError);
    // The user's systemd learns of a unit written or removed here (best effort:
    // without systemd the login entry still works).
    if (bHadOurUnit || ReadAutostart(paths).bOurUnit)
        RunQuietly({"systemctl", "--user", "daemon-reload"}, 10000);
    return Status();
}

} // namespace

void AddAutostartCommand(CLI::App& app, int& nExit) {
    CLI::App* pAutostart = app.add_subcommand(
        "autostart", "Start the program at login and whenever the mouse is plugged in (off until turned on)");
    pAutostart->require_subcommand(1);
    pAutostart
        ->add_subcommand("on", "Turn it on: an autostart entry for the login, and the systemd user unit the "
                               "udev rule starts when the mouse appears")
        ->callback([&nExit] { nExit = Switch(true); });
    pAutostart->add_subcommand("off", "Turn it off")->callback([&nExit] { nExit = Switch(false); });
    pAutostart->add_subcommand("status", "Print whether it is on, and what starts the program")
        ->callback([&nExit] { nExit = Status(); });
    auto strProgram = std::make_shared<std::string>();
    CLI::App* pUnit = pAutostart->add_subcommand(
        "unit", "Print the systemd user unit for the program at PROGRAM (for packaging)");
    pUnit->add_option("PROGRAM", *strProgram, "the program's installed path")->required();
    pUnit->callback([&nExit, strProgram] {
        std::cout << AutostartUnitText(*strProgram);
        nExit = EXIT_OK;
    });
}

} // namespace ctl
