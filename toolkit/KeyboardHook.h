// The key source of the shortcut and macro editors: while started, every key
// press and release that reaches one of the program's windows is delivered to
// the given dialog as message KEY_EVENT_MESSAGE, wParam the virtual-key code,
// lParam the stamp (milliseconds in bits 0..30, bit 31 set on a release).
// Held keys repeat as presses, as they do on the desktop.
#pragma once

#include <QObject>
#include <QPointer>

class CDlgBase;

constexpr unsigned KEY_EVENT_MESSAGE = 0x401;

class CKeyboardHook : public QObject {
public:
    CKeyboardHook() = default;
    ~CKeyboardHook() override { StopHook(); }
    CKeyboardHook(const CKeyboardHook&) = delete;
    CKeyboardHook& operator=(const CKeyboardHook&) = delete;
    bool StartHook(CDlgBase* pWindow);
    // Safe to call when not started.
    bool StopHook();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPointer<CDlgBase> m_pWindow;
    bool m_bStarted = false;
    // A key event passes the filter once for each object it is offered to;
    // it is delivered once.
    const QEvent* m_pLastEvent = nullptr;
    quint64 m_nLastStamp = 0;
    int m_nLastType = 0;
};
