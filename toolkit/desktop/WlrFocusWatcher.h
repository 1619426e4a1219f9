// The focused window on wlroots compositors (sway and others), without
// polling: the foreign-toplevel-management protocol tells every window's app
// id and state over a connection of our own; the window in the activated
// state is the focused one. Our own windows (app id "tavrin") count as none.
#pragma once

#include "toolkit/desktop/FocusWatcher.h"

class QSocketNotifier;

class CWlrFocusWatcher : public CFocusWatcher {
public:
    // Null outside a Wayland session or when the compositor lacks the protocol.
    static std::unique_ptr<CWlrFocusWatcher> Create(Sink sink);
    ~CWlrFocusWatcher() override;

    struct Wayland; // the connection and the toplevels it told about
    // A toplevel's state took effect (its done event).
    void OnToplevelDone(const std::string& strAppId, bool bActivated, bool bWasFocused);

private:
    explicit CWlrFocusWatcher(Sink sink);
    void Dispatch();

    std::unique_ptr<Wayland> m_pWayland;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
