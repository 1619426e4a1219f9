#include "toolkit/desktop/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include "toolkit/desktop/Tray.h"
#include <QVariantMap>

namespace {
const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
}

void CDesktopNotifier::Notify(const QString& strSummary, const QString& strBody, bool bUrgent, bool bTransient) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ShowBalloon(strSummary, strBody, bUrgent);
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(NotificationsService, QStringLiteral("/org/freedesktop/Notifications"),
                                       NotificationsService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(bUrgent ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tavrin"));
    if (bTransient) hints.insert(QStringLiteral("transient"), true);
    call << QStringLiteral("Tavrin") << m_nLastId << QStringLiteral("tavrin") << strSummary << strBody
         << QStringList() << hints << -1;
    // Asynchronous (the bus starts a service that is not running yet): a
    // slow service never holds the window up. Without a service the tray
    // tells it.
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_calls);
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, strSummary, strBody, bUrgent](QDBusPendingCallWatcher* p) {
                         const QDBusPendingReply<unsigned> reply = *p;
                         if (reply.isError())
                             ShowBalloon(strSummary, strBody, bUrgent);
                         else
                             m_nLastId = reply.value();
                         p->deleteLater();
                     });
}

void CDesktopNotifier::ShowBalloon(const QString& strSummary, const QString& strBody, bool bUrgent) {
    m_tray.ShowMessage(strSummary, strBody, bUrgent);
}
