#pragma once

namespace CLI {
class App;
}

namespace ctl {
struct Options;
// Adds "profile list|export|import|reset" and "settings show" to `app`; the
// command that runs sets `nExit`.
void AddProfileCommands(CLI::App& app, const Options& options, int& nExit);
void AddSettingsCommands(CLI::App& app, const Options& options, int& nExit);
void AddMacroCommands(CLI::App& app, const Options& options, int& nExit);
void AddDeviceCommands(CLI::App& app, const Options& options, int& nExit);
void AddDoctorCommand(CLI::App& app, int& nExit);
// Makes visible profile N current, sends the whole profile to the mouse and
// saves; nothing changes when the mouse is not there or does not permit it.
int SwitchAndSendProfile(const Options& options, int nProfile);
} // namespace ctl
