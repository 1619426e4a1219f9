// Our object on the session bus that a script inside the compositor calls
// with the activated window's names: the KWin script and the GNOME Shell
// extension call Activated(name, class) on /FocusWatch. The KWin script also
// tells the screen's area left free by panels: WorkArea(x, y, width, height
// of the free area, then of the whole screen).
#pragma once

#include <QDBusVirtualObject>
#include <QRect>
#include <QString>
#include <functional>

inline const QString FocusWatchPath = QStringLiteral("/FocusWatch");
inline const QString FocusWatchInterface = QStringLiteral("example.tavrin.Tavrin.FocusWatch");

class CFocusCallReceiver : public QDBusVirtualObject {
public:
    using Activated = std::function<void(const QString& strName, const QString& strClass)>;
    using WorkArea = std::function<void(const QRect& free, const QRect& screen)>;
    explicit CFocusCallReceiver(Activated activated, WorkArea workArea = {})
        : m_activated(std::move(activated)), m_workArea(std::move(workArea)) {}
    QString introspect(const QString& strPath) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    Activated m_activated;
    WorkArea m_workArea;
};
