#include "app/FocusWatch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string Env(const char* pName) {
    const char* pValue = std::getenv(pName);
    return pValue != nullptr ? pValue : "";
}

bool DesktopIs(std::string strDesktops, const std::string& strName) {
    std::transform(strDesktops.begin(), strDesktops.end(), strDesktops.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t nStart = 0;
    while (nStart <= strDesktops.size()) {
        const size_t nEnd = std::min(strDesktops.find(':', nStart), strDesktops.size());
        if (strDesktops.compare(nStart, nEnd - nStart, strName) == 0) return true;
        nStart = nEnd + 1;
    }
    return false;
}

} // namespace

SessionEnvironment CurrentSessionEnvironment() {
    return {Env("XDG_SESSION_TYPE"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"), Env("XDG_CURRENT_DESKTOP")};
}

FocusWatch FocusWatchFor(const SessionEnvironment& environment) {
    const bool bWayland = !environment.strWaylandDisplay.empty() || environment.strSessionType == "wayland";
    if (bWayland) {
        if (DesktopIs(environment.strDesktop, "kde")) return FocusWatch::KWin;
        if (DesktopIs(environment.strDesktop, "gnome")) return FocusWatch::GnomeShell;
        return FocusWatch::Wlroots; // sway, Hyprland, labwc, river, ...: tried, and told when missing
    }
    return environment.strDisplay.empty() ? FocusWatch::Unavailable : FocusWatch::X11;
}

const char* FocusWatchName(FocusWatch nWatch) {
    switch (nWatch) {
    case FocusWatch::X11:
        return "x11";
    case FocusWatch::Wlroots:
        return "wlroots";
    case FocusWatch::KWin:
        return "kwin";
    case FocusWatch::GnomeShell:
        return "gnome-shell";
    case FocusWatch::Unavailable:
        break;
    }
    return "unavailable";
}
