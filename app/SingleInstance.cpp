#include "app/SingleInstance.h"

#include <QLocalSocket>
#include <unistd.h>

QString CSingleInstance::ChannelName() {
    return QStringLiteral("20210610 Mouse 33XX-%1").arg(static_cast<unsigned>(::getuid()));
}

bool CSingleInstance::HandOver(const QString& strName) {
    QLocalSocket socket;
    socket.connectToServer(strName);
    if (!socket.waitForConnected(500)) return false;
    socket.write("show\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool CSingleInstance::Listen(const QString& strName, std::function<void()> onShowRequest) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption); // private to the user
    if (!m_server.listen(strName)) {
        // Nobody answered above, so the socket is a leftover of a crashed run.
        QLocalServer::removeServer(strName);
        if (!m_server.listen(strName)) return false;
    }
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this, onShowRequest] {
        while (QLocalSocket* pSocket = m_server.nextPendingConnection()) {
            QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, onShowRequest] {
                if (pSocket->readAll().startsWith("show")) onShowRequest();
            });
            QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        }
    });
    return true;
}
