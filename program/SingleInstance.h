// One copy of the program per user: the first copy listens on the channel
// (a socket private to the user, heard only by the user's own processes); a
// second start connects, asks the first to show itself, and ends. A socket left behind by a crashed run is
// removed. tavrinctl sends its requests over the same channel.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QString>
#include <functional>

class CSingleInstance {
public:
    // The channel's socket path.
    static QString ChannelName();
    // True when another copy took the request (this one should end).
    static bool HandOver(const QString& strName);
    // Listens for later starts and requests: `onRequest` gets each request
    // line and gives the answer line ("ok" or "error: WHY").
    // A socket found at the path is a leftover (this copy holds the data
    // folder's lock): it is replaced. False, with ErrorText(), when the
    // channel cannot be opened.
    bool Listen(const QString& strName, std::function<QByteArray(const QByteArray&)> onRequest);
    QString ErrorText() const { return m_strError; }

    static constexpr int MaxClients = 16;
    static constexpr int IdleMs = 2000;
    static constexpr int MaxRequestsAtOnce = 8;          // in one read; more drops the client
    static constexpr qint64 MaxUnreadAnswers = 64 * 1024; // bytes of answers the client has not read

private:
    QLocalServer m_server;
    QString m_strError;
    int m_nClients = 0;
};
