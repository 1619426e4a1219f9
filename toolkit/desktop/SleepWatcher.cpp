#include "toolkit/desktop/SleepWatcher.h"

#include "app/Log.h"

#include <QDBusConnection>

CSleepWatcher::CSleepWatcher(std::function<void()> onResumed, QObject* pParent) : QObject(pParent) {
    m_sleeping.setCheckable(true);
    connect(&m_sleeping, &QAction::toggled, this, [onResumed = std::move(onResumed)](bool bSleeping) {
        if (!bSleeping) onResumed();
    });
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        LogMessage(LogLevel::Info, "no system bus: a resume from sleep is not followed");
        return;
    }
    if (!bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), &m_sleeping,
                     SLOT(setChecked(bool))))
        LogMessage(LogLevel::Warning, "logind's sleep signal could not be followed: a resume from sleep is not noticed");
}
