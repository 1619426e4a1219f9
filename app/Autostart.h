// Starting with the mouse: an XDG autostart entry for the login and a
// systemd user unit that the udev rule asks for when the cable or the
// receiver appears. One switch holds both: the unit starts the program only
// while the autostart entry exists, so both are off until the user turns
// them on (`tavrinctl autostart on`).
#pragma once

#include <string>
#include <vector>

struct AutostartPaths {
    std::string strConfigHome; // $XDG_CONFIG_HOME (default ~/.config), with a trailing '/'
    // Where a unit installed with the program may be.
    std::vector<std::string> vecSystemUnitFolders = {"/usr/lib/systemd/user/", "/usr/local/lib/systemd/user/",
                                                     "/etc/systemd/user/"};
    std::string LoginEntry() const { return strConfigHome + "autostart/tavrin.desktop"; }
    std::string UserUnit() const { return strConfigHome + "systemd/user/tavrin.service"; }
};

AutostartPaths DefaultAutostartPaths();

struct AutostartState {
    bool bOn = false;      // the login entry exists (and with it the unit may start)
    std::string strUnit;   // the unit that starts the program with the mouse; empty: none
    bool bOurUnit = false; // strUnit was written by `autostart on` (and goes with `off`)
};

AutostartState ReadAutostart(const AutostartPaths& paths);
// The unit's text for a program at `strProgram`.
std::string AutostartUnitText(const std::string& strProgram);
// The program as the one argument of a desktop entry's Exec= and of a systemd
// unit's ExecStart= (quoted and escaped by each one's rules where it needs it:
// a path with a space must not run another file).
std::string DesktopExecArgument(const std::string& strProgram);
std::string SystemdExecArgument(const std::string& strProgram);
// On: writes the login entry starting `strProgram`, and a user unit when no
// unit is installed with the program. Off: removes the entry and a unit it
// wrote. False with the reason in `strError` when a file cannot be written
// or removed.
bool SetAutostart(const AutostartPaths& paths, bool bOn, const std::string& strProgram,
                  std::string& strError);
