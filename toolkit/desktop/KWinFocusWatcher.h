// The focused window on KDE Plasma (Wayland), without polling: KWin offers
// no protocol for it to other programs, so a small script is loaded into
// KWin over D-Bus; it calls us on the session bus each time a window is
// activated, with the window's resource name and class (the app id). Our own
// windows count as none. The script is unloaded when the watcher ends.
#pragma once

#include "toolkit/desktop/FocusWatcher.h"

#include <QString>

class CFocusCallReceiver;

class CKWinFocusWatcher : public CFocusWatcher {
public:
    // Null without a session bus or without KWin on it.
    static std::unique_ptr<CKWinFocusWatcher> Create(Sink sink);
    ~CKWinFocusWatcher() override;

private:
    explicit CKWinFocusWatcher(Sink sink);
    bool Load();

    std::unique_ptr<CFocusCallReceiver> m_pReceiver;
    QString m_strScriptPath;
};
