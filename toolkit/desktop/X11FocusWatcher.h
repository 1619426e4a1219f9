// The focused window on X11, without polling: the window manager's
// _NET_ACTIVE_WINDOW property on the root window is watched through the
// events Qt already reads, and the new window's WM_CLASS (instance and
// class) is reported. Our own windows count as none.
#pragma once

#include "toolkit/desktop/FocusWatcher.h"

#include <QAbstractNativeEventFilter>

class CX11FocusWatcher : public CFocusWatcher, public QAbstractNativeEventFilter {
public:
    // Null when the program does not run on X11 (or the X server is not reachable).
    static std::unique_ptr<CX11FocusWatcher> Create(Sink sink);
    ~CX11FocusWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

private:
    explicit CX11FocusWatcher(Sink sink);
    bool Init();
    void ReadActiveWindow();

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
