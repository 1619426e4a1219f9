// The tray icon, wherever the desktop has a tray, also when the tray comes
// after the program (a login that starts the program before its panel) or
// goes and comes back (the panel restarted). Qt decides once per process
// whether the desktop's tray (a StatusNotifierItem host on the session bus)
// is there, when the first tray icon is made; so the icon is made only once
// a host is registered, or at once on X11, whose own tray Qt finds at any
// time. While no tray is there, the window's close ends the program as on a
// desktop without one.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>

class QMenu;

class CTray : public QObject {
public:
    // `pMenu`: the icon's context menu; `activated`: a click or double click on it.
    CTray(QMenu* pMenu, std::function<void()> activated);
    ~CTray() override;
    CTray(const CTray&) = delete;
    CTray& operator=(const CTray&) = delete;

    // A tray is there to hide the window into.
    bool IsAvailable() const;
    // Wanted shown (it shows once a tray is there).
    void Show();
    void Hide();
    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& strTip);
    const QString& ToolTip() const { return m_strTip; }
    // A balloon of the icon, where a tray shows the icon.
    void ShowMessage(const QString& strTitle, const QString& strBody, bool bUrgent);
    // Told when a tray comes or goes.
    void SetAvailabilitySink(std::function<void(bool)> sink) { m_availability = std::move(sink); }

private:
    // Whether the session bus has a tray host registered now.
    static bool HostRegistered();
    void OnHost(bool bThere);
    void MakeIcon();

    QMenu* m_pMenu;
    std::function<void()> m_activated;
    std::function<void(bool)> m_availability;
    std::unique_ptr<QSystemTrayIcon> m_pIcon;
    QIcon m_icon;
    QString m_strTip;
    bool m_bWanted = false;
    bool m_bHost = false;      // a StatusNotifierItem host is registered
    bool m_bX11 = false;       // X11: Qt's own tray (XEmbed) works without a host
    QTimer m_hostSignal; // started by the bus when a host registers
};
