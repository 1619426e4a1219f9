// The focused window on X11, without polling: the window manager's
// _NET_ACTIVE_WINDOW property on the root window is watched through the
// events Qt already reads, and the new window's WM_CLASS (instance and
// class) is handed on once it has kept the focus for 300 ms (a window that
// flashes by switches nothing). Our own windows count as none.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CX11FocusWatcher : public QAbstractNativeEventFilter {
public:
    using Sink = std::function<void(std::vector<std::string>)>;
    // Null when the program does not run on X11 (or the X server is not reachable).
    static std::unique_ptr<CX11FocusWatcher> Create(Sink sink);
    ~CX11FocusWatcher() override;

    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

private:
    explicit CX11FocusWatcher(Sink sink);
    bool Init();
    void ReadActiveWindow();

    Sink m_sink;
    QTimer m_settle;
    std::vector<std::string> m_pending;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
