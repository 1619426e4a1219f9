#include "program/SingleInstance.h"

#include "app/InstanceChannel.h"

#include <QLocalSocket>
#include <QTimer>

namespace {

// An answer fits the 4 KiB a client reads (a language file's long text in the
// tooltip must not make `status` fail): cut at a whole UTF-8 character.
QByteArray Shortened(QByteArray answer) {
    constexpr qsizetype MaxAnswer = 4000;
    if (answer.size() <= MaxAnswer) return answer;
    qsizetype nCut = MaxAnswer;
    while (nCut > 0 && (static_cast<unsigned char>(answer[nCut]) & 0xC0) == 0x80) --nCut;
    answer.truncate(nCut);
    return answer;
}

} // namespace

QString CSingleInstance::ChannelName() {
    // The folder first: a deep one is named through a descriptor of it.
    std::string strError;
    PrepareInstanceChannelFolder(strError); // Listen() reports a failure
    return QString::fromStdString(InstanceChannelPath());
}

bool CSingleInstance::HandOver(const QString& strName) {
    QLocalSocket socket;
    socket.connectToServer(strName);
    if (!socket.waitForConnected(500)) return false;
    if (!IsPeerThisUser(static_cast<int>(socket.socketDescriptor()))) return false; // not our program
    socket.write("show\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool CSingleInstance::Listen(const QString& strName, std::function<QByteArray(const QByteArray&)> onRequest) {
    std::string strError;
    if (!PrepareInstanceChannelFolder(strError)) {
        m_strError = QString::fromStdString(strError);
        return false;
    }
    m_server.setSocketOptions(QLocalServer::UserAccessOption); // private to the user
    if (!m_server.listen(strName)) {
        // This copy holds the data folder (or nobody answered above): the
        // socket is a leftover of a crashed run.
        QLocalServer::removeServer(strName);
        if (!m_server.listen(strName)) {
            m_strError = m_server.errorString();
            return false;
        }
    }
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this, onRequest] {
        while (QLocalSocket* pSocket = m_server.nextPendingConnection()) {
            // Clients that connect and say nothing must not use up the
            // program's descriptors: at most MaxClients at a time, each
            // closed after IdleMs without a request.
            // Only this user's processes are heard (the folder keeps others
            // out already; this holds wherever the socket lies).
            if (m_nClients >= MaxClients || !IsPeerThisUser(static_cast<int>(pSocket->socketDescriptor()))) {
                pSocket->abort();
                pSocket->deleteLater();
                continue;
            }
            ++m_nClients;
            QObject::connect(pSocket, &QObject::destroyed, &m_server, [this] { --m_nClients; });
            auto* pIdle = new QTimer(pSocket);
            pIdle->setSingleShot(true);
            pIdle->setInterval(IdleMs);
            QObject::connect(pIdle, &QTimer::timeout, pSocket, [pSocket] {
                pSocket->abort();
                pSocket->deleteLater();
            });
            pIdle->start();
            // Only a whole request restarts the idle time (a byte now and then
            // does not hold a place); a client sends a few requests at most
            // and reads its answers: one that sends more at once, or leaves
            // its answers unread, is dropped before it can hold up the
            // program or fill its memory.
            QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, pIdle, onRequest] {
                int nRequests = 0;
                while (pSocket->canReadLine()) {
                    const QByteArray request = pSocket->readLine().trimmed();
                    if (request.isEmpty()) continue;
                    if (++nRequests > MaxRequestsAtOnce || pSocket->bytesToWrite() > MaxUnreadAnswers) {
                        pSocket->abort();
                        return;
                    }
                    pIdle->start();
                    if (HoldsControlCharacter(std::string_view(request.constData(), static_cast<size_t>(request.size())))) {
                        pSocket->write(QByteArray(CONTROL_CHARACTER_ANSWER) + '\n');
                        continue;
                    }
                    pSocket->write(Shortened(onRequest(request)) + '\n');
                }
                // A request never needs more than a short line.
                if (pSocket->bytesAvailable() > 4096) pSocket->abort();
            });
            QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
            if (pSocket->state() != QLocalSocket::ConnectedState) pSocket->deleteLater();
        }
    });
    return true;
}
