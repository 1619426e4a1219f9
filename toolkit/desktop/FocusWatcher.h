// The focused window, however this desktop tells it: X11's active-window
// property, a wlroots compositor's foreign toplevels, KWin through a script
// or GNOME Shell through our extension. Each watcher reports the focused window's names (WM_CLASS instance
// and class, or the Wayland app id); a window counts once it has kept the
// focus for 300 ms, so one that flashes by switches nothing. Our own windows
// count as none.
#pragma once

#include "app/FocusWatch.h"

#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFocusWatcher {
public:
    using Sink = std::function<void(std::vector<std::string>)>;
    virtual ~CFocusWatcher();
    CFocusWatcher(const CFocusWatcher&) = delete;
    CFocusWatcher& operator=(const CFocusWatcher&) = delete;

    // The watcher `nWatch` names; null when it cannot work here (no X
    // connection, a compositor without the protocol, no KWin on the bus).
    static std::unique_ptr<CFocusWatcher> Create(FocusWatch nWatch, Sink sink);

    // Told the screen's area panels leave free, where the desktop says it
    // (KDE Plasma); the display keeps inside it.
    using WorkAreaSink = std::function<void(const QRect& free, const QRect& screen)>;
    void SetWorkAreaSink(WorkAreaSink sink) { m_workAreaSink = std::move(sink); }

protected:
    explicit CFocusWatcher(Sink sink);
    void ReportWorkArea(const QRect& free, const QRect& screen) {
        if (m_workAreaSink) m_workAreaSink(free, screen);
    }
    // The focused window changed to one with these names (empty: none or ours).
    void Report(std::vector<std::string> names);
    // The same from a window's instance and class names (or app id); our
    // own windows count as none. Every backend reports through this, so
    // what counts as ours is decided here only.
    void ReportWindow(const QString& strName, const QString& strClass, bool bOurWindow = false);

private:
    Sink m_sink;
    WorkAreaSink m_workAreaSink;
    QTimer m_settle;
    std::vector<std::string> m_pending;
};
