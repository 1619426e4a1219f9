// How the focused window can be followed on this desktop, from the session's
// environment: X11 (the root window's active-window property), a wlroots
// compositor (foreign toplevels), KDE Plasma on Wayland (a KWin script),
// GNOME Shell on Wayland (our Shell extension, once the user has enabled it)
// or not at all (no desktop).
#pragma once

#include <string>

enum class FocusWatch { X11, Wlroots, KWin, GnomeShell, Unavailable };

// Our GNOME Shell extension, which tells the program the focused window.
constexpr const char* GnomeFocusExtension = "tavrin-focus@example.tavrin";

struct SessionEnvironment {
    std::string strSessionType;   // XDG_SESSION_TYPE
    std::string strWaylandDisplay; // WAYLAND_DISPLAY
    std::string strDisplay;       // DISPLAY
    std::string strDesktop;       // XDG_CURRENT_DESKTOP (':'-separated)
};
SessionEnvironment CurrentSessionEnvironment();

FocusWatch FocusWatchFor(const SessionEnvironment& environment);
// "x11", "wlroots", "kwin", "gnome-shell" or "unavailable", as tavrinctl prints it.
const char* FocusWatchName(FocusWatch nWatch);
