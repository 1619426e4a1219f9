#include "cli/ProfileCli.h"

#include "app/InstanceChannel.h"
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "cli/CtlContext.h"
#include "cli/Json.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

namespace ctl {

namespace {

int ReportResult(ProfileCommandResult nResult, const std::string& strFile) {
    switch (nResult) {
    case ProfileCommandResult::Done:
        return EXIT_OK;
    case ProfileCommandResult::RefusedBadFile:
        return Fail(strFile + " is not a profile file (or cannot be read); nothing was changed");
    case ProfileCommandResult::WriteFailed:
        return Fail(LastError().empty() ? "a file could not be written" : LastError());
    default:
        return Fail("the command was refused");
    }
}

std::string ProfileName(int p) {
    return ToUtf8(ProfileTable[static_cast<size_t>(p)].Settings[PS_PROFILE_NAME].strValue);
}

void PrintProfiles(bool bJson) {
    const int nCurrent = GetCurrentProfile();
    Json list = Json::array();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        if (bJson) {
            list.push_back({{"index", p},
                            {"number", p + 1},
                            {"name", ProfileName(p)},
                            {"visible", IsProfileVisible(p)},
                            {"current", p == nCurrent}});
            continue;
        }
        std::cout << p + 1 << (IsProfileVisible(p) ? "  visible " : "  hidden  ") << (p == nCurrent ? '*' : ' ')
                  << ' ' << ProfileName(p) << '\n';
    }
    if (bJson) PrintJson(list);
}

// `profile switch`: the running program takes the request when the command
// is about its mouse and data folder; otherwise tavrinctl switches here.
void SwitchProfileCommand(const Options& options, int& nExit, int nProfile) {
    const bool bProgramsMouse = !options.IsVirtual() && options.strDataDir.empty();
    if (bProgramsMouse) {
        if (const auto answer = AskRunningProgram("profile " + std::to_string(nProfile))) {
            if (*answer == "ok") {
                std::cerr << "tavrinctl: the running program switched to profile " << nProfile + 1 << '\n';
                nExit = EXIT_OK;
            } else {
                nExit = Fail(AnswerReason(*answer));
            }
            return;
        }
    }
    Command(
        options, nExit, [&options, nProfile] { return SwitchAndSendProfile(options, nProfile); },
        Access::UsesMouse)();
}

} // namespace

void AddProfileCommands(CLI::App& app, const Options& options, int& nExit) {
    CLI::App* pProfile =
        app.add_subcommand("profile", "List, switch, export, import and reset the five profiles; save them "
                                      "into the profile library and load them from it");
    pProfile->require_subcommand(1);

    // Profiles are numbered 1 to 5 where people read and type them, as in
    // the window; the commands below take the index (number - 1).
    auto nNumber = std::make_shared<int>(1);
    const auto addNumber = [nNumber](CLI::App* pCommand) {
        pCommand->add_option("N", *nNumber, "profile number 1-5")->required()->check(CLI::Range(1, PROFILE_COUNT));
    };
    auto strFile = std::make_shared<std::string>();

    CLI::App* pList = pProfile->add_subcommand(
        "list", "Print each profile: number (1-5), visible or hidden, '*' for the current one, and its name");
    pList->callback(Command(options, nExit, [&options] {
        PrintProfiles(options.bJson);
        return EXIT_OK;
    }));

    CLI::App* pSwitch = pProfile->add_subcommand(
        "switch", "Make profile N the current one and send it to the mouse; while the program runs, it "
                  "switches (as when N is chosen in its profile list)");
    addNumber(pSwitch);
    pSwitch->callback([&options, &nExit, nNumber] { SwitchProfileCommand(options, nExit, *nNumber - 1); });

    CLI::App* pExport = pProfile->add_subcommand("export", "Write profile N to FILE (a .psf profile file)");
    addNumber(pExport);
    pExport->add_option("FILE", *strFile, "the file to write")->required();
    pExport->callback(Command(options, nExit, [nNumber, strFile] {
        return ReportResult(ExportProfile(*nNumber - 1, *strFile), *strFile);
    }));

    CLI::App* pImport = pProfile->add_subcommand(
        "import", "Read FILE into profile N and save; a file that is not a complete profile changes nothing");
    addNumber(pImport);
    pImport->add_option("FILE", *strFile, "the profile file to read")->required();
    pImport->callback(Command(
        options, nExit,
        [nNumber, strFile] { return ReportResult(ImportProfile(*nNumber - 1, *strFile), *strFile); },
        Access::ChangesFiles));

    CLI::App* pReset = pProfile->add_subcommand(
        "reset", "Reset profile N to its factory defaults (its name is kept) and save its file");
    addNumber(pReset);
    pReset->callback(Command(
        options, nExit, [nNumber] { return ReportResult(ResetProfileKeepName(*nNumber - 1), {}); },
        Access::ChangesFiles));
    AddProfileLibraryCommands(*pProfile, options, nExit);
}

void AddSettingsCommands(CLI::App& app, const Options& options, int& nExit) {
    CLI::App* pSettings = app.add_subcommand("settings", "Show the program's settings (config.ini)");
    pSettings->require_subcommand(1);
    CLI::App* pShow = pSettings->add_subcommand("show", "Print the 17 settings as name=value, in file order");
    pShow->callback(Command(options, nExit, [] {
        for (int i = 0; i < SETTINGS_PAIR_COUNT; ++i)
            std::cout << ToUtf8(GetSettingsPair(i, 0)) << '=' << ToUtf8(GetSettingsPair(i, 1)) << '\n';
        return EXIT_OK;
    }));

    auto strResync = std::make_shared<std::string>();
    CLI::App* pResync = pSettings->add_subcommand(
        "resync", "Whether the program puts the whole current profile on the mouse when it starts, when the "
                  "cable or receiver is plugged in again and after the computer wakes up (tavrin.ini's "
                  "ResyncMouse; on by default): prints on or off, or sets it");
    pResync->add_option("VALUE", *strResync, "on or off")->check(CLI::IsMember({"on", "off"}));
    pResync->callback([&options, &nExit, strResync] {
        if (strResync->empty()) {
            Command(options, nExit, [] {
                std::cout << (LoadOwnSettings(OwnSettingsPath()).bResyncMouse ? "on" : "off") << '\n';
                return EXIT_OK;
            })();
            return;
        }
        // The running program (for its own data folder) takes it at once and saves it.
        if (!options.IsVirtual() && options.strDataDir.empty()) {
            if (const auto answer = AskRunningProgram("resync " + *strResync)) {
                nExit = *answer == "ok" ? EXIT_OK : Fail(AnswerReason(*answer));
                return;
            }
        }
        const bool bOn = *strResync == "on";
        Command(
            options, nExit,
            [bOn] { return SaveResyncMouse(OwnSettingsPath(), bOn) ? EXIT_OK : Fail(LastError()); },
            Access::ChangesFiles)();
    });
}

} // namespace ctl
