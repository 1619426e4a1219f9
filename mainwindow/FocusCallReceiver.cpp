#include "mainwindow/FocusCallReceiver.h"

#include <QDBusConnection>
#include <QDBusMessage>

QString CFocusCallReceiver::introspect(const QString&) const {
    return QStringLiteral(R"(<interface name="%1">
  <method name="Activated"><arg name="name" type="s" direction="in"/><arg name="class" type="s" direction="in"/></method>
</interface>)")
        .arg(FocusWatchInterface);
}

bool CFocusCallReceiver::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> args = message.arguments();
    if (message.interface() != FocusWatchInterface || message.member() != QStringLiteral("Activated") ||
        args.size() != 2)
        return false;
    m_activated(args[0].toString(), args[1].toString());
    if (message.isReplyRequired()) connection.send(message.createReply());
    return true;
}
