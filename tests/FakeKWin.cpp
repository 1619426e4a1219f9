// A stand-in for KWin's scripting interface on a private session bus: every
// call is appended to LOGFILE ("unload NAME", "load PATH NAME", "run
// OBJECT"); loadScript answers 7, the script is at /Scripting/Script7.
// Usage: fake_kwin LOGFILE (prints "ready" once it owns the name).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <cstdio>

namespace {

class CFakeScripting : public QDBusVirtualObject {
public:
    explicit CFakeScripting(QString strLog) : m_strLog(std::move(strLog)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        QString strLine;
        QVariant answer;
        if (message.path() == QStringLiteral("/Scripting") && message.member() == QStringLiteral("loadScript") &&
            args.size() == 2) {
            strLine = QStringLiteral("load ") + args[0].toString() + ' ' + args[1].toString();
            answer = 7;
        } else if (message.path() == QStringLiteral("/Scripting") &&
                   message.member() == QStringLiteral("unloadScript") && args.size() == 1) {
            strLine = QStringLiteral("unload ") + args[0].toString();
            answer = true;
        } else if (message.path() == QStringLiteral("/Scripting/Script7") && message.member() == QStringLiteral("run")) {
            strLine = QStringLiteral("run ") + message.path();
        } else {
            return false; // an unknown object or call: the caller gets an error
        }
        QFile log(m_strLog);
        if (log.open(QIODevice::Append | QIODevice::Text)) log.write((strLine + '\n').toUtf8());
        connection.send(answer.isValid() ? message.createReply(answer) : message.createReply());
        return true;
    }

private:
    QString m_strLog;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_kwin LOGFILE\n");
        return 1;
    }
    CFakeScripting scripting(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/Scripting"), &scripting, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.kde.KWin"))) {
        std::fprintf(stderr, "fake_kwin: cannot own the name on the session bus\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
