#include "toolkit/KeyboardHook.h"

#include "app/VirtualKeys.h"
#include "toolkit/DlgBase.h"

#include <QCoreApplication>
#include <QKeyEvent>

bool CKeyboardHook::StartHook(CDlgBase* pWindow) {
    if (pWindow == nullptr || QCoreApplication::instance() == nullptr) return false;
    m_pWindow = pWindow;
    if (!m_bStarted) QCoreApplication::instance()->installEventFilter(this);
    m_bStarted = true;
    return true;
}

bool CKeyboardHook::StopHook() {
    if (m_bStarted && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    m_bStarted = false;
    m_pWindow = nullptr;
    return true;
}

bool CKeyboardHook::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const bool bPress = pEvent->type() == QEvent::KeyPress;
    if ((!bPress && pEvent->type() != QEvent::KeyRelease) || !pWatched->isWidgetType() || m_pWindow.isNull())
        return false;
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    if (!bPress && pKey->isAutoRepeat()) return false; // a held key repeats as presses only
    const quint64 nStamp = pKey->timestamp();
    if (pEvent == m_pLastEvent && nStamp == m_nLastStamp && pEvent->type() == m_nLastType)
        return false; // offered to a parent again
    m_pLastEvent = pEvent;
    m_nLastStamp = nStamp;
    m_nLastType = pEvent->type();
    const uint8_t nVirtualKey = VirtualKeyOf(pKey->nativeVirtualKey(), pKey->nativeScanCode());
    if (nVirtualKey != 0)
        m_pWindow->SendMessage(KEY_EVENT_MESSAGE, nVirtualKey,
                               static_cast<intptr_t>(KeyEventStamp(nStamp, !bPress)));
    return false;
}
