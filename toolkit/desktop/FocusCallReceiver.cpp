#include "toolkit/desktop/FocusCallReceiver.h"

#include <QDBusConnection>
#include <QDBusMessage>

QString CFocusCallReceiver::introspect(const QString&) const {
    return QStringLiteral(R"(<interface name="%1">
  <method name="Activated"><arg name="name" type="s" direction="in"/><arg name="class" type="s" direction="in"/></method>
  <method name="WorkArea"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/>
    <arg name="width" type="i" direction="in"/><arg name="height" type="i" direction="in"/>
    <arg name="screenX" type="i" direction="in"/><arg name="screenY" type="i" direction="in"/>
    <arg name="screenWidth" type="i" direction="in"/><arg name="screenHeight" type="i" direction="in"/></method>
</interface>)")
        .arg(FocusWatchInterface);
}

bool CFocusCallReceiver::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> args = message.arguments();
    if (message.interface() != FocusWatchInterface) return false;
    if (message.member() == QStringLiteral("Activated") && args.size() == 2) {
        m_activated(args[0].toString(), args[1].toString());
    } else if (message.member() == QStringLiteral("WorkArea") && args.size() == 8) {
        // A script's numbers may come as doubles: whole pixels are taken.
        int n[8];
        for (int i = 0; i < 8; ++i) n[i] = static_cast<int>(args[i].toDouble());
        if (m_workArea) m_workArea(QRect(n[0], n[1], n[2], n[3]), QRect(n[4], n[5], n[6], n[7]));
    } else {
        return false;
    }
    if (message.isReplyRequired()) connection.send(message.createReply());
    return true;
}
