// Work posted by the device link's threads runs on the Qt event loop of the
// user-interface thread, in the order it was posted.
#pragma once

#include "device/Dispatcher.h"

#include <QMetaObject>
#include <QObject>

class CQtDispatcher : public IDispatcher {
public:
    explicit CQtDispatcher(QObject* pContext) : m_pContext(pContext) {}
    void Post(std::function<void()> work) override {
        QMetaObject::invokeMethod(m_pContext, std::move(work), Qt::QueuedConnection);
    }

private:
    QObject* m_pContext;
};
