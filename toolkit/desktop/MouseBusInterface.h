// The program's interface for scripts and panels on the session bus: the
// name example.tavrin.Tavrin, the object /example/tavrin/Tavrin, the
// interface example.tavrin.Tavrin (docs/dbus-interface.md and the man page
// describe it). Read-only properties with PropertiesChanged signals:
//   CurrentProfile (is)  number 1-5 and name
//   Battery        (ib)  percent (-1 before the mouse's first answer) and charging
//   Connected      s     "cable", "receiver" or "none" (the cable when both are there)
//   Dpi            (ii)  the mouse's current DPI level 1-8 and its DPI
// Methods: SwitchProfile(i n) (as the profile list does; an error names why
// it was refused), ShowWindow().
#pragma once

#include <QDBusVirtualObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

inline const QString MouseBusName = QStringLiteral("example.tavrin.Tavrin");
inline const QString MouseBusPath = QStringLiteral("/example/tavrin/Tavrin");
inline const QString MouseBusInterfaceName = QStringLiteral("example.tavrin.Tavrin");

struct MouseBusState {
    int nProfile = 1;
    QString strProfileName;
    int nBattery = -1;
    bool bCharging = false;
    QString strConnected = QStringLiteral("none");
    int nDpiLevel = 1;
    int nDpi = 0;
    bool operator==(const MouseBusState&) const = default;
};

class CMouseBusInterface : public QDBusVirtualObject {
public:
    struct Actions {
        std::function<std::string(int nProfile)> switchProfile; // 1-based; empty, or why it was refused
        std::function<void()> showWindow;
    };
    // Publishes the object and takes the name; null when there is no session
    // bus or the name is taken (a message in the log says so).
    static std::unique_ptr<CMouseBusInterface> Create(Actions actions, const MouseBusState& state);
    ~CMouseBusInterface() override;

    // The state now: what differs from the last one is signalled.
    void Update(const MouseBusState& state);

    QString introspect(const QString& strPath) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    CMouseBusInterface(Actions actions, const MouseBusState& state)
        : m_actions(std::move(actions)), m_state(state) {}
    Actions m_actions;
    MouseBusState m_state;
};
