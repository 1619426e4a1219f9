// A stand-in for the desktop's notification service on a private session
// bus: every Notify call is appended to LOGFILE as "SUMMARY|BODY|URGENCY".
// Usage: fake_notifications LOGFILE (prints "ready" once it owns the name).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QFile>
#include <QVariantMap>
#include <cstdio>

namespace {

class CFakeNotifications : public QDBusVirtualObject {
public:
    explicit CFakeNotifications(QString strLog) : m_strLog(std::move(strLog)) {}
    QString introspect(const QString&) const override {
        return QStringLiteral(R"(<interface name="org.freedesktop.Notifications">
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
</interface>)");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Notify") || message.arguments().size() != 8) return false;
        const QList<QVariant> args = message.arguments();
        const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
        QFile log(m_strLog);
        if (log.open(QIODevice::Append | QIODevice::Text)) {
            log.write((args[3].toString() + '|' + args[4].toString() + '|' +
                       QString::number(hints.value(QStringLiteral("urgency")).toInt()) + '\n')
                          .toUtf8());
        }
        connection.send(message.createReply(QVariant::fromValue<uint>(++m_nLastId)));
        return true;
    }

private:
    QString m_strLog;
    uint m_nLastId = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_notifications LOGFILE\n");
        return 1;
    }
    CFakeNotifications service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake_notifications: cannot own the name on the session bus\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
