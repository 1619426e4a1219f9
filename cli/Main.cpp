// tavrinctl: the command-line side of the program, for scripts and for
// trying things without the window.
#include "app/Version.h"
#include "cli/CtlContext.h"
#include "cli/ProfileCli.h"
#include "device/virtual/VirtualMouse.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace {

// After a failed parse: the word that was given where a command (or a
// sub-command) was expected, with the commands that were possible there.
// Empty when the failure was something else.
std::string UnknownCommandMessage(const CLI::App& app) {
    const CLI::App* pAt = &app;
    while (!pAt->get_subcommands().empty()) pAt = pAt->get_subcommands().front();
    const auto commands = pAt->get_subcommands([](const CLI::App*) { return true; });
    const std::vector<std::string> remaining = pAt->remaining();
    if (commands.empty() || remaining.empty() || remaining.front().rfind('-', 0) == 0) return {};
    std::string strNames;
    for (const CLI::App* pCommand : commands) strNames += (strNames.empty() ? "" : ", ") + pCommand->get_name();
    const std::string strOf = pAt == &app ? "" : pAt->get_name() + " ";
    return "unknown " + strOf + "command '" + remaining.front() + "'; the " + strOf + "commands are: " + strNames;
}

int Run(int argc, char** argv) {
    CLI::App app(
        "tavrinctl: configure the mouse's profiles and the program's files from the command line.\n"
        "Exit status: 0 success, 1 usage error, 2 no mouse found, sending not permitted, or a file that "
        "cannot be read or written, 3 the running program owns the mouse or the data folder (doctor: "
        "something needs "
        "you).",
        "tavrinctl");
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Print help for every command");

    ctl::Options options;
    app.add_option(
        "--data-dir", options.strDataDir,
        "The data folder (the one that holds config/); default $XDG_CONFIG_HOME/TavrinData20240528B");
    options.pVirtualOption =
        app.add_option("--virtual", options.strVirtual,
                       "Talk to a virtual mouse instead of the hidraw devices; OPTIONS as KEY=VALUE,...: "
                       "link=wired|receiver|both, sensor=0x95, battery=0..255, charge=0|1|2, show=0|1, "
                       "empty-answers=N")
            ->expected(0, 1)
            ->type_name("[=OPTIONS]")
            // A bad option is a usage error, told before any command runs.
            ->check([](const std::string& strValue) {
                std::string strError;
                return ParseVirtualMouseOptions(strValue, strError) ? std::string() : strError;
            });
    app.add_flag("--trace", options.bTrace,
                 "Print every report: 'T > HEX' sent, 'T < HEX' read back, 'T i HEX' input");
    app.add_flag("--json", options.bJson,
                 "Print the results of devices, info, status, profile list, library list and macro list as JSON");
    app.set_version_flag("--version", std::string("tavrinctl ") + TAVRIN_VERSION);

    int nExit = ctl::EXIT_OK;
    ctl::AddProfileCommands(app, options, nExit);
    ctl::AddSettingsCommands(app, options, nExit);
    ctl::AddLibraryCommands(app, options, nExit);
    ctl::AddMacroCommands(app, options, nExit);
    ctl::AddDeviceCommands(app, options, nExit);
    ctl::AddDoctorCommand(app, nExit);
    ctl::AddAutostartCommand(app, nExit);
    ctl::AddAutoCommands(app, options, nExit);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (const std::string strUnknown = UnknownCommandMessage(app); !strUnknown.empty())
            std::cerr << "tavrinctl: " << strUnknown << "\nRun with --help for more information.\n";
        else
            app.exit(e); // prints the message
        return ctl::EXIT_USAGE;
    }
    return nExit;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tavrinctl: " << e.what() << '\n';
        return ctl::EXIT_FAILED;
    }
}
