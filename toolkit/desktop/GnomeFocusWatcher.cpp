#include "toolkit/desktop/GnomeFocusWatcher.h"

#include "app/FocusWatch.h"
#include "toolkit/desktop/FocusCallReceiver.h"
#include "toolkit/desktop/MouseBusInterface.h" // the name the extension calls: the program's own

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString ShellService = QStringLiteral("org.gnome.Shell");

// The extension's state as the Shell tells it: 1 is enabled and running
// (ENABLED in GNOME 43 and 44, ACTIVE later); anything else is not.
bool ExtensionRuns() {
    QDBusMessage call = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/org/gnome/Shell"),
                                                       QStringLiteral("org.gnome.Shell.Extensions"),
                                                       QStringLiteral("GetExtensionInfo"));
    call.setArguments({QString::fromLatin1(GnomeFocusExtension)});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    QVariantMap info;
    reply.arguments().constFirst().value<QDBusArgument>() >> info;
    return info.value(QStringLiteral("state")).toDouble() == 1.0;
}

} // namespace

CGnomeFocusWatcher::CGnomeFocusWatcher(Sink sink)
    : CFocusWatcher(std::move(sink)),
      m_pReceiver(std::make_unique<CFocusCallReceiver>(
          [this](const QString& strName, const QString& strClass) { ReportWindow(strName, strClass); })) {}

CGnomeFocusWatcher::~CGnomeFocusWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    if (m_bNamed) bus.unregisterService(MouseBusName);
    bus.unregisterObject(FocusWatchPath);
}

std::unique_ptr<CGnomeFocusWatcher> CGnomeFocusWatcher::Create(Sink sink) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(ShellService))
        return nullptr;
    if (!ExtensionRuns()) return nullptr;
    std::unique_ptr<CGnomeFocusWatcher> pWatcher(new CGnomeFocusWatcher(std::move(sink)));
    if (!bus.registerVirtualObject(FocusWatchPath, pWatcher->m_pReceiver.get())) return nullptr;
    // The extension reports the focused window when the name appears.
    pWatcher->m_bNamed = bus.registerService(MouseBusName);
    if (!pWatcher->m_bNamed) return nullptr;
    return pWatcher;
}
