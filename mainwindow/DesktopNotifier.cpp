#include "mainwindow/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace {
const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
}

void CDesktopNotifier::Notify(const QString& strSummary, const QString& strBody, bool bUrgent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() != nullptr &&
        bus.interface()->isServiceRegistered(NotificationsService)) {
        QDBusMessage call = QDBusMessage::createMethodCall(NotificationsService,
                                                           QStringLiteral("/org/freedesktop/Notifications"),
                                                           NotificationsService, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(bUrgent ? 2 : 1));
        hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tavrin"));
        call << QStringLiteral("Tavrin") << m_nLastId << QStringLiteral("tavrin") << strSummary << strBody
             << QStringList() << hints << -1;
        // Asynchronous: a slow service never holds the window up.
        auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_calls);
        QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, &m_calls,
                         [this](QDBusPendingCallWatcher* p) {
                             const QDBusPendingReply<unsigned> reply = *p;
                             if (!reply.isError()) m_nLastId = reply.value();
                             p->deleteLater();
                         });
        return;
    }
    if (QSystemTrayIcon::isSystemTrayAvailable() && m_tray.isVisible())
        m_tray.showMessage(strSummary, strBody,
                           bUrgent ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information, 10000);
}
