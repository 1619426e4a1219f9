#include "toolkit/desktop/Tray.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

CTray::CTray(QMenu* pMenu, std::function<void()> activated)
    : m_pMenu(pMenu), m_activated(std::move(activated)),
      m_bX11(QGuiApplication::platformName() == QStringLiteral("xcb")) {
    m_bHost = HostRegistered();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* pWatch = new QDBusServiceWatcher(WatcherService, bus,
                                               QDBusServiceWatcher::WatchForRegistration |
                                                   QDBusServiceWatcher::WatchForUnregistration,
                                               this);
        // The host registers with the watcher a moment after the watcher's
        // name appears; it is the host that shows icons.
        connect(pWatch, &QDBusServiceWatcher::serviceRegistered, this, [this] { OnHost(HostRegistered()); });
        connect(pWatch, &QDBusServiceWatcher::serviceUnregistered, this, [this] { OnHost(false); });
        // The watcher's signal that a host registered starts a zero timer
        // (QTimer::start is a slot Qt's bus can call), which asks again.
        m_hostSignal.setSingleShot(true);
        m_hostSignal.setInterval(0);
        connect(&m_hostSignal, &QTimer::timeout, this, [this] { OnHost(HostRegistered()); });
        bus.connect(WatcherService, WatcherPath, WatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                    &m_hostSignal, SLOT(start()));
    }
    // On X11 Qt finds its own tray at any time; elsewhere the icon waits for a host.
    if (m_bHost || m_bX11) MakeIcon();
}

CTray::~CTray() = default;

bool CTray::HostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService)) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void CTray::MakeIcon() {
    if (m_pIcon) return;
    m_pIcon = std::make_unique<QSystemTrayIcon>();
    m_pIcon->setIcon(m_icon);
    m_pIcon->setToolTip(m_strTip);
    m_pIcon->setContextMenu(m_pMenu);
    connect(m_pIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) && m_activated)
            m_activated();
    });
    if (m_bWanted && IsAvailable()) m_pIcon->show();
}

void CTray::OnHost(bool bThere) {
    if (bThere == m_bHost) return;
    const bool bWasAvailable = IsAvailable();
    m_bHost = bThere;
    if (bThere) {
        MakeIcon();
        // A host that came back takes the icon again: it is shown afresh.
        if (m_bWanted && m_pIcon) {
            m_pIcon->hide();
            m_pIcon->show();
        }
    }
    if (IsAvailable() != bWasAvailable && m_availability) m_availability(IsAvailable());
}

bool CTray::IsAvailable() const {
    if (!m_pIcon) return false;
    // An icon made for a host lives in that host; on X11 Qt's own tray counts.
    return m_bHost || (m_bX11 && QSystemTrayIcon::isSystemTrayAvailable());
}

void CTray::Show() {
    m_bWanted = true;
    if (m_pIcon && IsAvailable()) m_pIcon->show();
}

void CTray::Hide() {
    m_bWanted = false;
    if (m_pIcon) m_pIcon->hide();
}

void CTray::SetIcon(const QIcon& icon) {
    m_icon = icon;
    if (m_pIcon) m_pIcon->setIcon(icon);
}

void CTray::SetToolTip(const QString& strTip) {
    m_strTip = strTip;
    if (m_pIcon) m_pIcon->setToolTip(strTip);
}

void CTray::ShowMessage(const QString& strTitle, const QString& strBody, bool bUrgent) {
    if (m_pIcon && IsAvailable() && m_pIcon->isVisible())
        m_pIcon->showMessage(strTitle, strBody, bUrgent ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information,
                             10000);
}
