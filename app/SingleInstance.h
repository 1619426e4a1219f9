// One copy of the program per user: the first copy listens on a local
// socket private to the user; a second start connects, asks the first to
// show itself, and ends. A socket left behind by a crashed run is removed.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>

class CSingleInstance {
public:
    // The channel's name: the program's mutex name and the user id.
    static QString ChannelName();
    // True when another copy took the request (this one should end).
    static bool HandOver(const QString& strName);
    // Listens for later starts; `onShowRequest` runs for each.
    bool Listen(const QString& strName, std::function<void()> onShowRequest);

private:
    QLocalServer m_server;
};
