#pragma once

#include <string>

namespace CLI {
class App;
}

namespace ctl {
struct Options;
// Adds "profile list|export|import|reset" and "settings show" to `app`; the
// command that runs sets `nExit`.
void AddProfileCommands(CLI::App& app, const Options& options, int& nExit);
void AddSettingsCommands(CLI::App& app, const Options& options, int& nExit);
// "profile save|load" (added to the profile command) and "library ...".
void AddProfileLibraryCommands(CLI::App& profile, const Options& options, int& nExit);
void AddLibraryCommands(CLI::App& app, const Options& options, int& nExit);
void AddMacroCommands(CLI::App& app, const Options& options, int& nExit);
void AddDeviceCommands(CLI::App& app, const Options& options, int& nExit);
void AddDoctorCommand(CLI::App& app, int& nExit);
void AddAutostartCommand(CLI::App& app, int& nExit);
void AddAutoCommands(CLI::App& app, const Options& options, int& nExit);
// The folder of the program tavrin: beside tavrinctl (the build tree) or in
// lib/tavrin/ (installed); empty when it is not found.
std::string FindProgramFolder();
// Makes visible profile N current, sends the whole profile to the mouse and
// saves; nothing changes when the mouse is not there or does not permit it.
int SwitchAndSendProfile(const Options& options, int nProfile);
} // namespace ctl
