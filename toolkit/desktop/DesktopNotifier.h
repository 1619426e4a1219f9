// Notifications through the desktop's notification service (the
// freedesktop Notifications interface on the session bus); where there is
// none, a balloon of the tray icon; where there is no tray either, nothing.
#pragma once

#include <QObject>
#include <QString>

class CTray;

class CDesktopNotifier {
public:
    explicit CDesktopNotifier(CTray& tray) : m_tray(tray) {}
    // A new notification replaces the one this program showed before.
    // bTransient: a passing event (the display's texts) that the desktop
    // should not keep in its list of notifications.
    void Notify(const QString& strSummary, const QString& strBody, bool bUrgent, bool bTransient = false);

private:
    void ShowBalloon(const QString& strSummary, const QString& strBody, bool bUrgent);

    CTray& m_tray;
    unsigned m_nLastId = 0; // the service's id of our last notification
    QObject m_calls;        // owns the calls under way (they end with the notifier)
};
