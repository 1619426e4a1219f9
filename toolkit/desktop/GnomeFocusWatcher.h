// The focused window on GNOME Shell (Wayland): the Shell offers no protocol
// for it to other programs, so our extension (GnomeFocusExtension, shipped
// with the program and enabled once by the user) follows the focus inside
// the Shell and calls us on the session bus under our well-known name
// whenever the focused window changes, and when we appear on the bus.
#pragma once

#include "toolkit/desktop/FocusWatcher.h"

#include <QString>

class CFocusCallReceiver;

class CGnomeFocusWatcher : public CFocusWatcher {
public:
    // Null without a session bus, without the Shell on it, or while the
    // extension is not enabled (the user is told how to enable it).
    static std::unique_ptr<CGnomeFocusWatcher> Create(Sink sink);
    ~CGnomeFocusWatcher() override;

private:
    explicit CGnomeFocusWatcher(Sink sink);

    std::unique_ptr<CFocusCallReceiver> m_pReceiver;
    bool m_bNamed = false;
};
