// The computer's sleep as logind tells it on the system bus: `onResumed`
// runs (on the GUI thread) each time the computer has woken up
// (PrepareForSleep(false)). Without a system bus or logind, nothing runs.
#pragma once

#include <QAction>
#include <QObject>
#include <functional>

class CSleepWatcher : public QObject {
public:
    explicit CSleepWatcher(std::function<void()> onResumed, QObject* pParent = nullptr);

private:
    // Checked from PrepareForSleep(true) to PrepareForSleep(false): its
    // setChecked(bool) is a slot the bus can call with the signal's argument
    // (this program has no meta-object compiler), its toggled signal tells us.
    QAction m_sleeping;
};
