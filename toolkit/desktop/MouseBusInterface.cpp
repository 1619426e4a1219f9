#include "toolkit/desktop/MouseBusInterface.h"

#include "app/Log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <iterator>
#include <utility>

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A structure (i and the second's type) as the bus carries it.
template <typename Second>
QVariant Pair(int n, const Second& second) {
    QDBusArgument argument;
    argument.beginStructure();
    argument << n << second;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// The properties, in the documented order, as the bus carries them.
QVariantMap Properties(const MouseBusState& state) {
    return {{QStringLiteral("CurrentProfile"), Pair(state.nProfile, state.strProfileName)},
            {QStringLiteral("Battery"), Pair(state.nBattery, state.bCharging)},
            {QStringLiteral("Connected"), state.strConnected},
            {QStringLiteral("Dpi"), Pair(state.nDpiLevel, state.nDpi)}};
}

} // namespace

std::unique_ptr<CMouseBusInterface> CMouseBusInterface::Create(Actions actions, const MouseBusState& state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    std::unique_ptr<CMouseBusInterface> pInterface(new CMouseBusInterface(std::move(actions), state));
    if (!bus.registerVirtualObject(MouseBusPath, pInterface.get())) {
        LogMessage(LogLevel::Warning, "the program's object on the session bus could not be published");
        return nullptr;
    }
    // Taken already when the GNOME Shell extension's receiver has it (the same connection).
    if (!bus.registerService(MouseBusName))
        LogMessage(LogLevel::Warning, "the name example.tavrin.Tavrin on the session bus is taken by another "
                                      "program: scripts cannot reach this one by name");
    return pInterface;
}

CMouseBusInterface::~CMouseBusInterface() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.unregisterObject(MouseBusPath);
}

void CMouseBusInterface::Update(const MouseBusState& state) {
    if (state == m_state) return;
    const MouseBusState old = std::exchange(m_state, state);
    const QVariantMap properties = Properties(m_state);
    const bool bChanged[] = {old.nProfile != state.nProfile || old.strProfileName != state.strProfileName,
                             old.nBattery != state.nBattery || old.bCharging != state.bCharging,
                             old.strConnected != state.strConnected,
                             old.nDpiLevel != state.nDpiLevel || old.nDpi != state.nDpi};
    const QString names[] = {QStringLiteral("CurrentProfile"), QStringLiteral("Battery"), QStringLiteral("Connected"),
                             QStringLiteral("Dpi")};
    QVariantMap changed;
    for (size_t i = 0; i < std::size(names); ++i)
        if (bChanged[i]) changed.insert(names[i], properties.value(names[i]));
    QDBusMessage signal =
        QDBusMessage::createSignal(MouseBusPath, PropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << MouseBusInterfaceName << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

QString CMouseBusInterface::introspect(const QString&) const {
    return QStringLiteral(R"XML(<interface name="%1">
  <property name="CurrentProfile" type="(is)" access="read"/>
  <property name="Battery" type="(ib)" access="read"/>
  <property name="Connected" type="s" access="read"/>
  <property name="Dpi" type="(ii)" access="read"/>
  <method name="SwitchProfile"><arg name="number" type="i" direction="in"/></method>
  <method name="ShowWindow"/>
</interface>)XML")
        .arg(MouseBusInterfaceName);
}

bool CMouseBusInterface::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> args = message.arguments();
    const auto reply = [&](const QDBusMessage& answer) {
        if (message.isReplyRequired()) connection.send(answer);
        return true;
    };
    const auto error = [&](const QString& strName, const QString& strText) {
        return reply(message.createErrorReply(strName, strText));
    };
    if (message.path() != MouseBusPath) return false;
    if (message.interface() == PropertiesInterface) {
        const QVariantMap properties = Properties(m_state);
        const bool bOurs = !args.isEmpty() && args[0].toString() == MouseBusInterfaceName;
        if (message.member() == QStringLiteral("GetAll") && args.size() == 1)
            return reply(message.createReply(QVariant::fromValue(bOurs ? properties : QVariantMap())));
        if (message.member() == QStringLiteral("Get") && args.size() == 2) {
            if (!bOurs || !properties.contains(args[1].toString()))
                return error(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                             QStringLiteral("no property ") + args[1].toString());
            return reply(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
        }
        if (message.member() == QStringLiteral("Set"))
            return error(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                         QStringLiteral("the properties are read-only"));
        return false;
    }
    if (message.interface() != MouseBusInterfaceName && !message.interface().isEmpty()) return false;
    if (message.member() == QStringLiteral("ShowWindow") && args.isEmpty()) {
        if (m_actions.showWindow) m_actions.showWindow();
        return reply(message.createReply());
    }
    if (message.member() == QStringLiteral("SwitchProfile") && args.size() == 1 &&
        args[0].userType() == QMetaType::Int) {
        const std::string strWhy = m_actions.switchProfile ? m_actions.switchProfile(args[0].toInt()) : std::string();
        if (!strWhy.empty())
            return error(QStringLiteral("example.tavrin.Tavrin.Error.Refused"), QString::fromStdString(strWhy));
        return reply(message.createReply());
    }
    return false;
}
