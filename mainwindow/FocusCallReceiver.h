// Our object on the session bus that a script inside the compositor calls
// with the activated window's names: the KWin script and the GNOME Shell
// extension call Activated(name, class) on /FocusWatch.
#pragma once

#include <QDBusVirtualObject>
#include <QString>
#include <functional>

inline const QString FocusWatchPath = QStringLiteral("/FocusWatch");
inline const QString FocusWatchInterface = QStringLiteral("example.tavrin.Tavrin.FocusWatch");

class CFocusCallReceiver : public QDBusVirtualObject {
public:
    using Activated = std::function<void(const QString& strName, const QString& strClass)>;
    explicit CFocusCallReceiver(Activated activated) : m_activated(std::move(activated)) {}
    QString introspect(const QString& strPath) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    Activated m_activated;
};
